/*
 * Looks up one stay by its number and returns it as a single display-ready row, or as an empty
 * recordset with the same columns. The admission and out-patient queries differ in tables and
 * joins but select the same 30 positions, padding with NULL where a kind has no value. A shared
 * function then turns these into the 23 output columns by position alone, formatting dates, names
 * and address. Any change to a select list must therefore be made in both queries and in that
 * function.
 */
#include "PatientRecordProcedures.h"

#include "ProcedureValues.h"

#include "platform/ado/Catalogue.h"
#include "platform/ado/Connection.h"
#include "platform/ado/ProcedureArguments.h"
#include "platform/base/Dates.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace hospitaldb {

namespace {

const QString admissionName = u"sp_GetAdmissionRecord"_s;
const QString outPatientName = u"sp_GetOutPatientRecord"_s;
// The same object serves registration and the reading of arguments, so the names looked up later
// must be spelled as they are here.
const ado::ProcedureParameters admissionParameters({u"IdNum"_s});
const ado::ProcedureParameters outPatientParameters({u"IdNum"_s, u"HospNum"_s});

// The order must match the order in which record() appends its values, since nothing else ties a
// value to its column.
const QStringList recordColumns{u"IdNum"_s,
                                u"HospNum"_s,
                                u"AdmDate"_s,
                                u"Room"_s,
                                u"Age"_s,
                                u"LastName"_s,
                                u"FirstName"_s,
                                u"MiddleName"_s,
                                u"Sex"_s,
                                u"BirthDate"_s,
                                u"CivilStatus"_s,
                                u"CompleteAddress"_s,
                                u"BirthPlace"_s,
                                u"Nationality"_s,
                                u"Religion"_s,
                                u"SpouseName"_s,
                                u"FatherName"_s,
                                u"MotherName"_s,
                                u"Doctor1"_s,
                                u"AdmittingDoctor"_s,
                                u"AdmittingDiagnosis"_s,
                                u"ChiefComplaint"_s,
                                u"FinalDiagnosis"_s};

// The stay's columns first (IdNum, HospNum, AdmDate, Room, Age), then these, then its doctors
// and history.
const QString patientColumns =
    u"m.LastName, m.FirstName, m.MiddleName, m.Sex, m.BirthDate, cs.Description, m.HouseStreet, m.Barangay, "
    u"m.Town, m.Province, m.BirthPlace, n.Description, rl.Description, m.SpouseName, m.FatherName, "
    u"m.MotherName"_s;
// Expects the stay's table under the alias r. The master is an inner join, so a stay without a
// patient yields no row; the code tables are left joins, so a missing or unknown code only leaves
// its description null.
const QString patientJoins = u" JOIN PATIENT_DATA.tbMaster m ON m.HospNum = r.HospNum "
                             u"LEFT JOIN PATIENT_DATA.tbCivilStatus cs ON cs.Code = m.CivilStatus "
                             u"LEFT JOIN PATIENT_DATA.tbNationality n ON n.Code = m.NationalityCode "
                             u"LEFT JOIN PATIENT_DATA.tbReligion rl ON rl.Code = m.ReligionCode "_s;
// First, middle, last is the order completeName() reads, starting from the first of the three
// positions.
QString doctorColumns(const QString &alias)
{
    return alias + u".FirstName, "_s + alias + u".MiddleName, "_s + alias + u".LastName"_s;
}

// "First M. Last"; empty when there is no such doctor.
QString completeName(const QList<ado::Variant> &row, int first)
{
    QStringList parts;
    // "Ramon", "Cruz", "Bautista" becomes "Ramon C. Bautista". A blank middle name adds neither a
    // full stop nor a second space.
    const QString middle = row.at(first + 1).toText().trimmed();
    for (const QString &part :
         {row.at(first).toText().trimmed(), middle.isEmpty() ? QString() : middle.left(1) + u'.',
          row.at(first + 2).toText().trimmed()})
        if (!part.isEmpty())
            parts << part;
    return parts.join(u' ');
}

QString completeAddress(const QList<ado::Variant> &row, int first)
{
    QStringList pieces;
    // Takes four neighbouring columns: street, barangay, town and province. Blank ones are
    // skipped, so no doubled commas appear, but the others keep their stored spacing because only
    // the test trims.
    for (int column = first; column < first + 4; ++column)
        if (!row.at(column).toText().trimmed().isEmpty())
            pieces << row.at(column).toText();
    return pieces.join(u", "_s);
}

// A date that cannot be parsed comes back empty, unlike the admission date in record(), which then
// keeps its stored text.
QString shortDate(const ado::Variant &stored)
{
    const QDate date = base::dates::parse(stored.toText());
    return date.isValid() ? base::dates::shortDate(date) : QString();
}

// Row: IdNum, HospNum, AdmDate, Room, Age, the patient columns, two doctors, three history
// texts. Texts are handed on as stored.
ado::Recordset record(const ado::Recordset &found)
{
    // Column names are returned even when nothing was found, so a caller can rely on them.
    if (found.rows().isEmpty())
        return ado::Recordset(recordColumns, {});
    // Only the first row is used, which keeps the result to one row even if a join matches
    // several.
    const QList<ado::Variant> &r = found.rows().constFirst();
    const QString admitted = r.at(2).toText();
    QString age = r.at(4).toText();
    // The age stored with the stay wins. Only a blank one is worked out, from the birth date at
    // position 9 and the admission date as stored, before that is formatted for display.
    if (age.trimmed().isEmpty())
        age = ProcedureValues::age(r.at(9).toText(), admitted);
    const QDateTime stamp = base::dates::parseDateTime(admitted);
    QList<ado::Variant> row{r.at(0), r.at(1), stamp.isValid() ? base::dates::shortDateTime(stamp) : admitted,
                            r.at(3), age};
    // Positions 5 to 8 are the last, first and middle names and the sex, passed through unchanged.
    for (int column = 5; column < 9; ++column)
        row << r.at(column);
    // Positions 11 to 14 collapse into one address, so from here on output columns and input
    // positions no longer run in step.
    row << shortDate(r.at(9)) << r.at(10) << completeAddress(r, 11);
    // Positions 15 to 20 run from the birth place to the mother's name.
    for (int column = 15; column < 21; ++column)
        row << r.at(column);
    // The doctors start at 21 and 24, three positions each; 27 to 29 are the admitting diagnosis,
    // chief complaint and final diagnosis. The row ends with 5 + 4 + 3 + 6 + 5 = 23 values.
    row << completeName(r, 21) << completeName(r, 24) << r.at(27) << r.at(28) << r.at(29);
    return ado::Recordset(recordColumns, {row});
}

} // namespace

