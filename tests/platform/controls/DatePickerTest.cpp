/*
 * Checks a date control that keeps its value apart from its display: the value's text stays in the
 * short date format while the shown text follows a custom one. The tests set dates and read back
 * the value, its text, the number of change signals and the errors for refused dates. An invalid
 * QDate stands for no date, which is accepted once the check box is on.
 */
#include "platform/controls/DatePicker.h"

#include "platform/base/Error.h"
#include "platform/controls/ControlError.h"

#include <QLineEdit>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

using controls::DatePicker;

namespace {

// Gives the number of the base::Error the step throws, or 0 if it throws nothing.
int errorNumber(const std::function<void()> &step)
{
    try {
        step();
    } catch (const base::Error &error) {
        return error.number();
    }
    return 0;
}

TEST(DatePicker, ShowsAndGivesItsValueInTheShortDateFormat)
{
    DatePicker picker;
    EXPECT_EQ(picker.Value(), QDate::currentDate());
    picker.setValue(QDate(2024, 3, 7));
    EXPECT_EQ(picker.Value(), QDate(2024, 3, 7));
    EXPECT_EQ(picker.ValueText(), QStringLiteral("03/07/2024"));
    EXPECT_EQ(picker.text(), QStringLiteral("03/07/2024"));

    // Another display format leaves the value's text alone.
    picker.setFormat(controls::dtpCustom);
    picker.setCustomFormat(QStringLiteral("dd-MMM-yyyy"));
    EXPECT_EQ(picker.text(), QStringLiteral("07-Mar-2024"));
    EXPECT_EQ(picker.ValueText(), QStringLiteral("03/07/2024"));
}

TEST(DatePicker, RaisesChangeOncePerNewValue)
{
    DatePicker picker;
    picker.setValue(QDate(2024, 1, 1));
    // The spy starts after the first setValue, so it sees the two later calls; the second repeats
    // January 2 and adds no signal.
    QSignalSpy changes(&picker, &DatePicker::Change);
    picker.setValue(QDate(2024, 1, 2));
    picker.setValue(QDate(2024, 1, 2));
    EXPECT_EQ(changes.count(), 1);
}

TEST(DatePicker, RefusesDatesOutsideItsRangeAndNoDateWithoutACheckBox)
{
    DatePicker picker;
    picker.setMinDate(QDate(2000, 1, 1));
    picker.setMaxDate(QDate(2030, 12, 31));
    EXPECT_EQ(errorNumber([&] { picker.setValue(QDate(1999, 12, 31)); }), controls::ErrInvalidPropertyValue);
    EXPECT_EQ(errorNumber([&] { picker.setValue(QDate()); }), controls::ErrInvalidPropertyValue);
    EXPECT_EQ(errorNumber([&] { picker.setMaxDate(QDate(1990, 1, 1)); }), controls::ErrInvalidPropertyValue);
    EXPECT_EQ(picker.MinDate(), QDate(2000, 1, 1));
}

TEST(DatePicker, WithACheckBoxItCanHoldNoDate)
{
    DatePicker picker;
    picker.setCheckBox(true);
    picker.setValue(QDate(2023, 11, 30));
    QSignalSpy changes(&picker, &DatePicker::Change);

    picker.setValue(QDate());
    EXPECT_FALSE(picker.Value().isValid());
    EXPECT_EQ(picker.ValueText(), QString());
    EXPECT_TRUE(picker.isReadOnly());

    picker.setValue(QDate(2024, 2, 29));
    EXPECT_EQ(picker.ValueText(), QStringLiteral("02/29/2024"));
    EXPECT_FALSE(picker.isReadOnly());
    // One change for clearing the date, one for setting it again.
    EXPECT_EQ(changes.count(), 2);
}

} // namespace
