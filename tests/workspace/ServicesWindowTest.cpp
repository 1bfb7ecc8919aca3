// The services window: its layout, the start-up's account check, the request lists, the
// load-once tabs, the result lists with their detail view, the laboratory view and the buttons,
// on both engines.
#include "support/WindowTest.h"

#include "his/CurrentUserComponent.h"
#include "his/LabResultsWindow.h"
#include "his/LabResultViewerComponent.h"
#include "platform/controls/FlexGrid.h"
#include "platform/forms/ModalRunner.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Twips.h"
#include "program/modGlobals.h"
#include "workspace/frmFinal.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using namespace modGlobals;

// Both account tests compare the prompt with this whole sentence, so a change of wording in the
// window has to be made here too.
const QString closedAccountWarning = u"Cannot post charges because the patient's account has already been "_s
                                     u"closed. Please contact BILLING DEPARTMENT for further instructions."_s;

// A raised flag lets a tab fetch its list at its next selection, and the fetch lowers it again.
// The flags are globals and not part of the window, so they keep their state when the window
// unloads and have to be raised for each pick of a patient.
void raiseLoadFlags()
{
    gLoadUltrasound = gLoadCT = gLoadLab = gLoadXray = gLoadSpare = gLoadRequests = gLoadClinical =
        gLoadNuclear = true;
}

// Row 0 is the heading row, so the first record of a filled list is row 1.
QStringList rowTexts(const controls::FlexGrid &grid, int row)
{
    QStringList texts;
    for (int col = 0; col < grid.Cols(); ++col)
        texts << grid.TextMatrix(row, col);
    return texts;
}

// The procedure's own columns with the rows given, each row as wide as the columns.
ado::Recordset rowsOf(const ado::Recordset &result, const QList<QStringList> &rows)
{
    // Takes only the column names from the real result and replaces its rows. A null QString or a
    // cell past the end of a short row becomes a null Variant, and cells beyond the last column
    // are dropped. A row of {GAUZE, 5} therefore gives two values and nulls for the rest.
    QList<QList<ado::Variant>> values;
    for (const QStringList &row : rows) {
        QList<ado::Variant> record;
        for (int col = 0; col < result.FieldCount(); ++col)
            record << (col < row.size() && !row.at(col).isNull() ? ado::Variant(row.at(col))
                                                                 : ado::Variant());
        values << record;
    }
    return ado::Recordset(result.fieldNames(), values);
}

class ServicesWindowTest : public testsupport::WindowTest
{
protected:
    // Sets up one patient for each state of the account: H001 has an open out-patient record, H002
    // a discharged one, and H003 an admission without an out-patient record. The spies go in
    // before a window opens, so that they also count the fetches of the start-up.
    void SetUp() override
    {
        WindowTest::SetUp();
        db().addPatient({.hospNum = u"H001"_s, .lastName = u"ABAD"_s, .firstName = u"Ana"_s});
        db().addOutPatient({.idNum = u"0001B"_s, .hospNum = u"H001"_s});
        db().addPatient({.hospNum = u"H002"_s, .lastName = u"BAUTISTA"_s, .firstName = u"Ben"_s});
        // The discharge date is what makes this account closed. The record otherwise has the same
        // fields as 0001B, which the window accepts without a warning.
        db().addOutPatient(
            {.idNum = u"0002B"_s, .hospNum = u"H002"_s, .dischargeDate = u"2025-01-07 10:00:00"_s});
        db().addPatient({.hospNum = u"H003"_s, .lastName = u"CRUZ"_s, .firstName = u"Carla"_s});
        db().addAdmission({.idNum = u"1003"_s, .hospNum = u"H003"_s});
        requests = &spyOn(u"STATION"_s, u"Nurse_GetRequests"_s);
        xray = &spyOn(u"STATION"_s, u"Nurse_GetXray"_s);
        ultra = &spyOn(u"STATION"_s, u"Nurse_GetUltra"_s);
        ct = &spyOn(u"STATION"_s, u"Nurse_GetCT"_s);
        heart = &spyOn(u"CLINICAL_AREA"_s, u"Nurse_GetHrt"_s);
        pt = &spyOn(u"CLINICAL_AREA"_s, u"Nurse_GetPT"_s);
        lab = &spyOn(u"PATIENT_DATA"_s, u"sp_AOPD_ViewLabExams"_s);
    }

