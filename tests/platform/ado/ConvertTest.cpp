/*
 * Pins down the conversions in ado::convert with tables of inputs and expected results: reading
 * numbers from text, two different rounding rules and writing numbers as text. The tests share no
 * state, and each one prints the input that failed.
 */
#include "platform/ado/Convert.h"
#include "platform/base/Error.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;
namespace convert = ado::convert;

// Reading stops where the number stops: "1.2.3" gives 1.2, and "2e" gives 2 because an exponent
// needs digits. Leading blanks are skipped, but a sign must touch its number, so "- 5" gives 0.
// Text that does not start with a number gives 0 and no error.
TEST(Convert, ValTakesTheLeadingNumber)
{
    const struct
    {
        QString text;
        double value;
    } cases[] = {
        {u"12abc"_s, 12.0}, {u" -3.5x"_s, -3.5}, {u""_s, 0.0},       {u"abc"_s, 0.0},
        {u".5"_s, 0.5},     {u"12.5kg"_s, 12.5}, {u"+7"_s, 7.0},     {u"-"_s, 0.0},
        {u"1e3"_s, 1000.0}, {u"2e"_s, 2.0},      {u"3E-2x"_s, 0.03}, {u"\t 42"_s, 42.0},
        {u"1.2.3"_s, 1.2},  {u"0012"_s, 12.0},   {u"x12"_s, 0.0},    {u"- 5"_s, 0.0},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(convert::val(c.text), c.value) << c.text.toStdString();
}

// Stricter than val(): "1e" is refused here, while val() still takes the 2 out of "2e".
TEST(Convert, IsNumericWantsTheWholeTrimmedText)
{
    const struct
    {
        QString text;
        bool numeric;
    } cases[] = {
        {u"12345"_s, true}, {u"  12 "_s, true},   {u"-3.5"_s, true}, {u".5"_s, true},     {u"1."_s, true},
        {u"1e5"_s, true},   {u"12345A"_s, false}, {u""_s, false},    {u"   "_s, false},   {u"abc"_s, false},
        {u"-"_s, false},    {u"1 2"_s, false},    {u"."_s, false},   {u"T123C"_s, false}, {u"1e"_s, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(convert::isNumeric(c.text), c.numeric) << c.text.toStdString();
}

// Only an exact tie goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, while 2.5001 gives
// 3.
TEST(Convert, RoundHalfEven)
{
    const struct
    {
        double number;
        qint64 whole;
    } cases[] = {
        {0.5, 0},    {1.5, 2},    {2.5, 2},  {3.5, 4},   {-2.5, -2}, {-3.5, -4},
        {2.4999, 2}, {2.5001, 3}, {-0.4, 0}, {27.5, 28}, {26.5, 26}, {1e15, 1000000000000000LL},
    };
    for (const auto &c : cases)
        EXPECT_EQ(convert::roundHalfEven(c.number), c.whole) << c.number;
}

TEST(Convert, RoundHalfEvenOverflowIsAnError)
{
    // A qint64 ends near 9.22e18, so 1e19 does not fit on either side; NaN and infinity have no
    // whole number at all.
    for (const double number :
         {1e19, -1e19, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        try {
            convert::roundHalfEven(number);
            ADD_FAILURE() << "no error for " << number;
        } catch (const base::Error &error) {
            EXPECT_EQ(error.number(), base::Error::Overflow);
        }
    }
}

// Fifteen significant digits hide binary noise: 0.1 + 0.2 prints as 0.3. Exponents appear from
// 1e15 upwards and for very small numbers such as 1e-7, with at least two exponent digits.
// Negative zero loses its sign.
TEST(Convert, NumberTextIsPlain)
{
    const struct
    {
        double number;
        QString text;
    } cases[] = {
        {0.1 + 0.2, u"0.3"_s},
        {100.0, u"100"_s},
        {12.5, u"12.5"_s},
        {-0.25, u"-0.25"_s},
        {3.0, u"3"_s},
        {0.0, u"0"_s},
        {-0.0, u"0"_s},
        {2.0 / 3.0, u"0.666666666666667"_s},
        {1234567.891, u"1234567.891"_s},
        {999999999999999.0, u"999999999999999"_s},
        {0.00001, u"0.00001"_s},
        {1e-7, u"1E-07"_s},
        {-2.5e-9, u"-2.5E-09"_s},
        {1e15, u"1E+15"_s},
        {123456789012345678.0, u"1.23456789012346E+17"_s},
        {1.0 / 3.0 * 3.0, u"1"_s},
        {150.0 * 1.1, u"165"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(convert::numberText(c.number), c.text) << c.number;
}

TEST(Convert, Fixed2RoundsHalfAwayFromZero)
{
    const struct
    {
        double number;
        QString text;
    } cases[] = {
        {0.0, u"0.00"_s},       {1.0, u"1.00"_s},      {12.5, u"12.50"_s},
        {2.675, u"2.68"_s},     {1.005, u"1.01"_s},    {-1.005, u"-1.01"_s},
        {0.125, u"0.13"_s},     {9.995, u"10.00"_s},   {-0.001, u"0.00"_s},
        {-0.004, u"0.00"_s},    {-0.005, u"-0.01"_s},  {1234.5678, u"1234.57"_s},
        {0.1 + 0.2, u"0.30"_s}, {99.999, u"100.00"_s}, {1e15, u"1000000000000000.00"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(convert::fixed2(c.number), c.text) << c.number;
}
