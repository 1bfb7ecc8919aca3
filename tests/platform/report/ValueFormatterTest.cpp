/*
 * Checks ValueFormatter through two tables of cases: number() gets doubles with a pattern, and
 * format() gets values of mixed type with a number format and a date format. Each row holds an
 * input and the exact text expected of it, and a loop below the table compares the two. The rows
 * do not depend on one another, so new ones can go anywhere.
 */
#include "platform/report/ValueFormatter.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

using report::ValueFormatter;

TEST(ValueFormatterTest, FormatsNumbersByPattern)
{
    struct Case
    {
        double value;
        const char *pattern;
        const char *text;
    };
    // A 0 place is printed even when it holds nothing, while a # place is then dropped: 1234 by
    // #,##0.0# gives 1,234.0. The double nearest to 2.675 lies just below it, so rounding the
    // binary value would give 2.67; 2.68 comes from rounding the decimal digits. The minus sign
    // goes when only zeros are left, as for -0.004 by 0.00, but stays for -0.5 by 0.0.
    const Case cases[] = {
        {1234.5, "#,##0.00", "1,234.50"},
        {-1234567.891, "#,##0.00", "-1,234,567.89"},
        {0, "#,##0.00", "0.00"},
        {2.675, "0.00", "2.68"}, // half away from zero on the printed value
        {-2.5, "0", "-3"},
        {0.004, "0.00", "0.00"},
        {1234.5, "0", "1235"},
        {1234.5, "0.##", "1234.5"},
        {1234, "0.##", "1234"},
        {7, "000", "007"},
        {1500, "P #,##0.00", "P 1,500.00"},
        {12.5, "0.0 kg", "12.5 kg"},
        {1234567, "#,##0", "1,234,567"},
        {123456, "#,##0", "123,456"},
        {12, "00,000", "00,012"},
        {1e15, "#,##0", "1,000,000,000,000,000"},
        {0.5, "0", "1"},
        {-0.004, "0.00", "0.00"},
        {1234, "#,##0.0#", "1,234.0"},
        {1234.567, "#,##0.0#", "1,234.57"},
        {-1500, "#,##0.00", "-1,500.00"},
        {0.05, "0.00", "0.05"},
        {-0.5, "0.0", "-0.5"},
        {-0.0, "0.00", "0.00"},
        {3, "0.###", "3"},
        {999999999999999, "#,##0", "999,999,999,999,999"},
        {99999999999999.9, "0.0", "99999999999999.9"},
        {100000000000000, "0.0", "100000000000000.0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ValueFormatter::number(c.value, QLatin1String(c.pattern)), QLatin1String(c.text))
            << c.value << " " << c.pattern;
}

TEST(ValueFormatterTest, FormatsValuesOfEveryKind)
{
    struct Case
    {
        ado::Variant value;
        const char *numberFormat;
        const char *dateFormat;
        const char *text;
    };
    // Text that reads neither as a number nor as a real date comes back unchanged, and a null
    // value gives empty text.
    const Case cases[] = {
        {QStringLiteral("1500.5"), "#,##0.00", "", "1,500.50"}, // numbers that arrive as text
        {QStringLiteral("n/a"), "#,##0.00", "", "n/a"},
        {ado::Variant(), "#,##0.00", "", ""},
        {12.5, "", "", "12.5"},
        {QStringLiteral("2024-01-31"), "", "MMMM d, yyyy", "January 31, 2024"},
        {QStringLiteral("01/31/2024"), "", "yyyy-MM-dd", "2024-01-31"},
        {QVariant(QDate(2024, 2, 29)), "", "ddd dd-MMM-yy", "Thu 29-Feb-24"},
        {QStringLiteral("2024-01-31 14:05:00"), "", "MM/dd/yyyy hh:mm", "01/31/2024 14:05"},
        {QStringLiteral("someday"), "", "MM/dd/yyyy", "someday"},
        {ado::Variant(), "", "MM/dd/yyyy", ""},
        {QStringLiteral("02/30/2024"), "", "MMMM d, yyyy", "02/30/2024"}, // no such day
        {QStringLiteral("2024-13-01"), "", "MMMM d, yyyy", "2024-13-01"},
        {QStringLiteral("ab/cd/efgh"), "", "MMMM d, yyyy", "ab/cd/efgh"},
        {QStringLiteral("-001-01-01"), "", "MMMM d, yyyy", "-001-01-01"},
        {QStringLiteral("2025-01-06"), "", "dddd, MMMM d, yyyy", "Monday, January 6, 2025"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ValueFormatter::format(c.value, QLatin1String(c.numberFormat), QLatin1String(c.dateFormat)),
                  QLatin1String(c.text))
            << c.value.toText().toStdString();
}

} // namespace
