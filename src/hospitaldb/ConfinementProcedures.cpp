/*
 * Three read-only queries, offered through the catalogue: a patient's stays, the results recorded
 * for one stay, and its posted medicines. Registration ties each name and parameter list to its
 * method, and the method reads its arguments by name through the same list, so both uses must stay
 * in step. User input reaches the SQL as bound values. The first two queries rebuild their rows
 * with display headings and shortened dates, while posted medicines are handed on as stored.
 * Nothing is kept between calls.
 */
#include "ConfinementProcedures.h"

#include "platform/ado/Catalogue.h"
#include "platform/ado/Connection.h"
#include "platform/ado/ProcedureArguments.h"
#include "platform/base/Dates.h"
#include "platform/base/Error.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace hospitaldb {

namespace {

const QString periodName = u"sp_GetConfinementPeriod"_s;
const QString resultsName = u"sp_GetConfinementResults"_s;
const QString postedName = u"Nurse_GetPostedMedicines"_s;
const ado::ProcedureParameters periodParameters({u"HospNum"_s, u"AdmissionDate"_s});
const ado::ProcedureParameters resultsParameters({u"IdNum"_s, u"ResultType"_s});
const ado::ProcedureParameters postedParameters({u"IdNum"_s});

// Text that does not parse as a date and time becomes a null cell instead of an error, so one odd
// value does not lose the whole list.
ado::Variant shortDateTime(const ado::Variant &stored)
{
    const QDateTime stamp = base::dates::parseDateTime(stored.toText());
    return stamp.isValid() ? ado::Variant(base::dates::shortDateTime(stamp)) : ado::Variant::null();
}

ado::Variant shortDate(const ado::Variant &stored)
{
    // Ten characters cover the date part, so "2025-01-04 16:00:00" and "2025-01-04" give the same
    // result.
    const QDate date = base::dates::parse(stored.toText().left(10));
    return date.isValid() ? ado::Variant(base::dates::shortDate(date)) : ado::Variant::null();
}

// The first stored time after the minute of the date given: stays admitted before it count.
QString admittedBefore(const QString &admissionDate)
{
    const QDateTime stamp = base::dates::parseDateTime(admissionDate);
    if (!stamp.isValid())
        throw base::Error(base::Error::DatabaseFailure,
                          u"The admission date \""_s + admissionDate + u"\" is not a date."_s);
    // Seconds are dropped before the minute is added: 14:20:35 gives the bound 14:21:00, so a stay
    // stored at 14:20:50 still counts. 23:59 rolls over to midnight of the next day.
    QDateTime minute = stamp;
    minute.setTime(QTime(stamp.time().hour(), stamp.time().minute()));
    return minute.addSecs(60).toString(u"yyyy-MM-dd HH:mm:ss"_s);
}

} // namespace

void ConfinementProcedures::registerIn(ado::Catalogue &catalogue)
{
    catalogue.addProcedure(u"PATIENT_DATA"_s, periodName, ado::Catalogue::Writes::No, periodParameters,
                           confinementPeriod);
    catalogue.addProcedure(u"STATION"_s, resultsName, ado::Catalogue::Writes::No, resultsParameters,
                           confinementResults);
    catalogue.addProcedure(u"STATION"_s, postedName, ado::Catalogue::Writes::No, postedParameters,
                           postedMedicines);
}

