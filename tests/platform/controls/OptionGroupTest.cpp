/*
 * Checks a group of option buttons that lie on one parent widget and are addressed by index from
 * 0, where -1 and an empty caption stand for no choice. The fixture fills two groups on the same
 * frame before each test, so that a choice in one can be shown to leave the other alone. The tests
 * set the choice by index, by a button's value and by mouse, then read it back through the group.
 */
#include "platform/controls/OptionGroup.h"

#include "platform/base/Error.h"
#include "platform/controls/ControlError.h"

#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using controls::OptionGroup;

namespace {

class OptionGroupTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const QStringList captions{QStringLiteral("  VEKU"), QStringLiteral("  CIPD-C"),
                                   QStringLiteral("  CIPD-M"), QStringLiteral("  CCPD"),
                                   QStringLiteral("  NIPD")};
        for (int i = 0; i < captions.size(); ++i)
            group.Add(i, captions.at(i), &frame);
        // A second group on the same frame must not take part in the first one's choice.
        other.Add(0, QStringLiteral("No"), &frame);
        other.Add(1, QStringLiteral("Yes"), &frame);
    }

    // Declared before the groups, the frame is built first and destroyed last, after both groups
    // are gone.
    QWidget frame;
    OptionGroup group;
    OptionGroup other;
};

TEST_F(OptionGroupTest, StartsWithNoneAndKeepsCaptionsExactly)
{
    EXPECT_EQ(group.Count(), 5);
    EXPECT_EQ(group.CheckedIndex(), -1);
    EXPECT_EQ(group.CheckedCaption(), QString());
    EXPECT_EQ(group.Caption(1), QStringLiteral("  CIPD-C"));
}

TEST_F(OptionGroupTest, TheCheckedIndexRoundTrips)
{
    // The list ends on 1 on purpose: the caption check and the comparison with the other group
    // below both expect index 1 to be left chosen.
    for (int index : {0, 3, 4, 1}) {
        group.setCheckedIndex(index);
        EXPECT_EQ(group.CheckedIndex(), index);
        for (int i = 0; i < group.Count(); ++i)
            EXPECT_EQ(group.Value(i), i == index);
    }
    EXPECT_EQ(group.CheckedCaption(), QStringLiteral("  CIPD-C"));

    other.setValue(1, true);
    EXPECT_EQ(group.CheckedIndex(), 1);
    EXPECT_EQ(other.CheckedIndex(), 1);

    // Clearing the chosen button leaves the group with no choice, not with a neighbour chosen
    // instead.
    group.setValue(1, false);
    EXPECT_EQ(group.CheckedIndex(), -1);
    group.setValue(2, true);
    group.setCheckedIndex(-1);
    EXPECT_EQ(group.CheckedIndex(), -1);
    EXPECT_EQ(group.CheckedCaption(), QString());
}

TEST_F(OptionGroupTest, ClickTellsTheIndexChosenByTheUserOrTheCode)
{
    frame.show();
    // The mouse events are aimed at laid-out buttons, so the frame must be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QSignalSpy clicks(&group, &OptionGroup::Click);
    QTest::mouseClick(group.Item(2), Qt::LeftButton);
    group.setValue(4, true);
    QTest::mouseClick(group.Item(4), Qt::LeftButton); // already chosen: stays, no new click
    // Three actions give two signals, 2 and then 4: setValue from code raises Click just as the
    // mouse does.
    ASSERT_EQ(clicks.count(), 2);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 2);
    EXPECT_EQ(clicks.at(1).at(0).toInt(), 4);
    EXPECT_EQ(group.CheckedIndex(), 4);
}

TEST_F(OptionGroupTest, AMissingIndexIsTheControlArrayError)
{
    try {
        group.Item(7);
        FAIL() << "no error";
    } catch (const base::Error &error) {
        EXPECT_EQ(error.number(), controls::ErrControlArrayElement);
        EXPECT_EQ(error.description(), QStringLiteral("Control array element '7' doesn't exist"));
    }
}

} // namespace
