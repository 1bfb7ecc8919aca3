/*
 * Writes the summary as a sequence of formatted runs, each added through append to the same box,
 * so the order of the calls is the order on the page. write clears the box, then adds the header,
 * the patient block, the medications and three kinds of examinations. The patient block reads from
 * one of two record sources, chosen by the form of the admission number, and copies both into one
 * PatientItems. The medication and examination sections each open a recordset of confinement
 * results, report progress for every row and close it. Columns line up through fixed-width fields
 * in Courier New.
 */
#include "workspace/ClinicalSummaryDocument.h"

#include "his/ConfinementResultsComponent.h"
#include "his/PatientSearchComponent.h"
#include "platform/ado/Connection.h"
#include "platform/ado/ProcedureCall.h"
#include "platform/base/Dates.h"
#include "platform/controls/RichTextBox.h"
#include "workspace/ClinicalText.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Colours are 0x00BBGGRR, so the high byte here is blue; read as RGB it would be red.
constexpr std::int32_t Blue = 0xFF0000;
constexpr std::int32_t Black = 0;
const QString LineBreak = u"\r\n"_s;
const QString Arial = u"Arial"_s;
const QString Courier = u"Courier New"_s;

QString blanks(int count)
{
    return QString(count, u' ');
}

// Mode 1 trims, then cuts or pads to the exact width: "500 mg" in a width of 20 gets 14 blanks
// after it, and a 40-character name in a width of 30 loses its last 10.
QString field(const QString &text, std::int16_t width)
{
    return modMain::AlignText(text, width, 1);
}

// A list cell holding a date as "mm/dd/yyyy"; anything else unchanged.
QString listDate(const QString &cell)
{
    // A cell that does not parse, such as an empty discharge date, is returned as it stands, so
    // the line is still written.
    const QDate date = base::dates::parse(cell.trimmed());
    return date.isValid() ? base::dates::shortDate(date) : cell;
}

QString text(const ado::Recordset &rows, const QString &column)
{
    return rows.Fields(column).Value().toText();
}

// What the two blocks read from the stay's record, for an admission or a registration.
struct PatientItems
{
    QString lastName, firstName, middleName, age, sex, civilStatus, birthDate, admissionNumber,
        hospitalNumber, room, attending, admitting, admittingDiagnosis, chiefComplaints, finalDiagnosis;
};

} // namespace

// The box, the components and the connection are kept as references and must outlive this object.
// The progress function must hold a callable, since calling an empty std::function throws.
ClinicalSummaryDocument::ClinicalSummaryDocument(controls::RichTextBox &box, Progress progress,
                                                 his::PatientSearchComponent &patients,
                                                 his::ConfinementResultsComponent &results,
                                                 ado::Connection &connection)
    : m_box(box), m_progress(std::move(progress)), m_patients(patients), m_results(results),
      m_connection(connection)
{
}

bool ClinicalSummaryDocument::isRegistration(const QString &admissionNumber)
{
    // Trimming lets "12345B " count as a registration; "12345b" is taken as an admission, because
    // the comparison is case-sensitive.
    return admissionNumber.trimmed().endsWith(u'B');
}

int ClinicalSummaryDocument::centringBlanks(const QString &text, int centre)
{
    // nearbyint rounds a half to the even neighbour in the default rounding mode.
    const double blanks = std::nearbyint(centre - static_cast<double>(text.trimmed().size()) / 2.0);
    // With a centre of 40, a 20-character text gets 30 blanks and a 15-character one gets 32 (32.5
    // goes to the even neighbour). Past 80 characters the result would turn negative, so it is
    // held at 0.
    return std::max(0, static_cast<int>(blanks));
}

void ClinicalSummaryDocument::write(const Stay &stay, const Header &header)
{
    m_box.setText(QString());
    writeHeader(header);
    const QString admissionNumber = stay.admissionNumber;
    // A stay whose record does not load has no personal data and no admission block.
    writePatient(stay, header);
    writeMedications(admissionNumber, header);
    writeExaminations(admissionNumber, u"2"_s, u"Xray Examinations :"_s);
    // This spacer is written even when the section before it had no rows and so no heading.
    append(LineBreak, 14, Arial, Blue, true);
    writeExaminations(admissionNumber, u"3"_s, u"Ultrasound Examinations :"_s);
    append(LineBreak, 14, Arial, Blue, true);
    writeExaminations(admissionNumber, u"4"_s, u"CT-Scan Examinations :"_s);
}