    // As the patient list hands a patient over: IdNum first, then the header, then the show.
    static frmFinal &open(const QString &idNum, const QString &hospNum, bool outPatientsListed = false)
    {
        // Has to come before the window is touched, since flags left lowered by an earlier pick
        // would keep the tabs from fetching for this patient.
        raiseLoadFlags();
        frmFinal &w = frmFinal::instance();
        // The start-up decides by this setting whether to check the account, so it has to be in
        // place first. With it set, 0002B opens without a warning; without it, the same number
        // brings up the closed-account message.
        w.setOutPatientsListed(outPatientsListed);
        w.setIdNum(idNum);
        w.txtHospNum->setText(hospNum);
        w.txtIDNum->setText(idNum);
        w.txtLastName->setText(u"CRUZ"_s);
        w.txtFirstName->setText(u"Carla"_s);
        w.txtMiddleName->setText(u"Dee"_s);
        w.txtAge->setText(u"55"_s);
        w.txtSex->setText(u"F"_s);
        // The blanks around the room are deliberate: the laboratory test expects the viewer to
        // receive "W1-01" without them.
        w.txtRoomID->setText(u" W1-01 "_s);
        w.Show();
        return w;
    }

    // The pending ("2") and processed ("1") requests a test gives the window.
    void giveRequests(const QList<QStringList> &pending, const QList<QStringList> &processed)
    {
        // One procedure serves both lists, so the filter looks at the last parameter of the latest
        // recorded call to tell them apart. This needs the spy to record a call before it filters
        // the result. The rows are captured by copy, as the filter runs after this method has
        // returned.
        requests->setResultFilter([this, pending, processed](const ado::Recordset &result) {
            return rowsOf(result, requests->callTexts().last().last() == u"2"_s ? pending : processed);
        });
    }

    // Set anew by SetUp for each test. The call counts run on through a whole test, even across an
    // unload of the window, so tests either take a difference or add in the two request fetches of
    // a normal start-up.
    testsupport::ProcedureSpy *requests = nullptr;
    testsupport::ProcedureSpy *xray = nullptr;
    testsupport::ProcedureSpy *ultra = nullptr;
    testsupport::ProcedureSpy *ct = nullptr;
    testsupport::ProcedureSpy *heart = nullptr;
    testsupport::ProcedureSpy *pt = nullptr;
    testsupport::ProcedureSpy *lab = nullptr;
};

