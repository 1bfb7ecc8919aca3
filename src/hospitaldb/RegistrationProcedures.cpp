#include "RegistrationProcedures.h"

#include "ProcedureValues.h"
#include "ServerClock.h"

#include "platform/ado/Catalogue.h"
#include "platform/ado/Connection.h"
#include "platform/base/Error.h"

#include <QDate>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace hospitaldb {

namespace {

using Values = QList<ado::Variant>;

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

// The treatment values in the order of treatmentColumns.
Values treatmentValues(const Values &arguments, bool visit)
{
    auto text = [&](int position) { return ProcedureValues::text(arguments, position); };
    auto date = [&](int position, const QString &what) {
        return ProcedureValues::isoDate(text(position), what);
    };
    QString chronicType = text(10).trimmed();
    if (chronicType.isEmpty())
        chronicType = text(4).trimmed();
    const QString peritonitis =
        visit ? QString() : (text(29).trimmed().toUpper() == u"Y"_s ? u"Y"_s : u"N"_s);
    return {ProcedureValues::orNull(chronicType),
            ProcedureValues::orNull(catheter(text(11))),
            text(7),
            date(8, u"acute PD start date"_s),
            date(9, u"chronic PD start date"_s),
            text(12),
            text(14),
            text(15),
            text(16),
            date(17, u"dialysis shift date"_s),
            text(18),
            text(19),
            text(20),
            text(21),
            date(22, u"shift-back date"_s),
            date(23, u"transplant date"_s),
            date(24, u"rejection date"_s),
            text(25),
            visit ? ado::Variant::null() : ProcedureValues::orNull(text(28).trimmed()),
            ProcedureValues::orNull(peritonitis)};
}

bool exists(ado::Connection &c, const QString &sql, const Values &parameters)
{
    return !c.Execute(sql, parameters).rows().isEmpty();
}

QString takeNextVekuNumber(ado::Connection &c)
{
    // The counter row is the lock: two workstations never get the same number.
    for (;;) {
        ado::Recordset rs = c.Execute(u"UPDATE CLINICAL_AREA.tbVEKUCounter SET NextValue = NextValue + 1 "
                                      u"WHERE CounterName = ? RETURNING NextValue - 1"_s,
                                      {u"VEKUNum"_s});
        if (rs.rows().isEmpty())
            throw refused(u"The VEKU number counter is missing."_s);
        const QString number = QString::number(rs.Fields(0).Value().toInt()).rightJustified(6, u'0');
        // A number given by hand earlier is passed over.
        if (!exists(c, u"SELECT 1 FROM CLINICAL_AREA.tbVEKUPatient WHERE VEKUNum = ?"_s, {number}))
            return number;
    }
}

QString placeholders(int count)
{
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks << u"?"_s;
    return marks.join(u", "_s);
}

QString registerNew(ado::Connection &c, const QString &hospNum, const QString &idNum, const Values &arguments,
                    const Values &treatment, const QString &now)
{
    const QString number = takeNextVekuNumber(c);
    const QStringList columns =
        QStringList{u"VEKUNum"_s, u"HospNum"_s, u"IdNum"_s, u"NextKin"_s, u"Status"_s} + treatmentColumns +
        QStringList{u"RegisteredDate"_s, u"UpdatedDate"_s, u"UserID"_s};
    const Values values = Values{number, hospNum, idNum, ProcedureValues::text(arguments, 6),
                                 ProcedureValues::text(arguments, 26)} +
                          treatment + Values{now, now, ProcedureValues::text(arguments, 27)};
    c.Execute(u"INSERT INTO CLINICAL_AREA.tbVEKUPatient ("_s + columns.join(u", "_s) + u") VALUES ("_s +
                  placeholders(static_cast<int>(columns.size())) + u')',
              values);
    return number;
}

void updateRegistration(ado::Connection &c, const QString &number, const QString &idNum,
                        const Values &arguments, const Values &treatment, const QString &now)
{
    // The registration window never reads the treatment type and catheter back, so a re-save
    // sends them empty: keep what is stored rather than wiping it.
    QStringList assignments;
    for (const QString &column : QStringList{u"IdNum"_s, u"NextKin"_s, u"Status"_s} + treatmentColumns +
                                     QStringList{u"UpdatedDate"_s, u"UserID"_s}) {
        const bool keptWhenEmpty = column == u"ChronicPDType"_s || column == u"Catheter"_s;
        assignments << column + (keptWhenEmpty ? u" = COALESCE(?, "_s + column + u')' : u" = ?"_s);
    }
    const Values values =
        Values{idNum, ProcedureValues::text(arguments, 6), ProcedureValues::text(arguments, 26)} + treatment +
        Values{now, ProcedureValues::text(arguments, 27), number};
    c.Execute(u"UPDATE CLINICAL_AREA.tbVEKUPatient SET "_s + assignments.join(u", "_s) +
                  u" WHERE VEKUNum = ?"_s,
              values);
}

// The registration's own number: given by the window, else the one the patient already has.
QString registeredNumber(ado::Connection &c, const QString &given, const QString &hospNum)
{
    if (!given.isEmpty()) {
        ado::Recordset rs =
            c.Execute(u"SELECT HospNum FROM CLINICAL_AREA.tbVEKUPatient WHERE VEKUNum = ?"_s, {given});
        if (rs.rows().isEmpty())
            throw refused(u"VEKU number "_s + given + u" is not registered."_s);
        if (rs.Fields(0).Value().toText() != hospNum)
            throw refused(u"VEKU number "_s + given + u" belongs to another patient."_s);
        return given;
    }
    ado::Recordset rs =
        c.Execute(u"SELECT VEKUNum FROM CLINICAL_AREA.tbVEKUPatient WHERE HospNum = ?"_s, {hospNum});
    return rs.rows().isEmpty() ? QString() : rs.Fields(0).Value().toText();
}

// Holds the patient's registration until this save ends, so that two workstations logging the
// same patient's day one after the other see each other's entry. SQLite's writing transaction
// already excludes every other writer.
void lockRegistration(ado::Connection &c, const QString &number)
{
    if (c.engine() == ado::ConnectionString::Engine::Postgres)
        c.Execute(u"SELECT VEKUNum FROM CLINICAL_AREA.tbVEKUPatient WHERE VEKUNum = ? FOR UPDATE"_s,
                  {number});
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
    return date.isValid() ? date.toString(u"MM/dd/yyyy"_s) : stored;
}

ado::Variant serverNow(ado::Connection &c, const Values &)
{
    return ServerClock::now(c);
}

} // namespace

