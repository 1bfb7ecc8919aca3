/*
 * Checks, on every engine, the formatted text ClinicalSummaryDocument puts into a rich text box
 * for one patient's stay. The fixture fills a database with patient H1, one admission and one
 * out-patient record, and write() runs the document on it while collecting the progress values.
 * Helpers build the expected runs block by block, and the two shown() overloads bring expectation
 * and box contents to one common form for comparison. The plain tests at the end check the
 * centring rule and the test for a registration number without a database.
 */
#include "workspace/ClinicalSummaryDocument.h"

#include "fixture/HospitalDatabase.h"
#include "support/EngineTest.h"

#include "his/ConfinementResultsComponent.h"
#include "his/PatientSearchComponent.h"
#include "platform/ado/Connection.h"
#include "platform/controls/RichTextBox.h"

#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Colours are packed with red in the lowest byte and blue in the third, as shown() packs them from
// the box, so 0xFF0000 is blue and not red.
constexpr std::int32_t Blue = 0xFF0000;
constexpr std::int32_t Black = 0;

struct TextRun
{
    QString text;
    QString font;
    int size;
    std::int32_t color;
    bool bold;

    // Leaves the text out, since shown() uses it to decide whether two neighbouring pieces may be
    // joined.
    bool sameFormat(const TextRun &other) const
    {
        return font == other.font && size == other.size && color == other.color && bold == other.bold;
    }
    bool operator==(const TextRun &other) const { return text == other.text && sameFormat(other); }
};

void PrintTo(const TextRun &run, std::ostream *out)
{
    *out << '"' << run.text.toStdString() << "\" " << run.font.toStdString() << ' ' << run.size << ' '
         << (run.color == Blue    ? "blue"
             : run.color == Black ? "black"
                                  : "other")
         << (run.bold ? " bold" : "");
}

// Runs as they show: each line's text in its formats (neighbours of one format joined), and a
// bare "\n" for each line break.
QList<TextRun> shown(const QList<TextRun> &runs)
{
    QList<TextRun> pieces;
    for (const TextRun &run : runs) {
        // Splitting "a\r\nb" gives "a" and "b", and so the pieces "a", "\n", "b". A lone "\r\n"
        // gives two empty parts, and so just one "\n".
        const QStringList lines = run.text.split(u"\r\n"_s);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // The marker carries no font, size or colour. The format given to an expected run that
            // holds nothing but "\r\n" is therefore not compared.
            if (i > 0)
                pieces.append({u"\n"_s, {}, 0, 0, false});
            // A text ending in "\r\n" leaves an empty last part, which shows nothing; its break
            // was already added above.
            if (lines.at(i).isEmpty())
                continue;
            TextRun piece = run;
            piece.text = lines.at(i);
            // Joining makes the comparison independent of how the text was cut into runs. The test
            // for "\n" keeps the text of a new line from being added to the break marker.
            if (!pieces.isEmpty() && pieces.constLast().text != u"\n"_s &&
                pieces.constLast().sameFormat(piece))
                pieces.last().text += piece.text;
            else
                pieces.append(piece);
        }
    }
    return pieces;
}

// Reads the same kind of pieces back from the box's document, where a line is a text block and a
// stretch of one format is a fragment.
QList<TextRun> shown(const controls::RichTextBox &box)
{
    QList<TextRun> pieces;
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next()) {
        // A break goes before every block but the first, so text ending in a line break, which
        // leaves an empty last block, gives the same pieces as the expected runs do.
        if (block != box.document()->begin())
            pieces.append({u"\n"_s, {}, 0, 0, false});
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            const QColor color = format.foreground().color();
            // Reduces Qt's format to the four properties compared: the first font family (empty if
            // none is set), the size rounded to whole points, the packed colour, and bold from the
            // weight. Pure blue becomes 255 << 16, which equals Blue.
            TextRun piece{it.fragment().text(), format.fontFamilies().toStringList().value(0),
                          qRound(format.fontPointSize()),
                          color.red() | (color.green() << 8) | (color.blue() << 16),
                          format.fontWeight() >= QFont::Bold};
            // Fragments that differ in a property not compared here are joined as well, so such a
            // difference does not fail a test.
            if (!pieces.isEmpty() && pieces.constLast().text != u"\n"_s &&
                pieces.constLast().sameFormat(piece))
                pieces.last().text += piece.text;
            else
                pieces.append(piece);
        }
    }
    return pieces;
}

