// Money in whole cents: rounded once where it enters, exact in sums, shares and comparisons.
#include "platform/base/Money.h"
#include "platform/base/Error.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <ostream>

using namespace Qt::StringLiterals;
using base::Money;

namespace base {
// Placed in namespace base because GoogleTest looks for PrintTo in the namespace of Money;
// failures then show the amount.
static void PrintTo(const Money &money, std::ostream *out)
{
    *out << money.toString().toStdString();
}
} // namespace base

namespace {

Money cents(qint64 value)
{
    return Money::fromCents(value);
}

// Runs the action and turns a base::Error into its number, so a test can compare it. 0 means that
// nothing was thrown; an exception of another type passes through and fails the test.
int errorNumber(const std::function<void()> &action)
{
    try {
        action();
    } catch (const base::Error &error) {
        return error.number();
    }
    return 0;
}

// A text and its amount in cents, with nullopt for a text that must be refused.
struct TextCase
{
    const char *text;
    std::optional<qint64> cents;
};

// A user's amount: grouping commas by three, one rounding half away from zero.
const TextCase textCases[] = {
    {"1,234.50", 123450},
    {"0.3", 30},
    {" 12 ", 1200},
    {".25", 25},
    {"-5", -500},
    {"+7.1", 710},
    {"0.005", 1},
    {"0.0049", 0},
    {"-0.005", -1},
    {"2.675", 268},
    {"1,234,567", 123456700},
    {"92233720368547758.07", 9223372036854775807},
    {"92233720368547758.08", std::nullopt},
    {"", std::nullopt},
    {"abc", std::nullopt},
    {"12abc", std::nullopt},
    {"1,23", std::nullopt},
    {"1,2345", std::nullopt},
    {",123", std::nullopt},
    {"1,", std::nullopt},
    {"1.2.3", std::nullopt},
    {"1e3", std::nullopt},
    {"-", std::nullopt},
};

// Rounding happens once, on the whole text: "0.0049" gives 0, where rounding first to 0.005 and
// then to cents would give 1. The largest amount accepted is the greatest qint64 in cents, and one
// cent more is refused instead of wrapping round.
TEST(Money, ParsesAUsersTextWithOneRounding)
{
    for (const TextCase &c : textCases) {
        SCOPED_TRACE(c.text);
        const std::optional<Money> parsed = Money::parse(QString::fromUtf8(c.text));
        // Must hold before the comparison below, which reads c.cents whenever the parse succeeded.
        ASSERT_EQ(parsed.has_value(), c.cents.has_value());
        if (parsed) {
            EXPECT_EQ(parsed->cents(), *c.cents);
        }
    }
}

// Whole numbers are units and not cents, so 12 becomes 1200 cents. Null, typed or not, and empty
// text count as zero here, although parse() refuses an empty text.
TEST(Money, TakesDatabaseValuesOfEveryKind)
{
    EXPECT_EQ(Money::fromValue(QVariant()), Money());
    EXPECT_EQ(Money::fromValue(QVariant(QMetaType(QMetaType::Double))), Money());
    EXPECT_EQ(Money::fromValue(QVariant(12)), cents(1200));
    EXPECT_EQ(Money::fromValue(QVariant(qint64(-3))), cents(-300));
    // Doubles are taken at the 15 digits they show, not at their binary tail.
    EXPECT_EQ(Money::fromValue(QVariant(0.1 + 0.2)), cents(30));
    // The double nearest to 2.675 lies slightly below it, so rounding the binary value would give
    // 267.
    EXPECT_EQ(Money::fromValue(QVariant(2.675)), cents(268));
    EXPECT_EQ(Money::fromValue(QVariant(1.005)), cents(101));
    EXPECT_EQ(Money::fromValue(QVariant(-1.005)), cents(-101));
    EXPECT_EQ(Money::fromValue(QVariant(0.004)), cents(0));
    EXPECT_EQ(Money::fromValue(QVariant(1234567.89)), cents(123456789));
    EXPECT_EQ(Money::fromValue(QVariant(1e-20)), cents(0));
    // PostgreSQL's NUMERIC may come as its text.
    EXPECT_EQ(Money::fromValue(QVariant(u"150.00"_s)), cents(15000));
    EXPECT_EQ(Money::fromValue(QVariant(u"-0.30"_s)), cents(-30));
    EXPECT_EQ(Money::fromValue(QVariant(u""_s)), Money());
    EXPECT_EQ(errorNumber([] { Money::fromValue(QVariant(u"twelve"_s)); }), base::Error::BadArgument);
}

// Every action here leaves the range of qint64 cents or has no finite value, and must throw
// Overflow instead of wrapping. The product is 2^70 where the limit is just under 2^63. The whole
// number fits a qint64 itself and overflows only when multiplied by 100. Negating the smallest
// value fails because its positive counterpart is one past the largest.
TEST(Money, RefusesWhatDoesNotFitAsOverflow)
{
    const Money largest = cents(std::numeric_limits<qint64>::max());
    const Money smallest = cents(std::numeric_limits<qint64>::min());
    const std::pair<const char *, std::function<void()>> cases[] = {
        {"sum", [&] { (void)(largest + cents(1)); }},
        {"difference", [&] { (void)(smallest - cents(1)); }},
        {"negation", [&] { (void)-smallest; }},
        {"product", [&] { (void)(cents(1LL << 40) * (1LL << 30)); }},
        {"whole number", [] { Money::fromValue(QVariant(std::numeric_limits<qint64>::max() / 10)); }},
        {"double", [] { Money::fromValue(QVariant(1e30)); }},
        {"infinity", [] { Money::fromValue(QVariant(std::numeric_limits<double>::infinity())); }},
        {"not a number", [] { Money::fromValue(QVariant(std::numeric_limits<double>::quiet_NaN())); }},
        {"text", [] { Money::fromValue(QVariant(u"99999999999999999999"_s)); }},
    };
    for (const auto &[name, action] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(errorNumber(action), base::Error::Overflow);
    }
    // The limit itself is a valid amount: stepping one cent down and up again must not throw.
    EXPECT_EQ(largest - cents(1) + cents(1), largest);
}

// The same cents in three forms: two fixed decimals, the same with commas by three, and a plain
// one without trailing zeros. 123450 gives 1234.50, 1,234.50 and 1234.5. The smallest qint64 is
// included because its magnitude does not fit a qint64, so simply dropping the sign would go
// wrong.
TEST(Money, FormatsWithTwoDecimalsGroupedOrPlain)
{
    struct Case
    {
        qint64 cents;
        const char *fixed;
        const char *grouped;
        const char *plain;
    };
    const Case cases[] = {
        {0, "0.00", "0.00", "0"},
        {30, "0.30", "0.30", "0.3"},
        {-30, "-0.30", "-0.30", "-0.3"},
        {5, "0.05", "0.05", "0.05"},
        {10000, "100.00", "100.00", "100"},
        {123450, "1234.50", "1,234.50", "1234.5"},
        {-123456789, "-1234567.89", "-1,234,567.89", "-1234567.89"},
        {std::numeric_limits<qint64>::min(), "-92233720368547758.08", "-92,233,720,368,547,758.08",
         "-92233720368547758.08"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cents);
        EXPECT_EQ(cents(c.cents).toString(), QString::fromUtf8(c.fixed));
        EXPECT_EQ(cents(c.cents).toGroupedString(), QString::fromUtf8(c.grouped));
        EXPECT_EQ(cents(c.cents).toPlainString(), QString::fromUtf8(c.plain));
    }
}

TEST(Money, AddsMultipliesAndComparesInCents)
{
    // Starts at zero. Ten additions of 0.1 must make exactly 100 cents, where the same sum in
    // doubles ends just short of 1.
    Money total;
    for (int i = 0; i < 10; ++i)
        total += *Money::parse(u"0.1"_s);
    EXPECT_EQ(total, cents(100));
    EXPECT_EQ(*Money::parse(u"19.99"_s) * 3, cents(5997));
    EXPECT_EQ(cents(100) - cents(70), cents(30));
    EXPECT_EQ(-cents(250), cents(-250));
    EXPECT_LT(cents(-1), Money());
    EXPECT_GT(cents(1), Money());
    EXPECT_TRUE(Money().isZero());
    EXPECT_TRUE(cents(1).isPositive());
    EXPECT_TRUE(cents(-1).isNegative());
    EXPECT_DOUBLE_EQ(cents(123450).toDouble(), 1234.5);
}

// The accounts are used in their given order, each giving as much as it holds until the amount is
// covered. For 10000 over 3000, 5000, 1000 and 4000, the first three give everything and the last
// only the missing 1000. Accounts at or below zero give nothing, and what no account covers is
// returned as the rest.
TEST(Money, SpreadsOverAccountsWithoutLosingACent)
{
    struct Case
    {
        const char *name;
        qint64 amount;
        QList<qint64> balances;
        // One entry for each balance, in the same order, with 0 for an account that gives nothing.
        QList<qint64> parts;
        qint64 rest;
    };
    const Case cases[] = {
        {"one account too small", 100, {70}, {70}, 30},
        {"first account covers", 10000, {15000, 5000}, {10000, 0}, 0},
        {"exactly covered", 10000, {10000, 5000}, {10000, 0}, 0},
        {"across four", 10000, {3000, 5000, 1000, 4000}, {3000, 5000, 1000, 1000}, 0},
        {"accounts run out", 10000, {3000, 2000}, {3000, 2000}, 5000},
        {"zero and negative take nothing", 10000, {0, -5000, 2500}, {0, 0, 2500}, 7500},
        {"no accounts", 10000, {}, {}, 10000},
        {"nothing to spread", 0, {100}, {0}, 0},
        {"a negative amount is not spread", -500, {100}, {0}, -500},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<Money> balances;
        for (const qint64 balance : c.balances)
            balances.append(cents(balance));
        // A negative amount takes nothing from the accounts and comes back whole as the rest.
        const Money::Spread spread = cents(c.amount).spreadOver(balances);
        QList<qint64> parts;
        Money paid;
        for (const Money part : spread.parts) {
            parts.append(part.cents());
            paid += part;
        }
        EXPECT_EQ(parts, c.parts);
        EXPECT_EQ(spread.rest, cents(c.rest));
        // The parts and the rest must add up to the original amount, in every case and to the
        // cent.
        EXPECT_EQ(paid + spread.rest, cents(c.amount));
    }
}

} // namespace
