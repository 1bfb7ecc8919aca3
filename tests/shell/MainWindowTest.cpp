// The main window: its load and the drug connections, the menus and toolbar, and the
// registration and visit commands on the patient the list remembers.
#include "support/WindowTest.h"

#include "platform/ado/Connection.h"
#include "platform/controls/ListItem.h"
#include "platform/controls/ListItems.h"
#include "platform/controls/ListView.h"
#include "platform/controls/Toolbar.h"
#include "platform/controls/ToolbarButton.h"
#include "platform/forms/ModalRunner.h"
#include "platform/forms/MsgBox.h"
#include "shell/frmPatientList.h"
#include "shell/frmRegistration.h"
#include "shell/frmVEKUVisit.h"
#include "shell/mdiVEKU.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

class MainWindowTest : public testsupport::WindowTest
{
protected:
    // Two patients that differ in one point: H001 has the VEKU number V0001 and H002 has none. The
    // tests below rely on this difference, and on the ID numbers 0001B and 0002B to find their
    // rows.
    void SetUp() override
    {
        WindowTest::SetUp();
        db().addPatient({.hospNum = u"H001"_s, .lastName = u"ABAD"_s, .firstName = u"Ana"_s});
        db().addOutPatient({.idNum = u"0001B"_s, .hospNum = u"H001"_s});
        db().addVekuPatient(u"V0001"_s, u"H001"_s, u"0001B"_s);
        db().addPatient({.hospNum = u"H002"_s, .lastName = u"BAUTISTA"_s, .firstName = u"Ben"_s});
        db().addOutPatient({.idNum = u"0002B"_s, .hospNum = u"H002"_s});
    }

    // The main window loaded, then the events its load left behind handled.
    static mdiVEKU &openMainWindow()
    {
        mdiVEKU &main = mdiVEKU::instance();
        main.Show();
        QCoreApplication::processEvents();
        return main;
    }

    // A click on the patient's row of the list, as the user picks a patient.
    static void pick(const QString &idNum)
    {
        frmPatientList &list = frmPatientList::instance();
        controls::ListItems &items = list.lvwSearchPatient->ListItems();
        // List items are numbered from 1, so the last index is Count() itself.
        for (int index = 1; index <= items.Count(); ++index) {
            if (items.Item(index)->Text() == idNum) {
                list.lvwSearchPatient->setSelectedItem(items.Item(index));
                // The handler is called directly after the selection is set, in the order a real
                // click has: the row is selected before the command looks at it.
                list.lvwSearchPatient_Click();
                return;
            }
        }
        // FAIL() returns from this function only, which must therefore return void; the test that
        // called pick() records the failure and goes on.
        FAIL() << "no row for " << qPrintable(idNum);
    }

    // Renames a table so that statements using its old name fail, which stands in for a drug
    // component that cannot connect. The name is put into the statement unquoted, together with
    // its BILLING.. prefix.
    void retire(const QString &table)
    {
        connection().Execute(u"ALTER TABLE "_s + table + u" RENAME TO tbRetired"_s);
    }
};

