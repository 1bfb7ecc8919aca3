// The main window's menu shortcuts as real key presses into a focused search box of the
// patient list, and the date dialog closed by its title bar: no report runs.
#include "support/WindowTest.h"

#include "platform/forms/ModalRunner.h"
#include "platform/forms/MsgBox.h"
#include "platform/report/CRViewer.h"
#include "program/frmReportDate2.h"
#include "shell/frmPatientList.h"
#include "shell/mdiVEKU.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// A parameterised fixture: gtest builds a new object for each test and engine, so the print dialog
// counter starts at 0 every time.
class MenuShortcutTest : public testsupport::WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // A report that did run is never sent to a printer.
        report::CRViewer::setDefaultPrintDialog([this](QPrinter &) {
            ++m_printDialogs;
            return false;
        });
    }

    // The main window shown and active, the events its load left behind handled.
    static mdiVEKU &openMainWindow()
    {
        mdiVEKU &main = mdiVEKU::instance();
        main.Show();
        main.activateWindow();
        // EXPECT and not ASSERT, because an ASSERT macro returns without a value and so cannot
        // stand in a function that returns a reference.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
        QCoreApplication::processEvents();
        return main;
    }

    static int shown(const QString &window) { return forms::ModalRunner::shownCount(window); }

    int m_printDialogs = 0;
};

TEST_P(MenuShortcutTest, AMenuShortcutTypedInAFocusedSearchBoxOpensItsWindow)
{
    // Ctrl+C is also the line edit's own copy key, so that case shows the menu item winning over
    // the focused box.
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
        // Both rounds expect a count of 1, so the count of shown windows has to start afresh here.
        forms::ModalRunner::clearScripts();
        forms::ModalRunner::setScript<frmReportDate2>([](frmReportDate2 &d) { d.cmdClose->click(); });
        box->setText(u"DELA CRUZ"_s);
        // With everything selected, a key that reached the box as typing would replace DELA CRUZ,
        // and the text check after the key press would fail.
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
        // Not expected to run: if a report did open its viewer, this closes it, so the test fails
        // on the count instead of waiting in a modal window.
        forms::ModalRunner::setScript(u"frmReportViewer"_s, [](forms::Form &viewer) { viewer.Unload(); });
        // Closing through the QWindow takes the way of the title bar and passes by cmdClose, which
        // the shortcut test uses.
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
