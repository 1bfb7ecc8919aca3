// A window's menu shortcuts win over its controls' own keys wherever the focus is; keys no
// enabled menu item takes stay the control's.
#include "RuntimeTest.h"

#include "platform/forms/MenuShortcuts.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Sets up an active window whose menu has an enabled item on Ctrl+C and a disabled one on Ctrl+A,
// keys that a QLineEdit otherwise takes for copy and select all. The tests create MenuShortcuts
// themselves, once the menu is filled.
class MenuShortcutsTest : public RuntimeTest
{
protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        auto *layout = new QVBoxLayout(&m_window);
        m_bar = new QMenuBar(&m_window);
        layout->setMenuBar(m_bar);
        m_box = new QLineEdit(QStringLiteral("DELA CRUZ"), &m_window);
        layout->addWidget(m_box);
        QMenu *reports = m_bar->addMenu(QStringLiteral("Reports"));
        m_visits = reports->addAction(QStringLiteral("&VEKU Visits"));
        m_visits->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
        m_entry = reports->addAction(QStringLiteral("&Assessment Entry"));
        m_entry->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
        m_entry->setEnabled(false);
        QObject::connect(m_visits, &QAction::triggered, [this] { ++m_visitsRuns; });
        m_window.show();
        m_window.activateWindow();
        // Keyboard focus counts only in the active window, so the set-up waits for activation
        // before it gives the box the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
        m_box->setFocus();
        // With text selected, Ctrl+C is a real copy for the box, so the menu item has a rival to
        // win over.
        m_box->selectAll();
    }

    QWidget m_window;
    // These point to objects owned by m_window or by its menus, which delete them.
    QMenuBar *m_bar = nullptr;
    QLineEdit *m_box = nullptr;
    QAction *m_visits = nullptr;
    QAction *m_entry = nullptr;
    int m_visitsRuns = 0;
};

TEST_F(MenuShortcutsTest, TheMenuItemsShortcutWinsOverTheFocusedBox)
{
    new forms::MenuShortcuts(m_bar);
    QTest::keyClick(m_box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(m_visitsRuns, 1);
}

TEST_F(MenuShortcutsTest, AKeyOfADisabledItemStaysTheBoxs)
{
    new forms::MenuShortcuts(m_bar);
    // The set-up selected everything; with that cleared, a full selection afterwards can only come
    // from Ctrl+A reaching the box.
    m_box->deselect();
    QTest::keyClick(m_box, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(m_box->selectedText(), QStringLiteral("DELA CRUZ"));
    EXPECT_EQ(m_visitsRuns, 0);
}

TEST_F(MenuShortcutsTest, AnotherWindowsBoxKeepsTheKey)
{
    new forms::MenuShortcuts(m_bar);
    // Without a parent this is a window of its own, outside the one that holds the menu bar.
    QWidget dialog;
    auto *other = new QLineEdit(&dialog);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    other->setFocus();
    QTest::keyClick(other, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(m_visitsRuns, 0);
}

} // namespace