QString blanks(int n)
{
    return QString(n, u' ');
}

// A medication line: fields of 10, 30, 20 and 3 characters, 3, 5, 5 and 2 blanks between and after.
QString medicationLine(const QString &date, const QString &drug, const QString &dosage,
                       const QString &quantity)
{
    // leftJustified() pads but does not cut: a drug name over 30 characters would push the later
    // fields to the right. With values that fit, the line has 78 characters before its line break.
    return date.leftJustified(10) + blanks(3) + drug.leftJustified(30) + blanks(5) +
           dosage.leftJustified(20) + blanks(5) + quantity.leftJustified(3) + blanks(2) + u"\r\n"_s;
}

class ClinicalSummaryDocumentTest : public testing::TestWithParam<ado::ConnectionString::Engine>
{
protected:
    void SetUp() override
    {
        m_db = std::make_unique<fixture::HospitalDatabase>(GetParam());
        fixture::HospitalDatabase &d = *m_db;
        d.addPatient({.hospNum = u"H1"_s,
                      .lastName = u"Dela Cruz"_s,
                      .firstName = u"Maria"_s,
                      .middleName = u"Santos"_s,
                      .sex = u"F"_s,
                      .birthDate = u"1961-03-14"_s});
        d.setPersonalData({.hospNum = u"H1"_s, .civilStatus = u"Married"_s});
        // D1 has a middle name and D2 has none, which covers both forms of a doctor's name: "Ramon
        // A. Santiago" and "Liza Ocampo".
        d.addDoctor({u"D1"_s, u"Santiago"_s, u"Ramon"_s, u"Abad"_s});
        d.addDoctor({u"D2"_s, u"Ocampo"_s, u"Liza"_s});
        d.addAdmission({.idNum = u"300101"_s,
                        .hospNum = u"H1"_s,
                        .admDate = u"2025-01-04 14:20:00"_s,
                        .dischargeDate = u"2025-01-09 10:00:00"_s,
                        .roomId = u"W3-12"_s,
                        .age = u"63"_s});
        // By the expected admission block, D1 is the attending and D2 the admitting doctor,
        // followed by the admitting diagnosis, the chief complaint and the final diagnosis.
        d.setAdmissionHistory(u"300101"_s, u"D1"_s, u"D2"_s, u"Peritonitis"_s, u"Abdominal pain"_s,
                              u"Peritonitis, resolved"_s);
        d.addOutPatient({.idNum = u"500051B"_s, .hospNum = u"H1"_s, .age = u"63"_s});
        // The out-patient test expects D2 as attending physician, "Review" as chief complaint and
        // the last text as final diagnosis. The code "N18.5" is expected nowhere.
        d.setOutPatientHistory(u"500051B"_s, u"D2"_s, u"Review"_s, u"N18.5"_s, u"Chronic kidney disease"_s);

        QString server;
        m_patients->InitConnection(m_db->connectionString(), server);
    }
    void TearDown() override
    {
        // The components' own connections close before the database goes.
        m_patients.reset();
        m_results.reset();
        m_db.reset();
    }

    fixture::HospitalDatabase &db() { return *m_db; }

    // Builds a new document on the same box at each call, for patient H1 with a fixed address.
    // Progress values are appended to m_progress, so they add up over several calls in one test.
    void write(const ClinicalSummaryDocument::Stay &stay, const QString &company = u"Test Hospital"_s)
    {
        ClinicalSummaryDocument document(
            m_box, [this](float value) { m_progress << value; }, *m_patients, *m_results,
            *m_db->connection());
        document.write(stay, {u"H1"_s, stay.admissionNumber, company, u"1 Test Street"_s});
    }