TEST_P(ServicesWindowTest, LoadLaysTheWindowOut)
{
    frmFinal &w = open(u"1003"_s, u"H003"_s);

    EXPECT_EQ(w.Caption(), u"VEKU Services"_s);
    EXPECT_EQ(w.fraPatient->title(), u"Patient's Information"_s);
    // The runs of blanks before the colons belong to the captions and are compared exactly.
    const QList<std::pair<QLabel *, QString>> labels{
        {w.lblLastName, u"Lastname    :"_s},
        {w.lblHospNum, u"HospNum     :"_s},
        {w.lblAge, u"Age  :"_s},
        {w.lblSex, u"Sex :"_s},
        {w.lblFirstName, u"Firstname    :"_s},
        {w.lblIDNum, u"Adm.Num.   :"_s},
        {w.lblPatClass, u"Patient Class  :"_s},
        {w.lblRoomID, u"Room #:"_s},
        {w.lblMiddleName, u"Middlename :"_s},
        {w.lblVEKUNum, u"VEKU Num.  :"_s},
        {w.lblCompany, u"Company  :"_s},
    };
    for (const auto &[label, caption] : labels)
        EXPECT_EQ(label->text(), caption);
    const QStringList mainTabs{u"VEKU Activity Request"_s, u"Result Viewing"_s, u"Clinical Summary"_s};
    const QStringList resultTabs{u"&X-ray"_s,  u"&Ultrasound"_s,     u"&Heart Station"_s, u"&Laboratory"_s,
                                 u"CT-Scan"_s, u"Rehab. Medicine"_s, u"Nuclear"_s};
    ASSERT_EQ(w.tabSSTab1->Tabs(), 3);
    ASSERT_EQ(w.tabSSTab2->Tabs(), 7);
    for (int tab = 0; tab < 3; ++tab)
        EXPECT_EQ(w.tabSSTab1->TabCaption(tab), mainTabs.at(tab));
    for (int tab = 0; tab < 7; ++tab)
        EXPECT_EQ(w.tabSSTab2->TabCaption(tab), resultTabs.at(tab));

    // Each entry holds a button, its caption and whether it is enabled right after opening. The
    // two Print buttons are the disabled ones, as no result has been loaded yet. Post Charges is
    // item 9 of its control array, not item 0.
    const QList<std::tuple<QPushButton *, QString, bool>> buttons{
        {w.cmdPostCharges->Item(9), u"&Post Charges"_s, true},
        {w.cmdCSR, u"&Central Supply"_s, true},
        {w.cmdPharmacy, u"&Pharmacy"_s, true},
        {w.cmdNextPatient, u"&Next Patient"_s, true},
        {w.cmdResultX->Item(0), u"Refresh"_s, true},
        {w.cmdResultX->Item(1), u"Exit"_s, true},
        {w.cmdResultU->Item(0), u"Refresh"_s, true},
        {w.cmdResultU->Item(1), u"Exit"_s, true},
        {w.cmdOption->Item(0), u"Refresh"_s, true},
        {w.cmdOption->Item(1), u"Print"_s, false},
        {w.cmdExitResultE, u"Exit"_s, true},
        {w.cmdLabView, u"View"_s, true},
        {w.cmdExitResultL->Item(0), u"Exit"_s, true},
        {w.cmdExitResultL->Item(1), u"Refresh"_s, true},
        {w.cmdCTexit->Item(0), u"Refresh"_s, true},
        {w.cmdCTexit->Item(1), u"&Exit"_s, true},
        {w.Command1, u"&Exit"_s, true},
        {w.Command2, u"Refresh"_s, true},
        {w.cmdNuclear->Item(0), u"&Print"_s, false},
        {w.cmdNuclear->Item(1), u"&Exit"_s, true},
        {w.cmdNuclear->Item(2), u"Refresh"_s, true},
    };
    for (const auto &[button, caption, enabled] : buttons) {
        SCOPED_TRACE(caption.toStdString());
        EXPECT_EQ(button->text(), caption);
        EXPECT_EQ(button->isEnabled(), enabled);
    }

    // The 36 labels are three panes of six captions and six values. The X-ray captions run upwards
    // from 0 to 5, while those of the other two panes run downwards from 23 and 35. The value for
    // X-ray caption 0 is label 6, but for caption 23 it is label 17 and for caption 35 label 29.
    const QList<std::pair<int, QString>> paneCaptions{
        {0, u"Trans. No."_s},    {1, u"Trans.Date"_s},   {2, u"Result Date"_s},   {3, u"Exam. Name"_s},
        {4, u"No. of Films"_s},  {5, u"Radiologist"_s},  {23, u"Trans. No."_s},   {22, u"Trans.Date"_s},
        {21, u"Result Date"_s},  {20, u"Exam. Name"_s},  {19, u"No. of Films"_s}, {18, u"Sonologist"_s},
        {35, u"Trans. No."_s},   {34, u"Trans.Date"_s},  {33, u"Result Date"_s},  {32, u"Exam. Name"_s},
        {31, u"No. of Films"_s}, {30, u"Radiologist"_s},
    };
    EXPECT_EQ(w.lblXrayInfo->Count(), 36);
    for (const auto &[index, caption] : paneCaptions)
        EXPECT_EQ(w.lblXrayInfo->Item(index)->text(), caption) << index;
    const QStringList heartCaptions{u"Request No."_s, u"Exam. Date"_s,       u"Result Date"_s,
                                    u"Exam. Name"_s,  u"Attending Doctor"_s, u"Cardiologist"_s};
    for (int index = 0; index < 6; ++index)
        EXPECT_EQ(w.lblHEart->Item(index)->text(), heartCaptions.at(index));
    // Both request lists, processed (0) and pending (1), must have the same width, measured in
    // twips.
    for (const int index : {0, 1})
        EXPECT_EQ(forms::twips::width(w.mshflexProcessed->Item(index)), 7245);
    EXPECT_NE(w.txtPT->Item(0), nullptr);
    EXPECT_EQ(w.fraPosted->title(), u"Management Posted"_s);
}

