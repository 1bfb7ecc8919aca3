#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <compare>
#include <optional>

namespace base {

// An amount of money as a whole number of cents, so that sums, shares and comparisons are
// exact. Amounts enter from the database or from the user rounded once, half away from zero.
class Money
{
public:
    constexpr Money() = default;

    static constexpr Money fromCents(qint64 cents) { return Money(cents); }
    // A value as the database gives it: a whole number, a floating number (taken at its 15
    // significant digits, so 2.675 is 2.68) or decimal text; Null is 0. Text that is not a
    // number is refused (base::Error BadArgument); out of range is base::Error Overflow.
    static Money fromValue(const QVariant &value);
    // A user's amount: "1,234.50", "0.3", "-5", ".25", blanks around; digits past the cents
    // are rounded once. Empty when the text is no amount or out of range.
    static std::optional<Money> parse(QStringView text);

    constexpr qint64 cents() const { return m_cents; }
    // For a column or control that takes a number; exact up to 2^53 cents.
    double toDouble() const { return static_cast<double>(m_cents) / 100.0; }

    // "0.00": "1234.50", "-0.30".
    QString toString() const;
    // "#,##0.00": "1,234.50", "-1,234.50".
    QString toGroupedString() const;
    // The plain number, no trailing zeros: "100", "12.5", "-0.3".
    QString toPlainString() const;

    constexpr bool isZero() const { return m_cents == 0; }
    constexpr bool isPositive() const { return m_cents > 0; }
    constexpr bool isNegative() const { return m_cents < 0; }

    Money operator+(Money other) const;
    Money operator-(Money other) const;
    Money operator-() const;
    Money operator*(qint64 quantity) const;
    Money &operator+=(Money other) { return *this = *this + other; }
    Money &operator-=(Money other) { return *this = *this - other; }

    constexpr auto operator<=>(const Money &) const = default;

    // What each account takes of an amount paid from them in order, each up to its balance
    // (an account at zero or less takes nothing), and what none of them covered.
    struct Spread;
    Spread spreadOver(const QList<Money> &balances) const;

private:
    explicit constexpr Money(qint64 cents) : m_cents(cents) {}

    QString format(bool grouped) const;

    qint64 m_cents = 0;
};

struct Money::Spread
{
    QList<Money> parts; // one per account, in their order
    Money rest;
};

} // namespace base