    // The blanks follow the centring rule tested below. "Test Hospital" and the address have 13
    // characters each: (80 - 13) / 2 = 33.5, rounded to the even 34. "Clinical Summary" has 16
    // characters around column 70: (140 - 16) / 2 = 62.
    static QList<TextRun> header()
    {
        return {{u"\r\n"_s, u"Arial"_s, 14, Blue, false},
                {blanks(34) + u"Test Hospital\r\n"_s, u"Courier New"_s, 10, Black, false},
                {blanks(34) + u"1 Test Street\r\n"_s, u"Courier New"_s, 10, Black, false},
                {blanks(62) + u"Clinical Summary\r\n"_s, u"Monotype Corsiva"_s, 14, Blue, false},
                {u"\r\n"_s, u"Arial"_s, 14, Blue, false}};
    }

    // Values in the first column are padded to 15 characters and those in the second to 10, each
    // after one blank, so the captions line up. A change to H1's data in SetUp() has to be
    // repeated here.
    static QList<TextRun> personal(const QString &room, const QString &idNum)
    {
        const QString c = u"Courier New"_s;
        QList<TextRun> runs{{u"Lastname   :"_s, c, 10, Blue, false},
                            {u" Dela Cruz      "_s, c, 10, Black, false},
                            {u" Age         :"_s, c, 10, Blue, false},
                            {u" 63        "_s, c, 10, Black, false},
                            {u" Admission Number :"_s, c, 10, Blue, false},
                            {u' ' + idNum + u"\r\n"_s, c, 10, Black, false},
                            {u"Firstname  :"_s, c, 10, Blue, false},
                            {u" Maria          "_s, c, 10, Black, false},
                            {u" Sex         :"_s, c, 10, Blue, false},
                            {u" Female    "_s, c, 10, Black, false},
                            {u" Hospital Number  :"_s, c, 10, Blue, false},
                            {u" H1\r\n"_s, c, 10, Black, false},
                            {u"Middlename :"_s, c, 10, Blue, false},
                            {u" Santos         "_s, c, 10, Black, false},
                            {u" Civil Status:"_s, c, 10, Blue, false},
                            {u" Married   "_s, c, 10, Black, false},
                            {u" Room/Ward Number :"_s, c, 10, Blue, false},
                            {u' ' + room + u"\r\n"_s, c, 10, Black, false},
                            {u"Birthdate  :"_s, c, 10, Blue, false},
                            {u" 03/14/1961\r\n"_s, c, 10, Black, false},
                            {QString(57, u'_') + u"\r\n"_s, u"Arial"_s, 14, Black, false},
                            {u"\r\n"_s, u"Arial"_s, 14, Blue, false}};
        return runs;
    }

    // Takes exactly seven values in the order of the captions. An empty value still gives its
    // caption, five blanks and a line break.
    static QList<TextRun> admissionBlock(const QStringList &values)
    {
        const QString captions[] = {u"Date Admitted        :"_s, u"Date Discharged      :"_s,
                                    u"Attending Physician  :"_s, u"Admitting Doctor     :"_s,
                                    u"Admitting Diagnosis  :"_s, u"Chief Complaints     :"_s,
                                    u"Final Diagnosis      :"_s};
        QList<TextRun> runs;
        for (int i = 0; i < 7; ++i) {
            runs.append({captions[i], u"Courier New"_s, 10, Blue, true});
            runs.append({blanks(5) + values.at(i) + u"\r\n"_s, u"Arial"_s, 8, Black, false});
        }
        runs.append({u"\r\n"_s, u"Arial"_s, 14, Blue, true});
        return runs;
    }

    // The blank line written after the medications, the X-rays and the ultrasounds, whether or not
    // they have rows. None follows the CT scans, so a document has three.
    static TextRun sectionEnd() { return {u"\r\n"_s, u"Arial"_s, 14, Blue, true}; }

