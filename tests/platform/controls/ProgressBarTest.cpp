/*
 * Checks a progress bar whose range and value are floats, 0 to 100 at the start, and whose filled
 * share is drawn by a Qt bar nested in it. The tests change Min, Max or Value and compare the
 * stored numbers with the share the inner bar shows. A refused change raises an error and leaves
 * the numbers as they were, while an accepted range pulls the value inside it.
 */
#include "platform/controls/ProgressBar.h"

#include "platform/base/Error.h"
#include "platform/controls/ControlError.h"

#include <QProgressBar>

#include <gtest/gtest.h>

#include <functional>

using controls::ProgressBar;

namespace {

// Returns the number of the base::Error the step throws, or 0 when it throws nothing; other
// exceptions pass through to the test.
int errorNumber(const std::function<void()> &step)
{
    try {
        step();
    } catch (const base::Error &error) {
        return error.number();
    }
    return 0;
}

// The share of the bar that is filled, from 0 to 1.
double filled(ProgressBar &bar)
{
    // QProgressBar counts in whole numbers on a scale of its own, so the share is taken from its
    // minimum and maximum, not from Min and Max.
    const QProgressBar *shown = bar.findChild<QProgressBar *>();
    return static_cast<double>(shown->value() - shown->minimum()) / (shown->maximum() - shown->minimum());
}

TEST(ProgressBar, StartsEmptyFromZeroToAHundred)
{
    ProgressBar bar;
    EXPECT_EQ(bar.Min(), 0.0F);
    EXPECT_EQ(bar.Max(), 100.0F);
    EXPECT_EQ(bar.Value(), 0.0F);
    EXPECT_EQ(filled(bar), 0.0);
    EXPECT_TRUE(bar.Visible());
}

TEST(ProgressBar, KeepsASinglePrecisionValueAndFillsItsShare)
{
    ProgressBar bar;
    const float third = 100.0F * 1 / 3;
    bar.setValue(third);
    EXPECT_EQ(bar.Value(), third);
    // The stored float is compared exactly, the share with a tolerance, because the inner bar
    // rounds to whole steps.
    EXPECT_NEAR(filled(bar), 1.0 / 3, 1e-4);

    bar.setMax(150.0F);
    bar.setMin(50.0F);
    bar.setValue(75.0F);
    // (75 - 50) / (150 - 50) = 0.25, so the share is measured from Min and not from zero.
    EXPECT_NEAR(filled(bar), 0.25, 1e-4);
    bar.setValue(150.0F);
    EXPECT_EQ(filled(bar), 1.0);
}

TEST(ProgressBar, RefusesValuesOutsideItsRangeAndARangeThatIsNone)
{
    ProgressBar bar;
    bar.setValue(40.0F);
    const struct
    {
        const char *step;
        std::function<void()> run;
    } cases[] = {
        {"Value below Min", [&] { bar.setValue(-0.5F); }},
        {"Value above Max", [&] { bar.setValue(100.5F); }},
        {"Min at Max", [&] { bar.setMin(100.0F); }},
        {"Max below Min", [&] { bar.setMax(-5.0F); }},
    };
    // The cases share one bar, so a refusal that changed anything would also upset the checks that
    // follow it.
    for (const auto &refused : cases) {
        SCOPED_TRACE(refused.step);
        EXPECT_EQ(errorNumber(refused.run), controls::ErrInvalidPropertyValue);
        EXPECT_EQ(bar.Min(), 0.0F);
        EXPECT_EQ(bar.Max(), 100.0F);
        EXPECT_EQ(bar.Value(), 40.0F);
    }
}

TEST(ProgressBar, ARangeThatLeavesTheValueOutsideMovesItToTheNearerEnd)
{
    ProgressBar bar;
    bar.setValue(80.0F);
    bar.setMax(50.0F);
    EXPECT_EQ(bar.Value(), 50.0F);
    EXPECT_EQ(filled(bar), 1.0);
    bar.setMin(-100.0F);
    bar.setValue(-90.0F);
    // The value -90 now lies below the range -20 to 50 and is moved up to -20, the empty end.
    bar.setMin(-20.0F);
    EXPECT_EQ(bar.Value(), -20.0F);
    EXPECT_EQ(filled(bar), 0.0);
}

TEST(ProgressBar, VisibleIsTheBarsOwnWhetherOrNotItsWindowIsShown)
{
    QWidget window;
    auto *bar = new ProgressBar(&window);
    EXPECT_TRUE(bar->Visible());
    // isVisible also needs the window to be shown, whereas Visible answers for the bar's own
    // setting alone.
    EXPECT_FALSE(bar->isVisible());
    bar->setVisible(false);
    window.show();
    EXPECT_FALSE(bar->Visible());
    bar->setVisible(true);
    EXPECT_TRUE(bar->Visible());
    EXPECT_TRUE(bar->isVisible());
}

} // namespace