TEST_P(ServicesWindowTest, StartUpChecksTheAccountExactlyWithoutAPicker)
{
    // One way of opening the window with its expected outcome. A normal start-up makes two request
    // fetches, one for the pending and one for the processed list; a closed account makes none.
    struct Case
    {
        QString idNum;
        bool outPatientsListed;
        bool tabEnabled;
        bool warned;
        int requestFetches;
    };
    const QList<Case> cases{
        {u"0001B"_s, true, false, false, 2}, // Out Patients listed: no check, lists loaded
        {u"0002B"_s, true, false, false, 2}, // the same, even for a closed account
        {u"0001B"_s, false, true, false, 2}, // open account
        {u"0002B"_s, false, false, true, 0}, // closed account: warned, lists left empty
        {u"1003"_s, false, true, false, 2},  // no out-patient record: not found, no picker
        {u"100"_s, false, true, false, 2},   // a number only starting another: not found
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.idNum.toStdString() + (c.outPatientsListed ? " listed as out-patient" : ""));
        // There is one shared window, so it has to be unloaded for the next case to go through the
        // start-up again. The message list is cleared for the same reason: a warning from an
        // earlier case would otherwise be counted here.
        frmFinal::instance().Unload();
        forms::MsgBoxScript::clear();
        // The spy goes on counting over all the cases, so only the difference from this point
        // belongs to the current one.
        const qsizetype before = requests->calls().size();

        frmFinal &w = open(c.idNum, QString(), c.outPatientsListed);

        // A disabled tab does not mean that nothing was fetched: with Out Patients listed the tab
        // is disabled, yet both lists are loaded. The tab still stays the current one in every
        // case.
        EXPECT_EQ(w.tabSSTab1->TabEnabled(0), c.tabEnabled);
        EXPECT_EQ(w.tabSSTab1->Tab(), 0);
        EXPECT_EQ(requests->calls().size() - before, c.requestFetches);
        // The number must match in full. "100" is the beginning of admission "1003", and even so
        // no patient listing may open to offer a choice.
        EXPECT_EQ(forms::ModalRunner::shownCount(u"frmRadiologyPatientListing"_s), 0);
        if (c.warned) {
            ASSERT_EQ(forms::MsgBoxScript::shown().size(), 1);
            EXPECT_EQ(forms::MsgBoxScript::shown().first().prompt, closedAccountWarning);
            EXPECT_EQ(forms::MsgBoxScript::shown().first().style, forms::vbExclamation);
            EXPECT_EQ(forms::MsgBoxScript::shown().first().title, forms::appTitle());
        } else {
            EXPECT_TRUE(forms::MsgBoxScript::shown().isEmpty());
        }
        // The warning does not close the window, so the results can still be viewed for a closed
        // account.
        EXPECT_TRUE(w.isVisible());
    }
}

TEST_P(ServicesWindowTest, RequestListsTakeTheirRowsInTwelveColumns)
{
    // The first record has no description, which checks that such a row is kept and not taken for
    // an empty list.
    giveRequests({{u""_s, u"2"_s, u"PH"_s, u"01/06/2025 09:00"_s, u"D1"_s, u"NURSE ONE"_s},
                  {u"GAUZE"_s, u"5"_s, u"CS"_s, u"01/06/2025 09:05"_s, u"S1"_s, u"NURSE ONE"_s}},
                 {});
    frmFinal &w = frmFinal::instance();
    // The header text is made to differ from IdNum, so the expected calls prove that the fetch
    // uses the number given to setIdNum and not what txtIDNum shows.
    w.setIdNum(u"1003"_s);
    w.txtIDNum->setText(u"OTHER"_s);

    const controls::FlexGrid &pending = *w.mshflexProcessed->Item(1);
    const controls::FlexGrid &processed = *w.mshflexProcessed->Item(0);
    // The pending list ("2") is fetched before the processed one ("1").
    EXPECT_EQ(requests->callTexts(), (QList<QStringList>{{u"1003"_s, u"2"_s}, {u"1003"_s, u"1"_s}}));
    ASSERT_EQ(pending.Rows(), 3);
    ASSERT_EQ(pending.Cols(), 12);
    // Column 0 is only one unit wide and holds no data, so the first field of a record lands in
    // column 1. That is why GAUZE is expected second in its row.
    const QList<int> widths{1, 3001, 557, 557, 2001, 757, 1449, 2001, 1449, 2001, 1449, 3001};
    for (int col = 0; col < 12; ++col)
        EXPECT_EQ(pending.ColWidth(col), widths.at(col)) << col;
    EXPECT_EQ(rowTexts(pending, 0),
              (QStringList{QString(), u"ITEM DESCRIPTION"_s, u"QTY"_s, u"DEPT"_s, u"REQUEST DATE/TIME"_s,
                           u"Code"_s, u"REQUESTED BY"_s, u"PROCESS DATE/TIME"_s, u"PROCESSED BY"_s,
                           u"RESULT DATE/TIME"_s, u"RESULT BY"_s, u"REMARKS"_s}));
    EXPECT_EQ(rowTexts(pending, 1).mid(0, 4), (QStringList{QString(), QString(), u"2"_s, u"PH"_s}));
    EXPECT_EQ(rowTexts(pending, 2).mid(0, 4), (QStringList{QString(), u"GAUZE"_s, u"5"_s, u"CS"_s}));
    EXPECT_TRUE(pending.isEnabled());

    // A list without rows keeps the shorter six-column heading and one blank row, and is disabled.
    // In the format string "<" aligns a column to the left, and the trailing blanks make it wider.
    EXPECT_EQ(processed.FormatString(), u" |<ITEM DESCRIPTION"_s + QString(37, u' ') +
                                            u"|QTY|DEPT|<DATE/TIME"_s + QString(21, u' ') + u"|<Code"_s);
    EXPECT_EQ(processed.Cols(), 6);
    EXPECT_EQ(processed.Rows(), 2);
    EXPECT_EQ(rowTexts(processed, 1), QStringList(6, QString()));
    EXPECT_FALSE(processed.isEnabled());

    // Rebuilt from nothing, and enabled again once it has rows.
    giveRequests({}, {{u"SYRINGE"_s, u"1"_s, u"CS"_s}});
    // Fetches both lists directly, without a change of tab. The two lists now swap roles, so each
    // grid is checked in the opposite direction: pending shrinks from two records to a blank row,
    // and processed grows from six columns to twelve.
    w.Get_CanPenProc();
    EXPECT_FALSE(pending.isEnabled());
    EXPECT_EQ(pending.Rows(), 2);
    EXPECT_TRUE(processed.isEnabled());
    EXPECT_EQ(processed.Cols(), 12);
    EXPECT_EQ(rowTexts(processed, 1).mid(0, 4), (QStringList{QString(), u"SYRINGE"_s, u"1"_s, u"CS"_s}));
}