void ClinicalSummaryDocument::append(const QString &text, std::int16_t size, const QString &font,
                                     std::int32_t color, bool bold)
{
    modMain::AppendClinicalText(m_box, text, size, font, color, bold);
}

void ClinicalSummaryDocument::writeHeader(const Header &header)
{
    const QString title = u"Clinical Summary"_s;
    append(LineBreak, 14, Arial, Blue, false);
    append(blanks(centringBlanks(header.company, 40)) + header.company.trimmed() + LineBreak, 10, Courier,
           Black, false);
    append(blanks(centringBlanks(header.address1, 40)) + header.address1.trimmed() + LineBreak, 10, Courier,
           Black, false);
    // The title is larger and in another font than the two lines above, and it has its own centre:
    // 70 minus half of its 16 characters gives 62 blanks.
    append(blanks(centringBlanks(title, 70)) + title + LineBreak, 14, u"Monotype Corsiva"_s, Blue, false);
    append(LineBreak, 14, Arial, Blue, false);
}

void ClinicalSummaryDocument::writePatient(const Stay &stay, const Header &header)
{
    PatientItems p;
    // The number decides which record is opened. Each branch must open its record successfully
    // before reading from it, and a failure returns before anything of this block is written, the
    // stay's dates included.
    if (isRegistration(stay.admissionNumber)) {
        his::OutPatientRegistration &r = m_patients.PatientClass().clsOutPatient();
        if (!r.OpenOutPatient(stay.admissionNumber, header.hospNum))
            return;
        // The values fill PatientItems by position in its declaration order. All members are
        // QString, so a swapped or inserted item still compiles and shows up under the wrong
        // caption; keep both lists and the struct in step. A registration has a fixed room text
        // and leaves the admitting doctor and admitting diagnosis empty.
        p = {r.Patient().LastName(),
             r.Patient().FirstName(),
             r.Patient().MiddleName(),
             r.Patient().Age(),
             r.Patient().Sex(),
             r.Patient().CivilStatus().Description(),
             r.Patient().BirthDate(),
             r.IDNumber(),
             r.HospitalNumber(),
             u"ER/OPD"_s,
             r.Doctor1().CompleteName(),
             QString(),
             QString(),
             r.OPDHistory().chiefcomplaint(),
             r.OPDHistory().Diagnosis1().Description()};
    } else {
        if (!m_patients.ValidateAdmission(stay.admissionNumber))
            return;
        const his::AdmissionRecord &a = m_patients.Admission();
        p = {a.Patient().LastName(),
             a.Patient().FirstName(),
             a.Patient().MiddleName(),
             a.Age(),
             a.Patient().Sex(),
             a.Patient().CivilStatus().Description(),
             a.Patient().BirthDate(),
             a.IDNumber(),
             a.HospitalNumber(),
             a.Room(),
             a.AttendingDoctor1().CompleteName(),
             a.AdmittingDoctor().CompleteName(),
             a.history().admittingdiagnosis(),
             a.history().chiefcomplaint(),
             a.history().FinalDiagnosis()};
    }
    const QString sexWord = p.sex == u"M"_s ? u"Male"_s : u"Female"_s;

    const struct
    {
        QString caption1, value1, caption2, value2, caption3, value3;
    } lines[] = {
        {u"Lastname   :"_s, p.lastName, u"Age         :"_s, p.age, u"Admission Number :"_s,
         p.admissionNumber},
        {u"Firstname  :"_s, p.firstName, u"Sex         :"_s, sexWord, u"Hospital Number  :"_s,
         p.hospitalNumber},
        {u"Middlename :"_s, p.middleName, u"Civil Status:"_s, p.civilStatus, u"Room/Ward Number :"_s, p.room},
    };
    for (const auto &line : lines) {
        append(line.caption1, 10, Courier, Blue, false);
        // The first two values are cut or padded to 15 and 10 characters so that the captions
        // after them start in the same column on all three lines. The third value ends the line
        // and is written in full.
        append(u' ' + field(line.value1, 15), 10, Courier, Black, false);
        append(u' ' + line.caption2, 10, Courier, Blue, false);
        append(u' ' + field(line.value2, 10), 10, Courier, Black, false);
        append(u' ' + line.caption3, 10, Courier, Blue, false);
        append(u' ' + line.value3 + LineBreak, 10, Courier, Black, false);
    }
    append(u"Birthdate  :"_s, 10, Courier, Blue, false);
    // Only trailing blanks are removed here; leading ones stay.
    QString birthDate = p.birthDate;
    while (birthDate.endsWith(u' '))
        birthDate.chop(1);
    append(u' ' + birthDate + LineBreak, 10, Courier, Black, false);

    append(QString(57, u'_') + LineBreak, 14, Arial, Black, false);
    append(LineBreak, 14, Arial, Blue, false);

    const std::pair<QString, QString> admission[] = {
        {u"Date Admitted        :"_s, listDate(stay.admitted)},
        {u"Date Discharged      :"_s, listDate(stay.discharged)},
        {u"Attending Physician  :"_s, p.attending},
        {u"Admitting Doctor     :"_s, p.admitting},
        {u"Admitting Diagnosis  :"_s, p.admittingDiagnosis},
        {u"Chief Complaints     :"_s, p.chiefComplaints},
        {u"Final Diagnosis      :"_s, p.finalDiagnosis},
    };
    // An empty value still gets its caption, so these seven lines appear for both kinds of stay.
    for (const auto &[caption, value] : admission) {
        append(caption, 10, Courier, Blue, true);
        append(blanks(5) + value + LineBreak, 8, Arial, Black, false);
    }
    append(LineBreak, 14, Arial, Blue, true);
}