    static QList<TextRun> examination(const QString &exam, const QString &date, const QString &interpretation)
    {
        return {{blanks(10) + exam + u' ' + date + u"\r\n"_s, u"Arial"_s, 8, Blue, false},
                {interpretation + u"\r\n"_s, u"Arial"_s, 8, Black, false},
                {u"\r\n"_s, u"Arial"_s, 8, Black, false}};
    }

    // TearDown() has to reset the two components before this, as they hold connections to the
    // database.
    std::unique_ptr<fixture::HospitalDatabase> m_db;
    controls::RichTextBox m_box;
    std::unique_ptr<his::PatientSearchComponent> m_patients = std::make_unique<his::PatientSearchComponent>();
    std::unique_ptr<his::ConfinementResultsComponent> m_results =
        std::make_unique<his::ConfinementResultsComponent>();
    QList<float> m_progress;
};

TEST_P(ClinicalSummaryDocumentTest, WritesEveryRunOfAnAdmissionInOrder)
{
    db().addMedication({.idNum = u"300101"_s,
                        .transdate = u"2025-01-04"_s,
                        .drugName = u"Cefazolin 1 g vial"_s,
                        .dosage = u"1 g once a day"_s,
                        .quantity = 7});
    // A medication without a date gets no line in the expected text, yet it counts as one of the
    // three progress steps.
    db().addMedication({.idNum = u"300101"_s, .transdate = std::nullopt, .drugName = u"Heparin"_s});
    db().addMedication({.idNum = u"300101"_s,
                        .transdate = u"2025-01-05"_s,
                        .drugName = u"Epoetin"_s,
                        .dosage = u"4000 IU weekly"_s,
                        .quantity = std::nullopt});
    // The three examination results carry a hospital number other than H1 and are still expected,
    // so finding them must not depend on that number.
    db().addXrayResult({.transNo = u"X1"_s,
                        .idNum = u"300101"_s,
                        .hospNum = u"1000002"_s,
                        .examName = u"Chest PA"_s,
                        .transDate = u"2025-01-04 16:00:00"_s,
                        .interpretation = u"No infiltrates."_s});
    // The first argument picks the kind of examination: "2" is expected under the ultrasounds and
    // "3" under the CT scans.
    db().addImagingResult(u"2"_s, {.transNo = u"U1"_s,
                                   .idNum = u"300101"_s,
                                   .hospNum = u"1000002"_s,
                                   .examName = u"Abdomen ultrasound"_s,
                                   .transDate = u"2025-01-05 09:30:00"_s,
                                   .interpretation = u"Small kidneys."_s});
    db().addImagingResult(u"3"_s, {.transNo = u"C1"_s,
                                   .idNum = u"300101"_s,
                                   .hospNum = u"1000002"_s,
                                   .examName = u"CT abdomen"_s,
                                   .transDate = u"2025-01-06 14:00:00"_s,
                                   .interpretation = u"No abscess."_s});

    // The stay is passed with times of day, while the expected block shows the dates alone.
    write({u"300101"_s, u"01/04/2025 14:20"_s, u"01/09/2025 10:00"_s});

    const QString c = u"Courier New"_s;
    QList<TextRun> expected =
        header() + personal(u"W3-12"_s, u"300101"_s) +
        admissionBlock({u"01/04/2025"_s, u"01/09/2025"_s, u"Ramon A. Santiago"_s, u"Liza Ocampo"_s,
                        u"Peritonitis"_s, u"Abdominal pain"_s, u"Peritonitis, resolved"_s});
    expected += {u"Medications :\r\n"_s, u"Arial"_s, 10, Blue, true};
    expected +=
        {blanks(7) + u"Rx Date      Brand Name                         Dosage                   Qty  \r\n"_s,
         c, 8, Black, false};
    expected += {medicationLine(u"01/04/2025"_s, u"Cefazolin 1 g vial"_s, u"1 g once a day"_s, u"7"_s), c, 8,
                 Black, false};
    // The quantity that is not known shows as blanks.
    expected +=
        {medicationLine(u"01/05/2025"_s, u"Epoetin"_s, u"4000 IU weekly"_s, QString()), c, 8, Black, false};
    expected += sectionEnd();
    expected += {u"Xray Examinations :\r\n"_s, u"Arial"_s, 10, Blue, true};
    expected += examination(u"Chest PA"_s, u"01/04/2025"_s, u"No infiltrates."_s);
    expected += sectionEnd();
    expected += {u"Ultrasound Examinations :\r\n"_s, u"Arial"_s, 10, Blue, true};
    expected += examination(u"Abdomen ultrasound"_s, u"01/05/2025"_s, u"Small kidneys."_s);
    expected += sectionEnd();
    expected += {u"CT-Scan Examinations :\r\n"_s, u"Arial"_s, 10, Blue, true};
    expected += examination(u"CT abdomen"_s, u"01/06/2025"_s, u"No abscess."_s);

    QString text;
    for (const TextRun &run : expected)
        text += run.text;
    // Compares the raw text, line breaks included, with the runs simply strung together. The next
    // check adds the formats, which plain text cannot show.
    EXPECT_EQ(m_box.Text(), text);
    EXPECT_EQ(shown(m_box), shown(expected));
    // Medications (the one without a date too), then each examination section from its own start.
    const QList<float> progress{100.0F / 3, 200.0F / 3, 100.0F, 100.0F, 100.0F, 100.0F};
    // Must be fatal: the loop below reads m_progress by index up to the expected size.
    ASSERT_EQ(m_progress.size(), progress.size());
    for (qsizetype i = 0; i < progress.size(); ++i)
        EXPECT_FLOAT_EQ(m_progress.at(i), progress.at(i)) << i;
}