TEST_P(ServicesWindowTest, EachTabFetchesItsListOncePerPick)
{
    frmFinal &w = open(u"1003"_s, u"H003"_s);
    struct SubTab
    {
        int tab;
        testsupport::ProcedureSpy *spy; // null: nothing to fetch
    };
    // Tab 0 comes last because selecting the result tab has already fetched the X-ray list. Ending
    // on it also leaves it in front, as the start of the second round expects.
    const QList<SubTab> subTabs{{1, ultra}, {2, heart}, {3, lab}, {4, ct}, {5, pt}, {6, nullptr}, {0, xray}};
    auto fetches = [&] {
        QList<qsizetype> counts;
        for (const testsupport::ProcedureSpy *spy : {requests, xray, ultra, heart, lab, ct, pt})
            counts << spy->calls().size();
        return counts;
    };
    const QList<qsizetype> atStart = fetches();
    // The start-up fetches only the two request lists; the result lists wait until their tab is
    // selected.
    EXPECT_EQ(atStart, (QList<qsizetype>{2, 0, 0, 0, 0, 0, 0}));

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first pick" : "the same pick again");
        w.tabSSTab1->setTab(1);
        EXPECT_EQ(w.tabSSTab2->Tab(), 0);
        // Selecting the main tab is enough to fetch the X-ray list, since its sub-tab is already
        // in front.
        EXPECT_EQ(xray->calls().size(), 1);
        for (const SubTab &sub : subTabs) {
            w.tabSSTab2->setTab(sub.tab);
            if (sub.spy) {
                EXPECT_EQ(sub.spy->calls().size(), 1) << sub.tab;
            }
        }
        w.tabSSTab1->setTab(2);
        w.tabSSTab1->setTab(0);
        // The start-up made two calls, and the first return to tab 0 makes two more because its
        // flag was still raised. The second round adds none, so the count is 4 both times.
        EXPECT_EQ(requests->calls().size(), 4);
    }
    // These two tabs have no spy to count, so their lowered flags are the sign that their
    // selection was handled.
    EXPECT_FALSE(gLoadNuclear);
    EXPECT_FALSE(gLoadClinical);

    // A new pick raises the flags: each tab fetches again on its next selection.
    raiseLoadFlags();
    w.setIdNum(u"1003"_s);
    w.tabSSTab1->setTab(1);
    w.tabSSTab2->setTab(4);
    // X-ray is in front again when the main tab is selected, and CT is selected after it, so both
    // reach their second fetch. Ultrasound is not visited after the new pick and stays at one.
    EXPECT_EQ(xray->calls().size(), 2);
    EXPECT_EQ(ct->calls().size(), 2);
    EXPECT_EQ(ultra->calls().size(), 1);
}

