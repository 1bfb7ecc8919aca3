/*
 * Checks a tab control with one current tab, counted from 0 and -1 while there are no tabs, whose
 * page is shown under a strip drawn by a Qt tab bar. Once tabs exist, a change of tab by code,
 * mouse or access key raises Click with the number of the tab that was left. Disabling a tab stops
 * the user from choosing it, but not the code. The helpers add four tabs, click on the strip and
 * turn a spy's records into the list of tabs left.
 */
#include "platform/controls/TabControl.h"

#include "platform/base/Error.h"
#include "platform/controls/ControlError.h"
#include "platform/forms/Twips.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using controls::TabControl;

namespace {

// Gives 0 when the step throws nothing, so a missing error shows as 0 against the expected number.
int errorNumber(const std::function<void()> &step)
{
    try {
        step();
    } catch (const base::Error &error) {
        return error.number();
    }
    return 0;
}

// The result sub-tabs' first four captions, access keys included.
void addResultTabs(TabControl &tabs)
{
    // The letter after the ampersand is the access key: Alt+U stands for tab 1 and Alt+L for tab 3
    // in the tests below.
    for (const char *caption : {"&X-ray", "&Ultrasound", "&Heart Station", "&Laboratory"})
        tabs.AddTab(QString::fromLatin1(caption));
}

QTabBar *barOf(TabControl &tabs)
{
    return tabs.findChild<QTabBar *>();
}

void clickTab(TabControl &tabs, int tab)
{
    QTabBar *bar = barOf(tabs);
    // The click goes to the middle of the tab in the bar's own coordinates, as a user's would, so
    // it also tries tabs that are disabled.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(tab).center());
}

QList<int> previousTabs(const QSignalSpy &clicks)
{
    QList<int> previous;
    for (const QList<QVariant> &click : clicks)
        previous.append(click.at(0).toInt());
    return previous;
}

TEST(TabControl, TheFirstTabAddedIsCurrentWithoutAClick)
{
    TabControl tabs;
    EXPECT_EQ(tabs.Tab(), -1);
    // The spy must be in place before the tabs are added, or a Click raised by the first one would
    // go unseen.
    QSignalSpy clicks(&tabs, &TabControl::Click);
    addResultTabs(tabs);
    EXPECT_EQ(tabs.Tabs(), 4);
    EXPECT_EQ(tabs.Tab(), 0);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(tabs.TabCaption(0), QStringLiteral("&X-ray"));
    tabs.setTabCaption(3, QStringLiteral("Lab"));
    EXPECT_EQ(tabs.TabCaption(3), QStringLiteral("Lab"));
}

TEST(TabControl, ClickCarriesThePreviousTabOnEveryChangeByTheCodeAndNoneForTheSameTab)
{
    TabControl tabs;
    addResultTabs(tabs);
    QList<int> currentInHandler;
    QObject::connect(&tabs, &TabControl::Click, &tabs, [&] { currentInHandler.append(tabs.Tab()); });
    QSignalSpy clicks(&tabs, &TabControl::Click);

    tabs.setTab(2);
    tabs.setTab(2);
    tabs.setTab(0);
    tabs.setTab(3);

    // The moves are 0 to 2, 2 to 0 and 0 to 3, so the tabs left are 0, 2, 0. The repeated
    // setTab(2) adds nothing.
    EXPECT_EQ(previousTabs(clicks), QList<int>({0, 2, 0}));
    // The handler already sees the new tab.
    EXPECT_EQ(currentInHandler, QList<int>({2, 0, 3}));
    EXPECT_EQ(tabs.Tab(), 3);
}

TEST(TabControl, ShowsThePageOfTheCurrentTab)
{
    TabControl tabs;
    addResultTabs(tabs);
    forms::twips::setGeometry(&tabs, 0, 0, 6000, 4000);
    tabs.show();
    tabs.setTab(1);
    for (int tab = 0; tab < tabs.Tabs(); ++tab) {
        SCOPED_TRACE(tab);
        EXPECT_EQ(tabs.Page(tab)->isVisible(), tab == 1);
    }
    // The page takes the room under the tab strip, so controls laid on it in twips show.
    const QRect page(tabs.Page(1)->mapTo(&tabs, QPoint(0, 0)), tabs.Page(1)->size());
    // The page has to begin no higher than the strip's lower edge, be wider than nine tenths of
    // the control and lose less than 10 pixels of height besides the strip.
    EXPECT_GE(page.top(), barOf(tabs)->geometry().bottom());
    EXPECT_GT(page.width(), tabs.width() * 9 / 10);
    EXPECT_GT(page.height(), tabs.height() - barOf(tabs)->height() - 10);
    EXPECT_TRUE(tabs.rect().contains(page));
}

TEST(TabControl, TheUserSelectsATabByAClickOrItsAccessKey)
{
    TabControl tabs;
    addResultTabs(tabs);
    tabs.show();
    tabs.activateWindow();
    // Qt delivers shortcuts such as Alt+U to the active window, so the test can't go on until the
    // control has become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tabs));
    QSignalSpy clicks(&tabs, &TabControl::Click);

    clickTab(tabs, 2);
    EXPECT_EQ(tabs.Tab(), 2);
    QTest::keyClick(&tabs, Qt::Key_U, Qt::AltModifier);
    EXPECT_EQ(tabs.Tab(), 1);
    clickTab(tabs, 1);

    // The last click falls on tab 1, which is already current, so the moves 0 to 2 and 2 to 1 are
    // the whole list.
    EXPECT_EQ(previousTabs(clicks), QList<int>({0, 2}));
}

TEST(TabControl, TheUserCannotSelectADisabledTab)
{
    TabControl tabs;
    addResultTabs(tabs);
    tabs.show();
    tabs.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tabs));
    tabs.setTabEnabled(3, false);
    QSignalSpy clicks(&tabs, &TabControl::Click);

    clickTab(tabs, 3);
    // L is the access key of tab 3, so both of the user's ways to the disabled tab are tried.
    QTest::keyClick(&tabs, Qt::Key_L, Qt::AltModifier);

    EXPECT_EQ(tabs.Tab(), 0);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_FALSE(tabs.TabEnabled(3));
}

