// The main window's menu shortcuts as real key presses into a focused search box of the
// patient list, and the date dialog closed by its title bar: no report runs.
#include "fixture/HospitalDatabase.h"
#include "support/EngineTest.h"
#include "support/Printers.h"

#include "his/CurrentUserComponent.h"
#include "his/DrugComponent.h"
#include "his/DrugListComponent.h"
#include "his/RadiologySearchComponent.h"
#include "platform/forms/DefaultInstances.h"
#include "platform/forms/ModalRunner.h"
#include "platform/forms/MsgBox.h"
#include "platform/report/CRViewer.h"
#include "program/frmReportDate2.h"
#include "program/modGlobals.h"
#include "shell/frmPatientList.h"
#include "shell/mdiVEKU.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

using Engine = ado::ConnectionString::Engine;
using namespace modGlobals;
using namespace Qt::StringLiterals;

class MenuShortcutTest : public testing::TestWithParam<Engine>
{
protected:
    void SetUp() override
    {
        m_db = std::make_unique<fixture::HospitalDatabase>(GetParam());
        m_db->addHospitalInfo();
        gCurrentUser = his::CurrentUserComponent::forSession(m_db->connection(), u"1001"_s, u"Test Nurse"_s,
                                                             u"localhost"_s);
        gRadiologySearch = std::make_shared<his::RadiologySearchComponent>(QString());
        gRadiologySearch->Initialize_Classes();
        gRadiologySearch->setInitConnection(m_db->connection());
        gDrugList = std::make_shared<his::DrugListComponent>();
        gDrug = std::make_shared<his::DrugComponent>();
        forms::ModalRunner::setTestMode(true);
        forms::ModalRunner::clearScripts();
        forms::MsgBoxScript::enable();
        forms::MsgBoxScript::clear();
        // A report that did run is never sent to a printer.
        report::CRViewer::setDefaultPrintDialog([this](QPrinter &) {
            ++m_printDialogs;
            return false;
        });
    }
    void TearDown() override
    {
        report::CRViewer::setDefaultPrintDialog({});
        forms::ModalRunner::clearScripts();
        forms::DefaultInstances::destroyAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        modGlobals::reset();
        forms::ModalRunner::setTestMode(false);
        forms::MsgBoxScript::disable();
        forms::MsgBoxScript::clear();
        m_db.reset();
    }

    // The main window shown and active, the events its load left behind handled.
    static mdiVEKU &openMainWindow()
    {
        mdiVEKU &main = mdiVEKU::instance();
        main.Show();
        main.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
        QCoreApplication::processEvents();
        return main;
    }

    static int shown(const QString &window) { return forms::ModalRunner::shownCount(window); }

    std::unique_ptr<fixture::HospitalDatabase> m_db;
    int m_printDialogs = 0;
};

TEST_P(MenuShortcutTest, AMenuShortcutTypedInAFocusedSearchBoxOpensItsWindow)
{
    const struct
    {
        Qt::Key key;
        const char *item;
    } cases[] = {
        {Qt::Key_C, "VEKU Visits"},
        {Qt::Key_I, "Income Report"},
    };
    mdiVEKU &main = openMainWindow();
    QLineEdit *box = frmPatientList::instance().txtLastName;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        forms::ModalRunner::clearScripts();
        forms::ModalRunner::setScript<frmReportDate2>([](frmReportDate2 &d) { d.cmdClose->click(); });
        box->setText(u"DELA CRUZ"_s);
        box->selectAll();
        box->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), box);

        QTest::keyClick(box, c.key, Qt::ControlModifier);
        EXPECT_EQ(shown(u"frmReportDate2"_s), 1);
        EXPECT_EQ(box->text(), u"DELA CRUZ"_s);
    }
    EXPECT_TRUE(main.isLoaded());
    EXPECT_TRUE(forms::MsgBoxScript::shown().isEmpty());
}

TEST_P(MenuShortcutTest, TheDateDialogClosedByItsTitleBarRunsNoReport)
{
    mdiVEKU &main = openMainWindow();
    const QList<QAction *> items{main.mnuVEKUVisits, main.mnuIncomeReport};
    for (QAction *item : items) {
        SCOPED_TRACE(item->text().toStdString());
        forms::ModalRunner::clearScripts();
        forms::ModalRunner::setScript(u"frmReportViewer"_s, [](forms::Form &viewer) { viewer.Unload(); });
        forms::ModalRunner::setScript<frmReportDate2>([](frmReportDate2 &d) { d.windowHandle()->close(); });
        item->trigger();
        EXPECT_EQ(shown(u"frmReportDate2"_s), 1);
        EXPECT_EQ(shown(u"frmReportViewer"_s), 0);
        EXPECT_EQ(m_printDialogs, 0);
        EXPECT_TRUE(forms::MsgBoxScript::shown().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, MenuShortcutTest, testsupport::allEngines(), testsupport::engineName);

} // namespace