TEST_P(ServicesWindowTest, APatientPickedWhileOpenIsCheckedAndTheListInFrontFetchedAnew)
{
    frmFinal &w = open(u"0001B"_s, u"H001"_s);
    w.tabSSTab1->setTab(1);
    w.tabSSTab2->setTab(4);
    ASSERT_EQ(ct->calls().size(), 1);

    // Given only after the first start-up, so GAUZE can reach the grid only through a fetch for a
    // later patient.
    giveRequests({{u"GAUZE"_s, u"5"_s}}, {});
    forms::MsgBoxScript::clear();
    raiseLoadFlags();
    open(u"0002B"_s, u"H002"_s);
    // The window is already loaded, so its start-up does not run again for this patient.
    // PatientPicked does the account check and refreshes the sub-tab in front, which is CT here.
    w.PatientPicked();

    ASSERT_EQ(forms::MsgBoxScript::shown().size(), 1);
    EXPECT_EQ(forms::MsgBoxScript::shown().first().prompt, closedAccountWarning);
    EXPECT_FALSE(w.tabSSTab1->TabEnabled(0));
    // Still the two calls from the first patient's start-up. The closed account stops the request
    // lists from being fetched, and the pending list must not show rows either.
    EXPECT_EQ(requests->calls().size(), 2);
    EXPECT_EQ(w.mshflexProcessed->Item(1)->TextMatrix(1, 1), QString());
    ASSERT_EQ(ct->calls().size(), 2);
    EXPECT_EQ(ct->callTexts().last().first(), u"0002B"_s);
    // Only the list in front is fetched at once. The X-ray flag stays raised, so that list follows
    // when its tab is next selected.
    EXPECT_FALSE(gLoadCT);
    EXPECT_TRUE(gLoadXray);

    // The next patient's open account enables tab 0 again, and its lists load.
    raiseLoadFlags();
    open(u"1003"_s, u"H003"_s);
    w.PatientPicked();
    EXPECT_TRUE(w.tabSSTab1->TabEnabled(0));
    // Two calls from the first start-up and two for this patient; the closed account in between
    // added none.
    EXPECT_EQ(requests->calls().size(), 4);
    EXPECT_EQ(w.mshflexProcessed->Item(1)->TextMatrix(1, 1), u"GAUZE"_s);
}

TEST_P(ServicesWindowTest, AnOnlyXrayWithAnEmptyFirstCellIsListedAndShown)
{
    // An empty X-ray list also has two rows, a heading and a blank one. A single record with a
    // null first cell looks much the same, so the grid must be enabled by the records fetched and
    // not by the text of that cell.
    xray->setResultFilter([](const ado::Recordset &result) {
        return rowsOf(result, {{QString(), u"CHEST PA"_s, u"01/06/2025"_s, u"01/07/2025"_s, u"REYES"_s,
                                u"Rita"_s, u"M"_s, u"Clear lungs."_s}});
    });
    frmFinal &w = open(u"1003"_s, u"H003"_s);
    w.tabSSTab1->setTab(1);

    EXPECT_EQ(w.mshflexXray->Rows(), 2);
    EXPECT_TRUE(w.mshflexXray->isEnabled());
    w.mshflexXray_Click();
    EXPECT_EQ(w.lblXrayInfo->Item(9)->text(), u"CHEST PA"_s);
    // The doctor's name is joined from three fields, last, first and middle, with a blank before
    // the comma.
    EXPECT_EQ(w.lblXrayInfo->Item(11)->text(), u"REYES , Rita M"_s);
    EXPECT_EQ(w.txtXrayInterp->toPlainText(), u"Clear lungs."_s);
}