void RegistrationProcedures::registerIn(ado::Catalogue &catalogue)
{
    catalogue.addProcedure(u"CLINICAL_AREA"_s, u"sp_VEKU_RegisterPatient"_s, ado::Catalogue::Writes::Yes,
                           registerPatient);
    catalogue.addProcedure(u"CLINICAL_AREA"_s, u"sp_VEKU_GetVisits"_s, ado::Catalogue::Writes::No, getVisits);
    catalogue.addFunction(u"CLINICAL_AREA"_s, u"fn_ServerNow"_s, serverNow);
}

ado::Recordset RegistrationProcedures::registerPatient(ado::Connection &c,
                                                       const QList<ado::Variant> &arguments)
{
    ProcedureValues::requireCount(arguments, u"sp_VEKU_RegisterPatient"_s, {29, 27});
    const bool visit = arguments.size() == 27;
    const QString hospNum = ProcedureValues::text(arguments, 1).trimmed();
    const QString idNum = ProcedureValues::text(arguments, 2).trimmed();
    const QString given = ProcedureValues::text(arguments, 3).trimmed();
    const QString user = ProcedureValues::text(arguments, 27);

    if (hospNum.isEmpty())
        throw refused(u"A hospital number is needed to register a patient."_s);
    if (idNum.isEmpty())
        throw refused(u"An admission number is needed to register a patient or a visit."_s);
    if (!exists(c,
                u"SELECT 1 FROM PATIENT_DATA.tbPatient WHERE IdNum = ? AND HospNum = ? "
                u"UNION ALL SELECT 1 FROM PATIENT_DATA.tbOutPatient WHERE IdNum = ? AND HospNum = ?"_s,
                {idNum, hospNum, idNum, hospNum}))
        throw refused(u"Admission number "_s + idNum + u" is not a registration of hospital number "_s +
                      hospNum + u'.');
    const Values treatment = treatmentValues(arguments, visit);
    const QString now = ServerClock::now(c);

    QString number = registeredNumber(c, given, hospNum);
    if (visit && number.isEmpty())
        throw refused(u"Patient does not exist in VEKU record. Register First."_s);
    if (!visit) {
        if (number.isEmpty())
            number = registerNew(c, hospNum, idNum, arguments, treatment, now);
        else
            updateRegistration(c, number, idNum, arguments, treatment, now);
    }
    lockRegistration(c, number);
    logVisit(c, number, hospNum, idNum, visit, treatment, user, now);
    return ado::Recordset({u"VEKUNum"_s}, {{number}});
}

ado::Recordset RegistrationProcedures::getVisits(ado::Connection &c, const QList<ado::Variant> &arguments)
{
    ProcedureValues::requireCount(arguments, u"sp_VEKU_GetVisits"_s, {1});
    ado::Recordset rs =
        c.Execute(u"SELECT TransDate, Diagnosis, BP, Remarks FROM CLINICAL_AREA.tbVEKULogBook "
                  u"WHERE HospNum = ? ORDER BY TransDate DESC, LogID DESC"_s,
                  {ProcedureValues::text(arguments, 1).trimmed()});
    QList<Values> rows;
    for (const Values &row : rs.rows())
        rows.append({shortDate(row.at(0).toText()), row.at(1), row.at(2), row.at(3)});
    return ado::Recordset({u"Visit Date"_s, u"Diagnosis"_s, u"BP"_s, u"Remarks"_s}, rows);
}

} // namespace hospitaldb