ado::Recordset ConfinementProcedures::confinementPeriod(ado::Connection &connection,
                                                        const QList<ado::Variant> &arguments)
{
    const ado::ProcedureArguments a(periodName, periodParameters, arguments);
    const QString hospNum = a.text(u"HospNum"_s).trimmed();
    const QString admissionDate = a.text(u"AdmissionDate"_s).trimmed();
    // An empty date means no limit. An unreadable one throws here, before any SQL runs.
    const QString before = admissionDate.isEmpty() ? QString() : admittedBefore(admissionDate);

    QList<ado::Variant> parameters;
    QString sql;
    for (const char16_t *part :
         {u"SELECT IdNum, AdmDate, DischargeDate, RoomID FROM PATIENT_DATA.tbPatient WHERE HospNum = ?",
          u"SELECT IdNum, AdmDate, DischargeDate, CASE PatientType WHEN 'E' THEN 'ER' ELSE 'OPD' END "
          u"FROM PATIENT_DATA.tbOutPatient WHERE HospNum = ?"}) {
        // Both halves take their marks in the same order, so the bound list is number, limit,
        // number, limit with a date, and the number twice without one. The union needs four
        // columns from each half; out-patient rows show ER or OPD in the room's place.
        if (!sql.isEmpty())
            sql += u" UNION ALL "_s;
        sql += QString::fromUtf16(part);
        parameters << hospNum;
        if (!before.isEmpty()) {
            sql += u" AND AdmDate < ?"_s;
            parameters << before;
        }
    }
    // The newest stay first; the number breaks a tie of times, so that the order is fixed.
    sql += u" ORDER BY 2 DESC, 1 DESC"_s;

    QList<QList<ado::Variant>> rows;
    const ado::Recordset found = connection.Execute(sql, parameters);
    for (const QList<ado::Variant> &r : found.rows())
        rows.append({r.at(0), shortDateTime(r.at(1)), shortDateTime(r.at(2)), r.at(3)});
    return ado::Recordset({u"Admision No."_s, u"Admision Date/Time"_s, u"Discharged Date/Time"_s, u"Room"_s},
                          rows);
}

ado::Recordset ConfinementProcedures::confinementResults(ado::Connection &connection,
                                                         const QList<ado::Variant> &arguments)
{
    const ado::ProcedureArguments a(resultsName, resultsParameters, arguments);
    const QString idNum = a.text(u"IdNum"_s).trimmed();
    const QString type = a.text(u"ResultType"_s).trimmed();
    QList<QList<ado::Variant>> rows;
    // Sorting on IS NULL first puts undated medications last on SQLite and PostgreSQL alike, which
    // by default place nulls at opposite ends.
    if (type == u"1"_s) {
        const ado::Recordset found =
            connection.Execute(u"SELECT Transdate, DrugName, Dosage, Quantity FROM STATION.tbNurseMedication "
                               u"WHERE IdNum = ? ORDER BY Transdate IS NULL, Transdate, MedicationID"_s,
                               {idNum});
        for (const QList<ado::Variant> &r : found.rows())
            rows.append({shortDate(r.at(0)), r.at(1), r.at(2), r.at(3)});
        return ado::Recordset({u"Transdate"_s, u"Drug Name"_s, u"Dosage"_s, u"Quantity"_s}, rows);
    }
    // The confinement's examination types, in the order of their modalities.
    const qsizetype modality = QStringList{u"2"_s, u"3"_s, u"4"_s}.indexOf(type);
    // The position in the list picks the letter from "XUC": type "3" is at 1 and reads 'U'. An
    // unknown type gives -1 and must stop here, before it is used as an index.
    if (modality < 0)
        throw base::Error(base::Error::BadArgument,
                          u"Unknown confinement result type \""_s + type + u"\"."_s);
    const ado::Recordset found = connection.Execute(
        u"SELECT ExamName, TransDate, Interpretation FROM STATION.tbRadiologyResult "
        u"WHERE IdNum = ? AND Modality = ? ORDER BY TransDate IS NULL, TransDate, TransNo"_s,
        {idNum, QString(u"XUC"_s.at(modality))});
    for (const QList<ado::Variant> &r : found.rows())
        rows.append({r.at(0), shortDate(r.at(1)), r.at(2)});
    return ado::Recordset({u"Examination"_s, u"Exam. Date"_s, u"Interpretation"_s}, rows);
}

ado::Recordset ConfinementProcedures::postedMedicines(ado::Connection &connection,
                                                      const QList<ado::Variant> &arguments)
{
    const ado::ProcedureArguments a(postedName, postedParameters, arguments);
    // The rows keep Transdate as stored, unlike confinementResults, which shortens it. Medications
    // not marked as posted are left out.
    const ado::Recordset found =
        connection.Execute(u"SELECT MedicationID, IdNum, Transdate, DrugName, Dosage, Quantity "
                           u"FROM STATION.tbNurseMedication WHERE IdNum = ? AND Posted = 1 "
                           u"ORDER BY Transdate IS NULL, Transdate, MedicationID"_s,
                           {a.text(u"IdNum"_s).trimmed()});
    return ado::Recordset(
        {u"MedicationID"_s, u"IdNum"_s, u"Transdate"_s, u"DrugName"_s, u"Dosage"_s, u"Quantity"_s},
        found.rows());
}

} // namespace hospitaldb