TEST_P(ClinicalSummaryDocumentTest, ARegistrationEndingInBShowsTheOutPatientRecord)
{
    db().addMedication({.idNum = u"500051B"_s,
                        .transdate = u"2024-12-02"_s,
                        .drugName = u"Calcium"_s,
                        .dosage = u"500 mg"_s,
                        .quantity = 90});

    // The number is passed with trailing blanks but expected without them, both for the lookup and
    // in the "Admission Number" field.
    write({u"500051B  "_s, u"01/06/2025 08:00"_s, QString()});

    // An out-patient record shows "ER/OPD" as its room and leaves discharge date, admitting doctor
    // and admitting diagnosis empty, though their captions remain.
    QList<TextRun> expected = header() + personal(u"ER/OPD"_s, u"500051B"_s) +
                              admissionBlock({u"01/06/2025"_s, QString(), u"Liza Ocampo"_s, QString(),
                                              QString(), u"Review"_s, u"Chronic kidney disease"_s});
    const QString c = u"Courier New"_s;
    expected += {u"Medications :\r\n"_s, u"Arial"_s, 10, Blue, true};
    expected +=
        {blanks(7) + u"Rx Date      Brand Name                         Dosage                   Qty  \r\n"_s,
         c, 8, Black, false};
    expected += {medicationLine(u"12/02/2024"_s, u"Calcium"_s, u"500 mg"_s, u"90"_s), c, 8, Black, false};
    // Medications only: the three separators and nothing for the CT scans.
    expected += sectionEnd();
    expected += sectionEnd();
    expected += sectionEnd();
    EXPECT_EQ(shown(m_box), shown(expected));
    // The single medication goes straight to 100, and sections without results report no progress.
    EXPECT_EQ(m_progress, QList<float>{100.0F});
}

TEST_P(ClinicalSummaryDocumentTest, AStayWhoseRecordDoesNotLoadHasOnlyItsHeaderAndSections)
{
    // A lower-case b is an admission number, and there is no such admission.
    write({u"500051b"_s, u"01/06/2025 08:00"_s, QString()});
    // Without a record, the personal data, the admission block and the section titles are missing
    // as well; what remains is the header and the three separators.
    QList<TextRun> expected = header();
    expected += sectionEnd();
    expected += sectionEnd();
    expected += sectionEnd();
    EXPECT_EQ(shown(m_box), shown(expected));
    EXPECT_TRUE(m_progress.isEmpty());
}

