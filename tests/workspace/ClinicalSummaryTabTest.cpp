// The services window's Clinical Summary tab: the load-once loader with the personal data and
// the confinement list, View, Refresh and Exit, and the personal data of another patient's
// record left blank, on both engines.
#include "support/WindowTest.h"

#include "platform/controls/FlexGrid.h"
#include "platform/controls/RichTextBox.h"
#include "program/modGlobals.h"
#include "workspace/frmFinal.h"

#include <QProgressBar>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using namespace modGlobals;

// The order matters as much as the indices: personalData() returns its texts in it, so that
// position 0 is the address (label 9), position 5 the spouse (label 16) and position 6 the father
// (label 17). Labels 0 to 8 and 10 hold fixed captions and are left out.
const QList<int> valueLabels{9, 12, 13, 14, 15, 16, 17, 18};

// These flags are globals, so they outlive a single pick. Raising them stands for a new pick; the
// tab's loader lowers gLoadClinical again once it has run.
void raiseLoadFlags()
{
    gLoadUltrasound = gLoadCT = gLoadLab = gLoadXray = gLoadSpare = gLoadRequests = gLoadClinical =
        gLoadNuclear = true;
}

// Takes in column 0 and the header row as well, so a whole row can be compared with one five-item
// list and a shifted column shows at once.
QStringList rowTexts(const controls::FlexGrid &grid, int row)
{
    QStringList texts;
    for (int col = 0; col < grid.Cols(); ++col)
        texts << grid.TextMatrix(row, col);
    return texts;
}

// Reads the labels in the order of valueLabels, which the expected lists below must follow.
QStringList personalData(const frmFinal &w)
{
    QStringList texts;
    for (const int label : valueLabels)
        texts << w.lblClinHEad->Item(label)->text();
    return texts;
}

// Runs against each engine with three patients: H001 with an admission and two out-patient visits,
// H002 with an admission and a later visit, and H003 with no stay at all.
class ClinicalSummaryTabTest : public testsupport::WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The stray blanks around street and town are there on purpose: the address must come out
        // trimmed and joined as "12 Rizal St, Lipa", while the birth place below keeps its blanks
        // as " Lipa City ".
        db().addPatient({.hospNum = u"H001"_s,
                         .lastName = u"DELA CRUZ"_s,
                         .firstName = u"Maria"_s,
                         .houseStreet = u" 12 Rizal St"_s,
                         .town = u"Lipa "_s});
        db().setPersonalData({.hospNum = u"H001"_s,
                              .civilStatus = u"Married"_s,
                              .birthPlace = u" Lipa City "_s,
                              .nationality = u"Filipino"_s,
                              .religion = u"Roman Catholic"_s,
                              .spouse = u"Jose Dela Cruz"_s,
                              .father = u"Pedro Santos"_s,
                              .mother = u"Rosa Santos"_s});
        db().addAdmission({.idNum = u"3001"_s,
                           .hospNum = u"H001"_s,
                           .admDate = u"2025-01-04 14:20:00"_s,
                           .dischargeDate = u"2025-01-09 10:00:00"_s,
                           .roomId = u"W3-12"_s});
        db().addOutPatient({.idNum = u"5001B"_s,
                            .hospNum = u"H001"_s,
                            .admDate = u"2024-12-02 09:00:00"_s,
                            .dischargeDate = u"2024-12-02 11:30:00"_s});
        // Type "E" makes the list show "ER" as the room where the visit above shows "OPD". With no
        // discharge date, that cell must stay empty.
        db().addOutPatient({.idNum = u"7001B"_s,
                            .hospNum = u"H001"_s,
                            .patientType = u"E"_s,
                            .admDate = u"2024-08-14 21:10:00"_s});
        db().addPatient({.hospNum = u"H002"_s, .lastName = u"BAUTISTA"_s, .firstName = u"Ben"_s});
        db().setPersonalData(
            {.hospNum = u"H002"_s, .spouse = u"Lina Bautista"_s, .father = u"Ramon Bautista"_s});
        db().addAdmission({.idNum = u"3002"_s,
                           .hospNum = u"H002"_s,
                           .admDate = u"2025-02-01 08:00:00"_s,
                           .roomId = u"P2-04"_s});
        // Dated a month after admission 3002, so newest-first order has to mix admissions and
        // out-patient visits instead of listing one kind after the other.
        db().addOutPatient({.idNum = u"5002B"_s, .hospNum = u"H002"_s, .admDate = u"2025-03-01 08:00:00"_s});
        db().addPatient({.hospNum = u"H003"_s, .lastName = u"CRUZ"_s});
        // The spies are set before a window opens, so that the very first load is already among
        // the recorded calls.
        periods = &spyOn(u"PATIENT_DATA"_s, u"sp_GetConfinementPeriod"_s);
        results = &spyOn(u"STATION"_s, u"sp_GetConfinementResults"_s);
    }

    // As the patient list hands a patient over, then the Clinical Summary tab brought to the front.
    static frmFinal &openOnClinicalTab(const QString &idNum, const QString &hospNum)
    {
        // Must come before the switch to tab 2: with gLoadClinical down, bringing the tab to the
        // front fetches nothing.
        raiseLoadFlags();
        frmFinal &w = frmFinal::instance();
        w.setIdNum(idNum);
        w.txtHospNum->setText(hospNum);
        w.txtIDNum->setText(idNum);
        w.Show();
        // Leaving for tab 0 first makes the next line a real change of tab even when the Clinical
        // Summary tab is already in front, as on the second call within one test.
        w.tabSSTab1->setTab(0);
        w.tabSSTab1->setTab(2);
        return w;
    }

    // Row 0 is the header, so stays count from 1. The row has to be set before the click, because
    // View summarises the row that is current at that moment.
    static void view(frmFinal &w, int row)
    {
        w.mshflexClin->setRow(row);
        w.cmdClinical->Item(0)->click();
    }

    testsupport::ProcedureSpy *periods = nullptr;
    testsupport::ProcedureSpy *results = nullptr;
};

