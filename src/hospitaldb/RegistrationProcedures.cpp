#include "RegistrationProcedures.h"

#include "ProcedureValues.h"
#include "ServerClock.h"

#include "platform/ado/Catalogue.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Dialect.h"
#include "platform/ado/ProcedureArguments.h"
#include "platform/base/Dates.h"
#include "platform/base/Error.h"

#include <QDate>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace hospitaldb {

namespace {

using Values = QList<ado::Variant>;

const QString registerPatientName = u"sp_VEKU_RegisterPatient"_s;
const QString getVisitsName = u"sp_VEKU_GetVisits"_s;

// The registration window sends all of them; the visit window leaves out the last two.
// Spare1 and Spare2 are sent empty by both windows and keep the others in their places.
const ado::ProcedureParameters registerPatientParameters({u"HospNum"_s,
                                                          u"IdNum"_s,
                                                          u"VEKUNum"_s,
                                                          u"ChronicPDType"_s,
                                                          u"Spare1"_s,
                                                          u"NextKin"_s,
                                                          u"Diagnosis"_s,
                                                          u"AcutePDStartDate"_s,
                                                          u"ChronicPDStartDate"_s,
                                                          u"ChronicPDCaption"_s,
                                                          u"Catheter"_s,
                                                          u"Weight"_s,
                                                          u"Spare2"_s,
                                                          u"Diet"_s,
                                                          u"BP"_s,
                                                          u"FluidRestriction"_s,
                                                          u"DialysisShiftDate"_s,
                                                          u"BloodType"_s,
                                                          u"HBsAg"_s,
                                                          u"Dialysis"_s,
                                                          u"ShiftReason"_s,
                                                          u"ShiftBackDate"_s,
                                                          u"TransplantDate"_s,
                                                          u"RejectionDate"_s,
                                                          u"Remarks"_s,
                                                          u"Status"_s,
                                                          u"UserID"_s},
                                                         {u"Purpose"_s, u"WithPeritonitis"_s});
const ado::ProcedureParameters getVisitsParameters({u"HospNum"_s});

const QStringList treatmentColumns{
    u"ChronicPDType"_s,  u"Catheter"_s,      u"Diagnosis"_s, u"AcutePDStartDate"_s, u"ChronicPDStartDate"_s,
    u"Weight"_s,         u"Diet"_s,          u"BP"_s,        u"FluidRestriction"_s, u"DialysisShiftDate"_s,
    u"BloodType"_s,      u"HBsAg"_s,         u"Dialysis"_s,  u"ShiftReason"_s,      u"ShiftBackDate"_s,
    u"TransplantDate"_s, u"RejectionDate"_s, u"Remarks"_s,   u"Purpose"_s,          u"WithPeritonitis"_s};

base::Error refused(const QString &message)
{
    return base::Error(base::Error::DatabaseFailure, message);
}

// The visit window spells two catheters differently from the registration window; one
// spelling is kept so that both count as the same catheter.
QString catheter(const QString &caption)
{
    const QString trimmed = caption.trimmed();
    if (trimmed == u"Silatic"_s)
        return u"Silastic"_s;
    if (trimmed == u"Tenchkoff"_s)
        return u"Tenckhoff"_s;
    return trimmed;
}

// The treatment values in the order of treatmentColumns. A visit sends no peritonitis.
Values treatmentValues(const ado::ProcedureArguments &a)
{
    const auto date = [&a](const QString &name, const QString &what) {
        return ProcedureValues::isoDate(a.text(name), what);
    };
    QString chronicType = a.text(u"ChronicPDCaption"_s).trimmed();
    if (chronicType.isEmpty())
        chronicType = a.text(u"ChronicPDType"_s).trimmed();
    const bool visit = !a.isGiven(u"WithPeritonitis"_s);
    const QString peritonitis =
        visit ? QString() : (a.text(u"WithPeritonitis"_s).trimmed().toUpper() == u"Y"_s ? u"Y"_s : u"N"_s);
    return {ProcedureValues::orNull(chronicType),
            ProcedureValues::orNull(catheter(a.text(u"Catheter"_s))),
            a.text(u"Diagnosis"_s),
            date(u"AcutePDStartDate"_s, u"acute PD start date"_s),
            date(u"ChronicPDStartDate"_s, u"chronic PD start date"_s),
            a.text(u"Weight"_s),
            a.text(u"Diet"_s),
            a.text(u"BP"_s),
            a.text(u"FluidRestriction"_s),
            date(u"DialysisShiftDate"_s, u"dialysis shift date"_s),
            a.text(u"BloodType"_s),
            a.text(u"HBsAg"_s),
            a.text(u"Dialysis"_s),
            a.text(u"ShiftReason"_s),
            date(u"ShiftBackDate"_s, u"shift-back date"_s),
            date(u"TransplantDate"_s, u"transplant date"_s),
            date(u"RejectionDate"_s, u"rejection date"_s),
            a.text(u"Remarks"_s),
            ProcedureValues::orNull(a.text(u"Purpose"_s).trimmed()),
            ProcedureValues::orNull(peritonitis)};
}

struct NewNumber
{
    QString number;
    // The patient's VEKU number when another workstation has just registered the patient.
    QString already;
};

NewNumber takeNextVekuNumber(ado::Connection &c, const QString &hospNum)
{
    // The counter row is the lock: two workstations never get the same number. What is read
    // after it is read by statements of their own, so that they see what a workstation that
    // held the counter before has just committed.
    for (;;) {
        ado::Recordset rs = c.Execute(u"UPDATE CLINICAL_AREA.tbVEKUCounter SET NextValue = NextValue + 1 "
                                      u"WHERE CounterName = ? RETURNING NextValue - 1"_s,
                                      {u"VEKUNum"_s});
        if (rs.rows().isEmpty())
            throw refused(u"The VEKU number counter is missing."_s);
        const QString number = QString::number(rs.Fields(0).Value().toInt()).rightJustified(6, u'0');
        const ado::Recordset taken =
            c.Execute(u"SELECT (SELECT 1 FROM CLINICAL_AREA.tbVEKUPatient WHERE VEKUNum = ?), "
                      u"(SELECT VEKUNum FROM CLINICAL_AREA.tbVEKUPatient WHERE HospNum = ?)"_s,
                      {number, hospNum});
        // A number given by hand earlier is passed over.
        if (taken.Fields(0).Value().isNull())
            return {number, taken.Fields(1).Value().toText()};
    }
}

QString placeholders(int count)
{
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks << u"?"_s;
    return marks.join(u", "_s);
}

// The patient's registration, held until this save ends, so that two workstations logging the
// same patient's day one after the other see each other's entry.
QString holdRegistrationOf(ado::Connection &c, const QString &hospNum)
{
    ado::Recordset rs = c.Execute(u"SELECT VEKUNum FROM CLINICAL_AREA.tbVEKUPatient WHERE HospNum = ?"_s +
                                      ado::Dialect::of(c).rowLock(),
                                  {hospNum});
    return rs.rows().isEmpty() ? QString() : rs.Fields(0).Value().toText();
}

// A workstation that sends no VEKU number believes the patient new. The counter row is held
// from here to the end of the save, so of several workstations registering one patient at
// once each sees whether another has just done it, and only the first one registers.
QString registerNew(ado::Connection &c, const QString &hospNum, const QString &idNum,
                    const ado::ProcedureArguments &a, const Values &treatment, const QString &now)
{
    const auto [number, already] = takeNextVekuNumber(c, hospNum);
    if (!already.isEmpty())
        throw refused(u"This patient was just registered with the VEKU unit as VEKU No. "_s + already +
                      u". Nothing was saved: open the registration again to change it."_s);
    const QStringList columns =
        QStringList{u"VEKUNum"_s, u"HospNum"_s, u"IdNum"_s, u"NextKin"_s, u"Status"_s} + treatmentColumns +
        QStringList{u"RegisteredDate"_s, u"UpdatedDate"_s, u"UserID"_s};
    const Values values = Values{number, hospNum, idNum, a.text(u"NextKin"_s), a.text(u"Status"_s)} +
                          treatment + Values{now, now, a.text(u"UserID"_s)};
    c.Execute(u"INSERT INTO CLINICAL_AREA.tbVEKUPatient ("_s + columns.join(u", "_s) + u") VALUES ("_s +
                  placeholders(static_cast<int>(columns.size())) + u')',
              values);
    return number;
}

void updateRegistration(ado::Connection &c, const QString &number, const QString &idNum,
                        const ado::ProcedureArguments &a, const Values &treatment, const QString &now)
{
    // The registration window never reads the treatment type and catheter back, so a re-save
    // sends them empty: keep what is stored rather than wiping it.
    QStringList assignments;
    for (const QString &column : QStringList{u"IdNum"_s, u"NextKin"_s, u"Status"_s} + treatmentColumns +
                                     QStringList{u"UpdatedDate"_s, u"UserID"_s}) {
        const bool keptWhenEmpty = column == u"ChronicPDType"_s || column == u"Catheter"_s;
        assignments << column + (keptWhenEmpty ? u" = COALESCE(?, "_s + column + u')' : u" = ?"_s);
    }
    const Values values = Values{idNum, a.text(u"NextKin"_s), a.text(u"Status"_s)} + treatment +
                          Values{now, a.text(u"UserID"_s), number};
    c.Execute(u"UPDATE CLINICAL_AREA.tbVEKUPatient SET "_s + assignments.join(u", "_s) +
                  u" WHERE VEKUNum = ?"_s,
              values);
}

// The number the window gave must be the patient's own; its registration is held as by
// holdRegistrationOf.
void checkAndHoldGivenNumber(ado::Connection &c, const QString &given, const QString &hospNum)
{
    ado::Recordset rs = c.Execute(u"SELECT HospNum FROM CLINICAL_AREA.tbVEKUPatient WHERE VEKUNum = ?"_s +
                                      ado::Dialect::of(c).rowLock(),
                                  {given});
    if (rs.rows().isEmpty())
        throw refused(u"VEKU number "_s + given + u" is not registered."_s);
    if (rs.Fields(0).Value().toText() != hospNum)
        throw refused(u"VEKU number "_s + given + u" belongs to another patient."_s);
}

// The visit of the admission already logged today by the server's clock, if any.
ado::Variant visitToday(ado::Connection &c, const QString &idNum, const QString &now)
{
    ado::Recordset rs =
        c.Execute(u"SELECT LogID FROM CLINICAL_AREA.tbVEKULogBook "
                  u"WHERE IdNum = ? AND TransDate >= ? AND TransDate <= ? ORDER BY LogID DESC"_s,
                  {idNum, now.left(10) + u" 00:00:00"_s, now});
    return rs.rows().isEmpty() ? ado::Variant::null() : rs.Fields(0).Value();
}

void logVisit(ado::Connection &c, const QString &number, const QString &hospNum, const QString &idNum,
              bool visit, const Values &treatment, const QString &user, const QString &now)
{
    const ado::Variant today = visitToday(c, idNum, now);
    if (visit && !today.isNull())
        throw refused(u"Patient's visit for this day is already registered."_s);
    if (!today.isNull()) {
        // A registration changed later on the day of a visit corrects that visit.
        c.Execute(u"UPDATE CLINICAL_AREA.tbVEKULogBook SET "_s + treatmentColumns.join(u" = ?, "_s) +
                      u" = ?, UserID = ? WHERE LogID = ?"_s,
                  treatment + Values{user, today});
        return;
    }
    const QStringList columns =
        QStringList{u"IdNum"_s, u"HospNum"_s, u"VEKUNum"_s, u"TransDate"_s, u"EntryType"_s} +
        treatmentColumns + QStringList{u"UserID"_s};
    c.Execute(u"INSERT INTO CLINICAL_AREA.tbVEKULogBook ("_s + columns.join(u", "_s) + u") VALUES ("_s +
                  placeholders(static_cast<int>(columns.size())) + u')',
              Values{idNum, hospNum, number, now, visit ? u"V"_s : u"R"_s} + treatment + Values{user});
}

QString shortDate(const QString &stored)
{
    const QDate date = QDate::fromString(stored.left(10), Qt::ISODate);
    return date.isValid() ? base::dates::shortDate(date) : stored;
}

ado::Variant serverNow(ado::Connection &c, const Values &)
{
    return ServerClock::now(c);
}

} // namespace