TEST_P(ServicesWindowTest, ARadiologyRowShowsInItsPane)
{
    struct Case
    {
        int tab;
        testsupport::ProcedureSpy *spy;
        controls::FlexGrid *list;
        std::function<void()> click;
        // The label indexes, in the order in which the expected texts are listed below. They run
        // upwards for X-ray and downwards for ultrasound and CT, so the order must not be changed
        // to a sorted one.
        QList<int> values; // trans. no, trans. date, result date, exam name, films, doctor
        QPlainTextEdit *interpretation;
    };
    frmFinal &w = open(u"1003"_s, u"H003"_s);
    const QList<Case> cases{
        {0, xray, w.mshflexXray, [&w] { w.mshflexXray_Click(); }, {6, 7, 8, 9, 10, 11}, w.txtXrayInterp},
        {1,
         ultra,
         w.mshflexUltra,
         [&w] { w.mshflexUltra_Click(); },
         {17, 16, 15, 14, 13, 12},
         w.txtUltraInterp},
        {4, ct, w.mshflexCT, [&w] { w.mshflexCT_Click(); }, {29, 28, 27, 26, 25, 24}, w.txtCTInterp},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tab);
        // Has to be set before the tab is selected, because each list is fetched just once per
        // pick and would otherwise stay without these rows.
        c.spy->setResultFilter([](const ado::Recordset &result) {
            return rowsOf(result, {{u"T1"_s, u"FIRST"_s, u"01/01/2025"_s, u"01/02/2025"_s, u"A"_s, u"B"_s,
                                    u"C"_s, u"one"_s},
                                   {u"T2"_s, u"SECOND"_s, u"02/01/2025"_s, u"02/02/2025"_s, u"LEE"_s,
                                    u"Lia"_s, u"Mae"_s, u"two"_s}});
        });
        w.tabSSTab1->setTab(1);
        w.tabSSTab2->setTab(c.tab);
        ASSERT_EQ(c.list->Rows(), 3);
        EXPECT_TRUE(c.list->isEnabled());
        // Picks the second record, so that a click handler which always showed the first row would
        // fail.
        c.list->setRow(2);
        c.click();
        // The record has the examination name ahead of the two dates, while the pane shows it
        // after them. The number of films stays empty, and the last field goes to the
        // interpretation box.
        const QStringList expected{u"T2"_s,     u"02/01/2025"_s, u"02/02/2025"_s,
                                   u"SECOND"_s, QString(),       u"LEE , Lia Mae"_s};
        for (int item = 0; item < 6; ++item)
            EXPECT_EQ(w.lblXrayInfo->Item(c.values.at(item))->text(), expected.at(item)) << item;
        EXPECT_EQ(c.interpretation->toPlainText(), u"two"_s);
    }
}

TEST_P(ServicesWindowTest, ListsWithoutResultsAreDisabled)
{
    frmFinal &w = open(u"1003"_s, u"H003"_s);
    w.tabSSTab1->setTab(1);
    // Visits the sub-tabs from ultrasound to rehabilitation medicine so that each makes its fetch;
    // X-ray was fetched with the main tab.
    for (int tab = 1; tab <= 5; ++tab)
        w.tabSSTab2->setTab(tab);

    EXPECT_EQ(w.mshflexXray->Rows(), 2);
    EXPECT_FALSE(w.mshflexXray->isEnabled());
    // Ultrasound and CT keep only their heading row when empty, whereas the X-ray, PT and
    // laboratory lists keep a blank row below it. Code that reads row 1 has to allow for both.
    EXPECT_EQ(w.mshflexUltra->Rows(), 1);
    EXPECT_FALSE(w.mshflexUltra->isEnabled());
    EXPECT_EQ(w.mshflexCT->Rows(), 1);
    EXPECT_FALSE(w.mshflexCT->isEnabled());
    EXPECT_EQ(w.mshflexPT->Rows(), 2);
    EXPECT_FALSE(w.mshflexPT->isEnabled());
    EXPECT_EQ(w.mshflexLab->Rows(), 2);
    EXPECT_FALSE(w.cmdLabView->isEnabled());
    EXPECT_FALSE(w.cmdOption->Item(1)->isEnabled());
    // With only the heading row there is no record to show, so the click must leave the pane
    // empty.
    w.mshflexUltra_Click();
    EXPECT_EQ(w.lblXrayInfo->Item(17)->text(), QString());
    EXPECT_EQ(lab->callTexts(), (QList<QStringList>{{u"H003"_s, u"1003"_s}}));
}