TEST_P(ClinicalSummaryTabTest, LaysTheTabOut)
{
    frmFinal &w = openOnClinicalTab(u"3001"_s, u"H001"_s);
    const QList<std::pair<int, QString>> captions{{0, u"PERSONAL INFORMATION"_s},
                                                  {1, u"ADDRESS :"_s},
                                                  {2, u"BIRTH PLACE :"_s},
                                                  {3, u"NATIONALITY :"_s},
                                                  {4, u"RELIGION :"_s},
                                                  {5, u"CIVIL STATUS :"_s},
                                                  {6, u"SPOUSE :"_s},
                                                  {7, u"FATHER :"_s},
                                                  {8, u"MOTHER :"_s},
                                                  {10, u"Clinical Summary"_s}};
    for (const auto &[index, caption] : captions)
        EXPECT_EQ(w.lblClinHEad->Item(index)->text(), caption) << index;
    // Index 11 does not exist in the control array; 9 and 12 to 18 are the value labels, which
    // have no caption to check above.
    EXPECT_EQ(w.lblClinHEad->indexes(),
              (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18}));
    EXPECT_EQ(w.cmdClinical->Item(0)->text(), u"&View"_s);
    EXPECT_EQ(w.cmdClinical->Item(1)->text(), u"Exit"_s);
    EXPECT_EQ(w.cmdClinical->Item(2)->text(), u"Refresh"_s);

    const controls::FlexGrid &list = *w.mshflexClin;
    // In a format string "|" parts the columns and "<" aligns them left. The blanks after the
    // titles are part of the text and turn up again in the header cells.
    EXPECT_EQ(list.FormatString(),
              u" |<Admision No. |<Admision Date/Time     |<Discharged Date/Time |<Room No."_s);
    EXPECT_EQ(rowTexts(list, 0), (QStringList{u" "_s, u"Admision No. "_s, u"Admision Date/Time     "_s,
                                              u"Discharged Date/Time "_s, u"Room No."_s}));
    QList<int> widths;
    for (int col = 0; col < list.Cols(); ++col)
        widths << list.ColWidth(col);
    // Column 0 carries no data and is narrowed to a width of 1.
    EXPECT_EQ(widths, (QList<int>{1, 2500, 4000, 4000, 1000}));
}