void ClinicalSummaryDocument::writeMedications(const QString &admissionNumber, const Header &header)
{
    ado::Recordset rows =
        m_results.GetConfinementResults(m_connection.ConnectionString(), admissionNumber, u"1"_s);
    m_connection.ExecuteProcedure(
        ado::ProcedureCall(u"STATION..Nurse_GetPostedMedicines"_s).set(u"IdNum"_s, header.idNum));
    // Without rows, neither the section title nor the column titles are written.
    if (rows.RecordCount() > 0) {
        append(u"Medications :"_s + LineBreak, 10, Arial, Blue, true);
        // Each title's width is the value's width plus the gap after it in the rows below: 10+3,
        // 30+5, 20+5 and 3+2. Change a width in both places.
        append(blanks(7) + field(u"Rx Date"_s, 13) + field(u"Brand Name"_s, 35) + field(u"Dosage"_s, 25) +
                   field(u"Qty"_s, 5) + LineBreak,
               8, Courier, Black, false);
    }
    for (; !rows.Eof(); rows.MoveNext()) {
        showProgress(rows);
        // A row without a transaction date is left out, but it has already counted towards the
        // progress, and the loop header still moves on to the next row.
        if (rows.Fields(u"Transdate"_s).Value().isNull())
            continue;
        append(field(text(rows, u"Transdate"_s), 10) + blanks(3) + field(text(rows, u"Drug Name"_s), 30) +
                   blanks(5) + field(text(rows, u"Dosage"_s), 20) + blanks(5) +
                   field(text(rows, u"Quantity"_s), 3) + blanks(2) + LineBreak,
               8, Courier, Black, false);
    }
    rows.Close();
    append(LineBreak, 14, Arial, Blue, true);
}

// The result type selects the kind of examination and the heading must agree with it: write pairs
// "2" with X-ray, "3" with ultrasound and "4" with CT scan, while writeMedications uses "1".
void ClinicalSummaryDocument::writeExaminations(const QString &admissionNumber, const QString &resultType,
                                                const QString &heading)
{
    ado::Recordset rows =
        m_results.GetConfinementResults(m_connection.ConnectionString(), admissionNumber, resultType);
    if (rows.RecordCount() > 0)
        append(heading + LineBreak, 10, Arial, Blue, true);
    for (; !rows.Eof(); rows.MoveNext()) {
        showProgress(rows);
        append(blanks(10) + text(rows, u"Examination"_s) + u' ' + text(rows, u"Exam. Date"_s) + LineBreak, 8,
               Arial, Blue, false);
        append(text(rows, u"Interpretation"_s) + LineBreak, 8, Arial, Black, false);
        append(LineBreak, 8, Arial, Black, false);
    }
    rows.Close();
}

void ClinicalSummaryDocument::showProgress(const ado::Recordset &rows)
{
    // Called only from inside the row loops, where there is a current row. Position 1 of 4 gives
    // 25 and the last row gives 100; the percentage starts again with each section.
    m_progress(100.0F * static_cast<float>(rows.AbsolutePosition()) / static_cast<float>(rows.RecordCount()));
}