void PatientRecordProcedures::registerIn(ado::Catalogue &catalogue)
{
    // Both procedures are registered as not writing, which holds as long as they only select.
    catalogue.addProcedure(u"PATIENT_DATA"_s, admissionName, ado::Catalogue::Writes::No, admissionParameters,
                           admissionRecord);
    catalogue.addProcedure(u"PATIENT_DATA"_s, outPatientName, ado::Catalogue::Writes::No,
                           outPatientParameters, outPatientRecord);
}

// The number is trimmed and bound as a parameter. Doctors and history are left joins, so an
// admission lacking them is still found, with those fields empty.
ado::Recordset PatientRecordProcedures::admissionRecord(ado::Connection &connection,
                                                        const QList<ado::Variant> &arguments)
{
    const ado::ProcedureArguments a(admissionName, admissionParameters, arguments);
    return record(connection.Execute(
        u"SELECT r.IdNum, r.HospNum, r.AdmDate, r.RoomID, r.Age, "_s + patientColumns + u", "_s +
            doctorColumns(u"d1"_s) + u", "_s + doctorColumns(u"d2"_s) +
            u", h.AdmittingDiagnosis, h.ChiefComplaint, h.FinalDiagnosis FROM PATIENT_DATA.tbPatient r"_s +
            patientJoins +
            u"LEFT JOIN CLINICAL_AREA.tbDoctor d1 ON d1.DoctorID = r.AttendingDoctor1 "
            u"LEFT JOIN CLINICAL_AREA.tbDoctor d2 ON d2.DoctorID = r.AdmittingDoctor "
            u"LEFT JOIN PATIENT_DATA.tbAdmissionHistory h ON h.IdNum = r.IdNum WHERE r.IdNum = ?"_s,
        {a.text(u"IdNum"_s).trimmed()}));
}

// Both numbers must match the same registration; a right registration number with another
// patient's hospital number finds nothing. The four NULLs after the first doctor fill positions 24
// to 27, the second doctor's three names and the admitting diagnosis, and keep the later positions
// in line with the admission query.
ado::Recordset PatientRecordProcedures::outPatientRecord(ado::Connection &connection,
                                                         const QList<ado::Variant> &arguments)
{
    const ado::ProcedureArguments a(outPatientName, outPatientParameters, arguments);
    // An out-patient or emergency registration has no room, admitting doctor or admitting
    // diagnosis; its final diagnosis is its first diagnosis.
    return record(connection.Execute(
        u"SELECT r.IdNum, r.HospNum, r.AdmDate, NULL, r.Age, "_s + patientColumns + u", "_s +
            doctorColumns(u"d1"_s) +
            u", NULL, NULL, NULL, NULL, h.ChiefComplaint, dx.Description FROM PATIENT_DATA.tbOutPatient r"_s +
            patientJoins +
            u"LEFT JOIN CLINICAL_AREA.tbDoctor d1 ON d1.DoctorID = r.Doctor1 "
            u"LEFT JOIN PATIENT_DATA.tbOPDHistory h ON h.IdNum = r.IdNum "
            u"LEFT JOIN PATIENT_DATA.tbDiagnosis dx ON dx.Code = h.Diagnosis1 "
            u"WHERE r.IdNum = ? AND r.HospNum = ?"_s,
        {a.text(u"IdNum"_s).trimmed(), a.text(u"HospNum"_s).trimmed()}));
}

} // namespace hospitaldb