TEST_P(ClinicalSummaryTabTest, LoadsOncePerPickEveryStayNewestFirst)
{
    frmFinal &w = openOnClinicalTab(u"3001"_s, u"H001"_s);
    auto *bar = w.ProgressBarMeter->findChild<QProgressBar *>();
    QList<int> progress;
    // Connected only after the first load has finished, so the list receives the values of the
    // second load alone.
    QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) { progress << value; });

    // The second argument is the latest admission date to list. It is empty as long as no
    // admission has been summarised, and every stay is returned.
    ASSERT_EQ(periods->callTexts(), (QList<QStringList>{{u"H001"_s, QString()}}));
    const controls::FlexGrid &list = *w.mshflexClin;
    // The header and three stays.
    ASSERT_EQ(list.Rows(), 4);
    // Stored as 2025-01-04 14:20:00 and shown month first, without the seconds.
    EXPECT_EQ(rowTexts(list, 1),
              (QStringList{QString(), u"3001"_s, u"01/04/2025 14:20"_s, u"01/09/2025 10:00"_s, u"W3-12"_s}));
    EXPECT_EQ(rowTexts(list, 2),
              (QStringList{QString(), u"5001B"_s, u"12/02/2024 09:00"_s, u"12/02/2024 11:30"_s, u"OPD"_s}));
    EXPECT_EQ(rowTexts(list, 3),
              (QStringList{QString(), u"7001B"_s, u"08/14/2024 21:10"_s, QString(), u"ER"_s}));
    EXPECT_TRUE(list.isEnabled());
    EXPECT_TRUE(w.cmdClinical->Item(0)->isEnabled());
    EXPECT_EQ(w.ProgressBarMeter->Value(), 100.0F);
    // The lowered flag is what keeps the next visits to the tab from fetching again.
    EXPECT_FALSE(gLoadClinical);

    // Back and forth fetches nothing more; a new pick fetches again, with the rows counted anew.
    w.tabSSTab1->setTab(0);
    w.tabSSTab1->setTab(2);
    EXPECT_EQ(periods->calls().size(), 1);
    raiseLoadFlags();
    w.tabSSTab1->setTab(0);
    w.tabSSTab1->setTab(2);
    EXPECT_EQ(periods->calls().size(), 2);
    // The bar counts to 10000 for 100 percent: three stays give 1/3, 2/3 and 3/3 of it, rounded. A
    // row count carried over from the first load would give other values.
    EXPECT_EQ(progress, (QList<int>{3333, 6667, 10000}));
}

TEST_P(ClinicalSummaryTabTest, APatientHandedOverWithoutStaysGetsAnEmptyDisabledList)
{
    frmFinal &w = openOnClinicalTab(u"3001"_s, u"H001"_s);
    view(w, 1);
    // Without a summary in the box beforehand, the check for an emptied box at the end would prove
    // nothing.
    ASSERT_FALSE(w.rtbClinical->Text().isEmpty());

    // The patient handed over reloads the tab in front, whatever its flag.
    w.txtHospNum->setText(u"H003"_s);
    w.PatientPicked();
    const controls::FlexGrid &list = *w.mshflexClin;
    // An empty list keeps one blank row below the header. The grid and View are disabled with it,
    // so that blank row can't be summarised.
    EXPECT_EQ(list.Rows(), 2);
    EXPECT_EQ(rowTexts(list, 0).at(1), u"Admision No. "_s);
    EXPECT_EQ(rowTexts(list, 1), (QStringList{QString(), QString(), QString(), QString(), QString()}));
    EXPECT_FALSE(list.isEnabled());
    EXPECT_FALSE(w.cmdClinical->Item(0)->isEnabled());
    EXPECT_EQ(w.rtbClinical->Text(), QString());
}

TEST_P(ClinicalSummaryTabTest, ViewWritesTheSummaryOfTheSelectedStay)
{
    // Two results belong to visit 5001B and the ultrasound to admission 3001 of the same patient,
    // so the summary has to pick by stay and not by patient.
    db().addXrayResult(
        {.transNo = u"X1"_s, .idNum = u"5001B"_s, .hospNum = u"H001"_s, .examName = u"Chest PA"_s});
    db().addImagingResult(u"3"_s, {.transNo = u"C1"_s,
                                   .idNum = u"5001B"_s,
                                   .hospNum = u"H001"_s,
                                   .examName = u"CT abdomen"_s,
                                   .transDate = u"2024-12-02 10:00:00"_s,
                                   .interpretation = u"No abscess."_s});
    db().addImagingResult(
        u"2"_s,
        {.transNo = u"U1"_s, .idNum = u"3001"_s, .hospNum = u"H001"_s, .examName = u"Abdomen ultrasound"_s});
    setHospitalInfo(u"Test Hospital"_s, u"1 Test Street"_s);
    frmFinal &w = openOnClinicalTab(u"3001"_s, u"H001"_s);

    // Row 2 is 5001B although the window was opened on 3001: the summary follows the selected row,
    // not the admission handed over.
    view(w, 2);
    // One call for each kind of result, "1" to "4" in that order; the CT result above was stored
    // under "3".
    EXPECT_EQ(results->callTexts(),
              (QList<QStringList>{
                  {u"5001B"_s, u"1"_s}, {u"5001B"_s, u"2"_s}, {u"5001B"_s, u"3"_s}, {u"5001B"_s, u"4"_s}}));
    const QString text = w.rtbClinical->Text();
    EXPECT_TRUE(text.startsWith(u"\r\n"_s + QString(34, u' ') + u"Test Hospital\r\n"_s + QString(34, u' ') +
                                u"1 Test Street\r\n"_s))
        << qPrintable(text);
    EXPECT_TRUE(text.contains(u"Admission Number : 5001B\r\n"_s)) << qPrintable(text);
    // The summary writes "ER/OPD" for an out-patient visit, where the list has "OPD" for the same
    // stay.
    EXPECT_TRUE(text.contains(u"Room/Ward Number : ER/OPD\r\n"_s)) << qPrintable(text);
    EXPECT_TRUE(text.contains(u"Date Admitted        :     12/02/2024\r\n"_s)) << qPrintable(text);
    // Checking the end of the text also proves that the fourth kind, which has no results here,
    // adds no heading of its own.
    EXPECT_TRUE(text.endsWith(u"CT-Scan Examinations :\r\n"_s + QString(10, u' ') +
                              u"CT abdomen 12/02/2024\r\nNo abscess.\r\n\r\n"_s))
        << qPrintable(text);
    EXPECT_FALSE(text.contains(u"Abdomen ultrasound"_s)) << qPrintable(text);
    EXPECT_EQ(w.ProgressBarMeter->Value(), 100.0F);
}