void RegistrationProcedures::registerIn(ado::Catalogue &catalogue)
{
    catalogue.addProcedure(u"CLINICAL_AREA"_s, registerPatientName, ado::Catalogue::Writes::Yes,
                           registerPatientParameters, registerPatient);
    catalogue.addProcedure(u"CLINICAL_AREA"_s, getVisitsName, ado::Catalogue::Writes::No, getVisitsParameters,
                           getVisits);
    catalogue.addFunction(u"CLINICAL_AREA"_s, u"fn_ServerNow"_s, serverNow);
}

ado::Recordset RegistrationProcedures::registerPatient(ado::Connection &c,
                                                       const QList<ado::Variant> &arguments)
{
    const ado::ProcedureArguments a(registerPatientName, registerPatientParameters, arguments);
    const bool visit = !a.isGiven(u"WithPeritonitis"_s);
    const QString hospNum = a.text(u"HospNum"_s).trimmed();
    const QString idNum = a.text(u"IdNum"_s).trimmed();
    const QString given = a.text(u"VEKUNum"_s).trimmed();
    const QString user = a.text(u"UserID"_s);

    if (hospNum.isEmpty())
        throw refused(u"A hospital number is needed to register a patient."_s);
    if (idNum.isEmpty())
        throw refused(u"An admission number is needed to register a patient or a visit."_s);
    const ado::Recordset admission = c.Execute(
        u"SELECT "_s + ServerClock::expression(c) +
            u", CASE WHEN EXISTS (SELECT 1 FROM PATIENT_DATA.tbPatient WHERE IdNum = ? AND HospNum = ? "
            u"UNION ALL SELECT 1 FROM PATIENT_DATA.tbOutPatient WHERE IdNum = ? AND HospNum = ?) THEN 1 ELSE 0 END"_s,
        {idNum, hospNum, idNum, hospNum});
    if (admission.Fields(1).Value().toInt() != 1)
        throw refused(u"Admission number "_s + idNum + u" is not a registration of hospital number "_s +
                      hospNum + u'.');
    const Values treatment = treatmentValues(a);
    const QString now = admission.Fields(0).Value().toText();

    // The registration is held from here to the end of the save: read with its lock, updated,
    // or inserted by this save and so seen by no other until it ends.
    QString number = given;
    if (!given.isEmpty())
        checkAndHoldGivenNumber(c, given, hospNum);
    else if (visit)
        number = holdRegistrationOf(c, hospNum);
    if (visit && number.isEmpty())
        throw refused(u"Patient does not exist in VEKU record. Register First."_s);
    if (!visit) {
        if (number.isEmpty())
            number = registerNew(c, hospNum, idNum, a, treatment, now);
        else
            updateRegistration(c, number, idNum, a, treatment, now);
    }
    logVisit(c, number, hospNum, idNum, visit, treatment, user, now);
    return ado::Recordset({u"VEKUNum"_s}, {{number}});
}

ado::Recordset RegistrationProcedures::getVisits(ado::Connection &c, const QList<ado::Variant> &arguments)
{
    const ado::ProcedureArguments a(getVisitsName, getVisitsParameters, arguments);
    ado::Recordset rs =
        c.Execute(u"SELECT TransDate, Diagnosis, BP, Remarks FROM CLINICAL_AREA.tbVEKULogBook "
                  u"WHERE HospNum = ? ORDER BY TransDate DESC, LogID DESC"_s,
                  {a.text(u"HospNum"_s).trimmed()});
    QList<Values> rows;
    for (const Values &row : rs.rows())
        rows.append({shortDate(row.at(0).toText()), row.at(1), row.at(2), row.at(3)});
    return ado::Recordset({u"Visit Date"_s, u"Diagnosis"_s, u"BP"_s, u"Remarks"_s}, rows);
}

} // namespace hospitaldb