TEST_P(MainWindowTest, ADrugComponentThatCannotConnectEndsTheProgramWithItsMessage)
{
    const struct
    {
        QString table;
        QString message;
    } cases[] = {
        {u"BILLING..tbItemMaster"_s, u"Cannot load supplies list."_s},
        {u"BILLING..tbStockCard"_s, u"Cannot load supplies information."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        // Both cases run within one test, so the fixture is taken down and set up by hand between
        // them. Otherwise the first case's table would still be renamed and its message still
        // recorded when the second begins. On the first pass this merely repeats the setup already
        // done.
        TearDown();
        SetUp();
        retire(c.table);
        mdiVEKU &main = openMainWindow();
        // Exactly one message: the load ends at the component that failed and does not go on to
        // report others. The assertion also guards the index 0 used below.
        ASSERT_EQ(forms::MsgBoxScript::shown().size(), 1);
        EXPECT_EQ(forms::MsgBoxScript::shown()[0].prompt, c.message);
        EXPECT_EQ(forms::MsgBoxScript::shown()[0].style, forms::vbCritical);
        EXPECT_EQ(forms::MsgBoxScript::shown()[0].title, forms::appTitle());
        EXPECT_FALSE(main.isLoaded()) << "the main window closes";
        EXPECT_FALSE(frmPatientList::instance().isLoaded()) << "and its child windows with it";
    }
}

TEST_P(MainWindowTest, MenusAndToolbarCarryTheirCaptionsAndShortcuts)
{
    mdiVEKU &main = openMainWindow();
    EXPECT_TRUE(forms::MsgBoxScript::shown().isEmpty());
    EXPECT_TRUE(main.isLoaded());
    EXPECT_EQ(main.Caption(), u"ORVE: Vekutherm"_s);
    // The ampersands mark the access keys and are part of the text an action returns, so they are
    // expected too. An empty shortcut means that the item must have none, as for the VEKU Patients
    // item.
    const struct
    {
        QAction *item;
        QString caption;
        QString shortcut;
    } items[] = {
        {main.mnuNew, u"&New Registration"_s, u"Ctrl+N"_s},
        {main.mnuVist, u"Register &Visit"_s, u"Ctrl+R"_s},
        {main.mnuAssessmentEntry, u"&Assessment Entry"_s, u"Ctrl+A"_s},
        {main.mnuAssessmentStatus, u"Assessment &Status"_s, u"Ctrl+S"_s},
        {main.mnuVEKUVisits, u"&VEKU Visits"_s, u"Ctrl+C"_s},
        {main.mnuIncomeReport, u"&Income Report"_s, u"Ctrl+I"_s},
        {main.mnuVEKUPatients, u"&VEKU Patients"_s, QString()},
    };
    for (const auto &item : items) {
        EXPECT_EQ(item.item->text(), item.caption);
        EXPECT_EQ(item.item->shortcut().toString(), item.shortcut) << qPrintable(item.caption);
    }
    EXPECT_EQ(main.mnuRegistration->title(), u"Registration"_s);
    EXPECT_EQ(main.mnuAssessment->title(), u"Assessment"_s);
    EXPECT_EQ(main.mnuReports->title(), u"Reports"_s);
    // Toolbar buttons are numbered from 1. The count is asserted first because the lines below
    // reach for buttons 1 and 2.
    ASSERT_EQ(main.Toolbar1->ButtonCount(), 2);
    EXPECT_EQ(main.Toolbar1->Button(1)->Key(), u"New"_s);
    EXPECT_EQ(main.Toolbar1->Button(2)->Key(), u"Assessment"_s);
    EXPECT_FALSE(main.Toolbar1->Button(1)->icon().isNull());
}

TEST_P(MainWindowTest, NewRegistrationHandsTheRememberedPatientOver)
{
    const struct
    {
        QString idNum;
        QString hospNum;
        bool withVekuNum;
        QString label;
    } cases[] = {
        {u"0001B"_s, u"H001"_s, true, u"V0001"_s},
        {u"0002B"_s, u"H002"_s, false, QString()},
    };
    // One main window serves both cases, so the second also shows that a new pick replaces the
    // remembered patient: V0001 must not linger in the label when 0002B, who has no VEKU number,
    // is handed over.
    mdiVEKU &main = openMainWindow();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.idNum.toStdString());
        pick(c.idNum);
        bool shown = false;
        // The script is set anew on each pass, since it refers to that pass's case and shown flag.
        // The flag matters because the expectations inside would simply never run if the window
        // did not open.
        forms::ModalRunner::setScript<frmRegistration>([&](frmRegistration &window) {
            shown = true;
            EXPECT_EQ(window.HospNum(), c.hospNum);
            EXPECT_EQ(window.WithVEKUNum(), c.withVekuNum);
            EXPECT_EQ(window.lblVEKUNum->text(), c.label);
            EXPECT_EQ(window.txtHospNum->text(), c.hospNum);
            EXPECT_EQ(window.txtIDNum->text(), c.idNum);
            // Closing the window from the script ends its modal run and lets the button click
            // return.
            window.cmdClose_Click();
        });
        // The toolbar compares keys without regard to case: the button keyed "New".
        main.Toolbar1_ButtonClick(main.Toolbar1->Button(u"New"_s));
        EXPECT_TRUE(shown);
    }
}

TEST_P(MainWindowTest, AVisitNeedsAVekuNumberAndTakesTheListsHospitalNumber)
{
    mdiVEKU &main = openMainWindow();
    // The patient without a VEKU number comes first: the command must stop at the message, and the
    // count of zero shows that the visit window was not opened behind it.
    pick(u"0002B"_s);
    main.mnuVist_Click();
    ASSERT_EQ(forms::MsgBoxScript::shown().size(), 1);
    EXPECT_EQ(forms::MsgBoxScript::shown()[0].prompt,
              u"Patient does not exist in VEKU record. Register First."_s);
    EXPECT_EQ(forms::MsgBoxScript::shown()[0].style, forms::vbInformation);
    EXPECT_EQ(forms::MsgBoxScript::shown()[0].title, u"Message"_s);
    EXPECT_EQ(forms::ModalRunner::shownCount(u"frmVEKUVisit"_s), 0);

    pick(u"0001B"_s);
    bool shown = false;
    forms::ModalRunner::setScript<frmVEKUVisit>([&](frmVEKUVisit &window) {
        shown = true;
        EXPECT_EQ(window.txtVEKUNum->text(), u"V0001"_s);
        EXPECT_EQ(window.HospNum(), u"H001"_s);
        EXPECT_EQ(window.IdNum(), u"0001B"_s);
        window.cmdClose_Click();
    });
    // Triggered through the menu action here, whereas the refusal above called the handler
    // directly; this also proves that the action is connected to the command.
    main.mnuVist->trigger();
    EXPECT_TRUE(shown) << "the menu item runs the visit command";
}

TEST_P(MainWindowTest, WithNoPatientPickedTheComponentsListingDecides)
{
    mdiVEKU &main = openMainWindow();
    // No patient is picked, so the command has to ask through the listing. The script unloads it
    // without choosing anyone, and the registration must then be dropped silently, with neither
    // its window nor a message. The form is named by text and handled as a plain Form, so its own
    // class is not needed here.
    forms::ModalRunner::setScript(u"frmRadiologyPatientListing"_s,
                                  [](forms::Form &picker) { picker.Unload(); });
    main.mnuNew_Click();
    EXPECT_EQ(forms::ModalRunner::shownCount(u"frmRadiologyPatientListing"_s), 1);
    EXPECT_EQ(forms::ModalRunner::shownCount(u"frmRegistration"_s), 0);
    EXPECT_TRUE(forms::MsgBoxScript::shown().isEmpty());
}

// Runs each test of the fixture once for every engine that allEngines() supplies, with engineName
// giving the name shown for each run.
INSTANTIATE_TEST_SUITE_P(Engines, MainWindowTest, testsupport::allEngines(), testsupport::engineName);

} // namespace