TEST_P(ClinicalSummaryTabTest, RefreshRebuildsTheListAndEmptiesTheSummaryAndExitLeavesAllAsItIs)
{
    frmFinal &w = openOnClinicalTab(u"3001"_s, u"H001"_s);
    view(w, 1);
    const QString summary = w.rtbClinical->Text();
    ASSERT_TRUE(summary.contains(u"Admission Number : 3001\r\n"_s)) << qPrintable(summary);

    // Exit leaves the window loaded and the summary standing, and causes no fetch.
    w.cmdClinical->Item(1)->click();
    EXPECT_TRUE(w.isLoaded());
    EXPECT_EQ(w.rtbClinical->Text(), summary);
    EXPECT_EQ(periods->calls().size(), 1);

    // The admission just summarised is the picked patient's: its data, and the stays admitted
    // up to it.
    w.cmdClinical->Item(2)->click();
    // The limit includes its own date: 3001 was admitted at exactly 14:20 and still heads the list
    // below, so all three stays remain.
    EXPECT_EQ(periods->callTexts().last(), (QStringList{u"H001"_s, u"01/04/2025 14:20"_s}));
    EXPECT_EQ(w.rtbClinical->Text(), QString());
    EXPECT_EQ(personalData(w),
              (QStringList{u"12 Rizal St, Lipa"_s, u" Lipa City "_s, u"Filipino"_s, u"Roman Catholic"_s,
                           u"Married"_s, u"Jose Dela Cruz"_s, u"Pedro Santos"_s, u"Rosa Santos"_s}));
    const controls::FlexGrid &list = *w.mshflexClin;
    ASSERT_EQ(list.Rows(), 4);
    EXPECT_EQ(list.TextMatrix(1, 1), u"3001"_s);
    EXPECT_EQ(list.TextMatrix(3, 1), u"7001B"_s);
}

TEST_P(ClinicalSummaryTabTest, AnotherPatientsRecordLeavesTheLabelsBlankAndListsEveryStay)
{
    frmFinal &w = openOnClinicalTab(u"3001"_s, u"H001"_s);
    // Opening the tab doesn't fill the labels, not even for the patient's own record; that takes a
    // summarised admission followed by Refresh.
    EXPECT_EQ(personalData(w), QStringList(valueLabels.size(), QString()));
    // Makes 3001 the admission last summarised. It belongs to H001, so once H002 is picked it must
    // supply neither personal data nor a date limit.
    view(w, 1);

    w.setIdNum(u"3002"_s);
    openOnClinicalTab(u"3002"_s, u"H002"_s);
    EXPECT_EQ(periods->callTexts().last(), (QStringList{u"H002"_s, QString()}));
    EXPECT_EQ(personalData(w), QStringList(valueLabels.size(), QString()));
    const controls::FlexGrid &list = *w.mshflexClin;
    ASSERT_EQ(list.Rows(), 3);
    // The visit of 03/01/2025 stands before the admission of 02/01/2025.
    EXPECT_EQ(list.TextMatrix(1, 1), u"5002B"_s);
    EXPECT_EQ(list.TextMatrix(2, 1), u"3002"_s);

    // Once B's admission is summarised the tab shows B's own data.
    view(w, 2);
    w.cmdClinical->Item(2)->click();
    EXPECT_EQ(personalData(w).at(5), u"Lina Bautista"_s);
    EXPECT_EQ(personalData(w).at(6), u"Ramon Bautista"_s);
    EXPECT_EQ(periods->callTexts().last(), (QStringList{u"H002"_s, u"02/01/2025 08:00"_s}));
}

INSTANTIATE_TEST_SUITE_P(Engines, ClinicalSummaryTabTest, testsupport::allEngines(), testsupport::engineName);

} // namespace