TEST_P(ServicesWindowTest, LabViewHandsTheSelectedRequestToTheViewer)
{
    lab->setResultFilter([](const ado::Recordset &result) {
        return rowsOf(result, {{u"1003"_s, u"R1"_s, u"01/06/2025"_s, u"CBC"_s, u"COMPLETE BLOOD COUNT"_s,
                                u"HEMA"_s, u"C11D"_s},
                               {u"1003"_s, u"R2"_s, u"01/07/2025"_s, u"FBS"_s, u"FASTING BLOOD SUGAR"_s,
                                u"CHEM"_s, u"C12D"_s}});
    });
    int viewerShown = 0;
    // Takes the user's place in the modal viewer: it counts the showing and closes the window
    // again, so that the click on View can return.
    forms::ModalRunner::setScript<his::LabResultsWindow>([&viewerShown](his::LabResultsWindow &window) {
        ++viewerShown;
        window.cmdClose_Click();
    });
    // The blanks around the hospital number must be gone both in the call to the procedure and in
    // the patient handed to the viewer.
    frmFinal &w = open(u"1003"_s, u" H003 "_s);
    w.tabSSTab1->setTab(1);
    w.tabSSTab2->setTab(3);
    ASSERT_TRUE(w.cmdLabView->isEnabled());
    // The second request is selected, so R2 and C12D show that the viewer gets the current row.
    // They come from the second and the last field of that record.
    w.mshflexLab->setRow(2);

    w.cmdLabView->click();

    EXPECT_TRUE(forms::MsgBoxScript::shown().isEmpty());
    EXPECT_EQ(lab->callTexts().last(), (QStringList{u"H003"_s, u"1003"_s}));
    const his::LabPatient &patient = gLabResultViewer->patient();
    EXPECT_EQ(patient.hospitalNumber, u"H003"_s);
    EXPECT_EQ(patient.idNumber, u"1003"_s);
    EXPECT_EQ(patient.roomNumber, u"W1-01"_s);
    EXPECT_EQ(patient.patientName, u"CRUZ, Carla Dee"_s);
    EXPECT_EQ(patient.requestNumber, u"R2"_s);
    EXPECT_EQ(patient.chargeSlipNumber, u"C12D"_s);
    EXPECT_EQ(patient.userId, u"1001"_s);
    EXPECT_TRUE(gLabResultViewer->autoprint());
    // The viewer works on the connection of the current user and does not open its own.
    EXPECT_EQ(gLabResultViewer->SQLConnection(), gCurrentUser->SQLConnection());
    EXPECT_EQ(viewerShown, 1);
}

TEST_P(ServicesWindowTest, RefreshReloadsItsListAndExitUnloads)
{
    struct Refresh
    {
        std::function<void(frmFinal &)> click;
        testsupport::ProcedureSpy *spy;
    };
    frmFinal &w = open(u"1003"_s, u"H003"_s);
    // No result tab has been selected yet, so each button has to fetch by itself, whatever tab is
    // in front. Exactly one more call is expected per click.
    const QList<Refresh> refreshes{
        {[](frmFinal &f) { f.cmdResultX->Item(0)->click(); }, xray},
        {[](frmFinal &f) { f.cmdResultU->Item(0)->click(); }, ultra},
        {[](frmFinal &f) { f.cmdOption->Item(0)->click(); }, heart},
        {[](frmFinal &f) { f.cmdExitResultL->Item(1)->click(); }, lab},
        {[](frmFinal &f) { f.cmdCTexit->Item(0)->click(); }, ct},
        {[](frmFinal &f) { f.Command2->click(); }, pt},
    };
    for (const Refresh &refresh : refreshes) {
        const qsizetype before = refresh.spy->calls().size();
        refresh.click(w);
        EXPECT_EQ(refresh.spy->calls().size(), before + 1);
    }

    // Single buttons are held in a wrapper and need get(), while an item of a control array is
    // already a plain pointer. Next Patient is listed here because it unloads the window like the
    // Exit buttons.
    const QList<std::function<QPushButton *(frmFinal &)>> exits{
        [](frmFinal &f) { return f.cmdNextPatient.get(); },
        [](frmFinal &f) { return f.cmdResultX->Item(1); },
        [](frmFinal &f) { return f.cmdResultU->Item(1); },
        [](frmFinal &f) { return f.cmdExitResultE.get(); },
        [](frmFinal &f) { return f.cmdExitResultL->Item(0); },
        [](frmFinal &f) { return f.cmdCTexit->Item(1); },
        [](frmFinal &f) { return f.Command1.get(); },
        [](frmFinal &f) { return f.cmdNuclear->Item(1); },
    };
    for (int exit = 0; exit < exits.size(); ++exit) {
        // The click before has unloaded the window, so it is opened again for each button. The
        // loop goes on using w, which relies on instance() giving back the same object after an
        // unload.
        open(u"1003"_s, u"H003"_s);
        exits.at(exit)(w)->click();
        EXPECT_FALSE(w.isLoaded()) << exit;
    }
}

// Runs each test above once per database engine, with the engine's name as part of the test name.
INSTANTIATE_TEST_SUITE_P(Engines, ServicesWindowTest, testsupport::allEngines(), testsupport::engineName);

} // namespace