// Qt's tab bar moves off a current tab that is disabled; this control stays on it.
TEST(TabControl, DisablingTheCurrentTabKeepsItCurrentAndRaisesNothing)
{
    TabControl tabs;
    addResultTabs(tabs);
    // The button is a child of page 0, which owns it and passes its enabled state on to it.
    auto *postCharges = new QPushButton(QStringLiteral("&Post Charges"), tabs.Page(0));
    tabs.show();
    QSignalSpy clicks(&tabs, &TabControl::Click);

    tabs.setTabEnabled(0, false);

    EXPECT_EQ(tabs.Tab(), 0);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_FALSE(tabs.TabEnabled(0));
    EXPECT_TRUE(tabs.Page(0)->isVisible());
    // Its page and the controls on it are disabled, and its caption is greyed.
    EXPECT_FALSE(postCharges->isEnabled());
    EXPECT_EQ(barOf(tabs)->tabTextColor(0), tabs.palette().color(QPalette::Disabled, QPalette::WindowText));

    // Once the user leaves it, it cannot be selected again until it is enabled.
    clickTab(tabs, 1);
    clickTab(tabs, 0);
    // The click on tab 0 was refused, so the control is still on tab 1.
    EXPECT_EQ(tabs.Tab(), 1);
    tabs.setTabEnabled(0, true);
    EXPECT_TRUE(postCharges->isEnabled());
    clickTab(tabs, 0);
    EXPECT_EQ(tabs.Tab(), 0);
    // Three clicks make two changes: 0 to 1, and 1 to 0 once tab 0 is enabled again.
    EXPECT_EQ(previousTabs(clicks), QList<int>({0, 1}));
}

TEST(TabControl, TheCodeMayMakeADisabledTabCurrent)
{
    TabControl tabs;
    addResultTabs(tabs);
    tabs.show();
    tabs.setTabEnabled(2, false);
    QSignalSpy clicks(&tabs, &TabControl::Click);

    tabs.setTab(2);

    EXPECT_EQ(tabs.Tab(), 2);
    EXPECT_EQ(previousTabs(clicks), QList<int>({0}));
    EXPECT_FALSE(tabs.TabEnabled(2));
    // Being made current by code does not enable the tab: its page stays disabled while it is
    // shown.
    EXPECT_FALSE(tabs.Page(2)->isEnabled());
    // Left by the user, it is out of reach again.
    clickTab(tabs, 0);
    clickTab(tabs, 2);
    EXPECT_EQ(tabs.Tab(), 0);
}

TEST(TabControl, RefusesTabsThatDoNotExist)
{
    TabControl tabs;
    addResultTabs(tabs);
    // With four tabs the valid numbers are 0 to 3. A bad number given to setTab counts as a bad
    // property value, while the members that take a tab as an index raise the subscript error.
    // Even -1 is refused by setTab, although Tab returns it for a control without tabs.
    const struct
    {
        const char *step;
        std::function<void()> run;
        int error;
    } cases[] = {
        {"setTab(-1)", [&] { tabs.setTab(-1); }, controls::ErrInvalidPropertyValue},
        {"setTab(4)", [&] { tabs.setTab(4); }, controls::ErrInvalidPropertyValue},
        {"TabEnabled(4)", [&] { tabs.TabEnabled(4); }, controls::ErrSubscriptOutOfRange},
        {"setTabEnabled(-1)", [&] { tabs.setTabEnabled(-1, false); }, controls::ErrSubscriptOutOfRange},
        {"TabCaption(4)", [&] { tabs.TabCaption(4); }, controls::ErrSubscriptOutOfRange},
        {"setTabCaption(-1)", [&] { tabs.setTabCaption(-1, {}); }, controls::ErrSubscriptOutOfRange},
        {"Page(4)", [&] { tabs.Page(4); }, controls::ErrSubscriptOutOfRange},
    };
    for (const auto &refused : cases) {
        SCOPED_TRACE(refused.step);
        EXPECT_EQ(errorNumber(refused.run), refused.error);
    }
    EXPECT_EQ(tabs.Tab(), 0);
}

} // namespace