TEST_P(ClinicalSummaryDocumentTest, SexShowsMaleOnlyForAnUpperCaseM)
{
    // The words are padded to the 10 characters of their column. Any value but "M" is expected as
    // "Female", including a lower-case "m" and an empty one.
    const std::pair<QString, QString> cases[] = {{u"M"_s, u"Male      "_s},
                                                 {u"F"_s, u"Female    "_s},
                                                 {u"m"_s, u"Female    "_s},
                                                 {u""_s, u"Female    "_s}};
    for (const auto &[sex, word] : cases) {
        SCOPED_TRACE(sex.toStdString());
        db().connection()->Execute(u"UPDATE PATIENT_DATA.tbMaster SET Sex = ? WHERE HospNum = ?"_s,
                                   {sex, u"H1"_s});
        write({u"300101"_s, u"01/04/2025 14:20"_s, QString()});
        // The text searched for runs from the caption to the next one, so it pins the padding too,
        // and the ": " before the word keeps "Male" and "Female" apart.
        EXPECT_TRUE(m_box.Text().contains(u"Sex         : "_s + word + u" Hospital"_s))
            << m_box.Text().toStdString();
    }
}

TEST_P(ClinicalSummaryDocumentTest, ANameLongerThanTheLineGetsNoLeadingBlanks)
{
    // One character more than the 80 columns of a line centred on 40, where half the rest would be
    // negative.
    const QString company = QString(81, u'N');
    write({u"300101"_s, u"01/04/2025 14:20"_s, QString()}, company);
    EXPECT_TRUE(m_box.Text().startsWith(u"\r\n"_s + company + u"\r\n"_s))
        << m_box.Text().left(100).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, ClinicalSummaryDocumentTest, testsupport::allEngines(),
                         testsupport::engineName);

// One row of the centring table: a text's length without outer blanks, the column to centre it on,
// and the leading blanks expected.
struct CentringCase
{
    int length;
    int centre;
    int blanks;
};

TEST(ClinicalSummaryCentringTest, BlanksAreHalfTheRestRoundedToEven)
{
    // The result is (2 * centre - length) / 2 with halves going to the even number, and not below
    // 0. Length 25 gives 27.5 and so 28, 27 gives 26.5 and so 26, 79 gives 0.5 and so 0, 77 gives
    // 1.5 and so 2.
    const CentringCase cases[] = {{20, 40, 30}, {25, 40, 28}, {27, 40, 26}, {16, 70, 62}, {0, 40, 40},
                                  {80, 40, 0},  {81, 40, 0},  {200, 40, 0}, {79, 40, 0},  {77, 40, 2}};
    for (const CentringCase &c : cases) {
        SCOPED_TRACE(c.length);
        // The blanks put around the text must not count. With length 20 they would make it 23 and
        // the result 28 instead of 30.
        EXPECT_EQ(ClinicalSummaryDocument::centringBlanks(u"  "_s + QString(c.length, u'x') + u' ', c.centre),
                  c.blanks);
    }
}

TEST(ClinicalSummaryKindTest, OnlyAnUpperCaseBMakesARegistration)
{
    // The B has to be upper case and the last character once outer blanks are removed, so "B300"
    // and an empty number are not registrations.
    const std::pair<QString, bool> cases[] = {
        {u"500051B"_s, true}, {u"500051B   "_s, true}, {u" 500051B"_s, true}, {u"500051b"_s, false},
        {u"300101"_s, false}, {u"B300"_s, false},      {u""_s, false}};
    for (const auto &[number, registration] : cases)
        EXPECT_EQ(ClinicalSummaryDocument::isRegistration(number), registration) << number.toStdString();
}

} // namespace
