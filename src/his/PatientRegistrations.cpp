/*
 * Builds and runs the registration queries for one kind of listing. Both forms of select() yield
 * the same column names, so PatientRecord can read either result. Values are bound by position:
 * selectParameters() comes first because its markers stand in the select list, then those of the
 * WHERE clause, then the limit. A change to the markers in select() needs the same change in
 * selectParameters().
 */
#include "his/PatientRegistrations.h"

#include "his/LikePattern.h"
#include "platform/ado/Connection.h"

using namespace Qt::StringLiterals;

namespace his {

QString PatientRegistrations::select() const
{
    const QString master = u", m.LastName, m.FirstName, m.MiddleName, m.Sex, m.BirthDate FROM "_s;
    const QString join = u" r JOIN PATIENT_DATA..tbMaster m ON m.HospNum = r.HospNum"_s;
    if (m_kind == Kind::InPatients)
        return u"SELECT r.IdNum, r.HospNum, r.AdmDate, r.DischargeDate, r.Age, r.AccountNum, r.Company, "
               u"r.RoomID, r.RoomClassID"_s +
               master + u"PATIENT_DATA..tbPatient"_s + join;
    return u"SELECT r.IdNum, r.HospNum, r.AdmDate, r.DischargeDate, r.Age, r.AccountNum, r.Company, "
           u"CASE r.PatientType WHEN ? THEN ? ELSE ? END AS RoomID, NULL AS RoomClassID"_s +
           master + u"PATIENT_DATA..tbOutPatient"_s + join;
}

QList<ado::Variant> PatientRegistrations::selectParameters() const
{
    if (m_kind == Kind::InPatients)
        return {};
    // In marker order: a PatientType of "E" gives the room "ER", any other value or Null gives
    // "OPD".
    return {u"E"_s, u"ER"_s, u"OPD"_s};
}

std::optional<PatientRecord> PatientRegistrations::find(const QString &idNum) const
{
    QList<ado::Variant> parameters = selectParameters();
    parameters << idNum;
    const ado::Recordset rs = m_connection.Execute(select() + u" WHERE r.IdNum = ?"_s, parameters);
    if (rs.Eof())
        return std::nullopt;
    return PatientRecord(rs);
}

QList<PatientRecord> PatientRegistrations::search(const QString &text, bool currentOnly, int limit) const
{
    const QString pattern = like::startsWith(text.trimmed().toUpper());
    QList<ado::Variant> parameters = selectParameters();
    parameters << pattern << pattern << pattern;
    // The brackets keep the discharge condition added below applying to all three alternatives,
    // not just the last.
    QString sql = select() + u" WHERE (m.LastNameKey LIKE ? ESCAPE '!' OR upper(r.HospNum) LIKE ? ESCAPE '!' "
                             u"OR upper(r.IdNum) LIKE ? ESCAPE '!')"_s;
    if (currentOnly)
        sql += u" AND r.DischargeDate IS NULL"_s;
    // The registration number settles ties, so the limit cuts the list at a repeatable place.
    sql += u" ORDER BY m.LastNameKey, r.AdmDate DESC, r.IdNum LIMIT ?"_s;
    parameters << limit;

    ado::Recordset rs = m_connection.Execute(sql, parameters);
    QList<PatientRecord> found;
    for (; !rs.Eof(); rs.MoveNext())
        found.append(PatientRecord(rs));
    return found;
}

} // namespace his
