/*
 * Converts values and text to whole cents, does checked arithmetic on them and formats them again.
 * Floating numbers and text both pass through decimalCents, which works on decimal digits so that
 * no binary fraction affects the rounding; integers are just multiplied by 100. Arithmetic that
 * leaves the qint64 range throws instead of wrapping. fromValue throws on bad input, whereas parse
 * returns an empty optional.
 */
#include "Money.h"

#include "Error.h"

#include <QMetaType>

#include <cmath>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace base {

namespace {

[[noreturn]] void overflow()
{
    throw Error(Error::Overflow, u"Overflow"_s);
}

// ASCII digits only: QChar::isDigit also accepts other scripts, whose characters would give wrong
// values when u'0' is subtracted.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Starts as NoNumber, so returning {} from decimalCents means the text was no amount. TooLarge is
// kept apart because fromValue reports it as a different error.
struct Cents
{
    enum class State { Ok, NoNumber, TooLarge } state = State::NoNumber;
    qint64 value = 0;
};

// Cents of a decimal text "[-]digits[.digits][e[+-]digits]" (commas between whole digits
// allowed), rounded half away from zero on the first digit dropped.
Cents decimalCents(QStringView text, bool allowExponent)
{
    text = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';

    // The significant digits without a point, and where the point stands among them.
    // Commas group the whole digits by three: "1,234", never "1,23".
    QString digits;
    qsizetype pointAt = -1;
    qsizetype group = 0;
    bool grouped = false;
    const auto groupsEnd = [&] { return !grouped || group == 3; };
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (isDigit(c)) {
            digits += c;
            ++group;
        } else if (c == u',' && pointAt < 0 && group > 0 && (grouped ? group == 3 : group <= 3)) {
            grouped = true;
            group = 0;
        } else if (c == u'.' && pointAt < 0 && groupsEnd()) {
            pointAt = digits.size();
        } else {
            break;
        }
    }
    // Refuses text without digits, such as "-" or ".", and an unfinished last group, as in "1,23".
    if (digits.isEmpty() || (pointAt < 0 && !groupsEnd()))
        return {};
    if (pointAt < 0)
        pointAt = digits.size();

    qsizetype exponent = 0;
    if (allowExponent && i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        bool ok = false;
        exponent = text.mid(i + 1).toInt(&ok);
        if (!ok)
            return {};
        i = text.size();
    }
    if (i != text.size())
        return {};

    // The digit place of the cents: two past the point, moved by the exponent.
    const qsizetype centsEnd = pointAt + 2 + exponent;
    const Cents tooLarge{Cents::State::TooLarge};
    qint64 cents = 0;
    for (qsizetype d = 0; d < std::max(centsEnd, qsizetype(0)); ++d) {
        // Places past the last digit count as zero, so "5" becomes 500 cents.
        const int digit = d < digits.size() ? digits[d].unicode() - u'0' : 0;
        if (__builtin_mul_overflow(cents, 10, &cents) || __builtin_add_overflow(cents, digit, &cents))
            return tooLarge;
    }
    // Only the first dropped digit counts. An end at 0 can still round up, as "5e-3" does to 1
    // cent; a negative end means less than a tenth of a cent, which stays 0.
    if (centsEnd >= 0 && centsEnd < digits.size() && digits[centsEnd] >= u'5' &&
        __builtin_add_overflow(cents, 1, &cents))
        return tooLarge;
    // The sign is applied after rounding, so -2.675 becomes -268 cents, away from zero like its
    // positive twin.
    return {Cents::State::Ok, negative ? -cents : cents};
}

} // namespace

Money Money::fromValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::Char: {
        qint64 cents = 0;
        if (__builtin_mul_overflow(value.toLongLong(), 100, &cents))
            overflow();
        return Money(cents);
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        // Infinity and NaN have no digits to read, so they are reported as overflow before
        // formatting.
        if (!std::isfinite(number))
            overflow();
        // Rounded on the 15 significant digits the number shows, never on its binary tail.
        const Cents cents = decimalCents(QString::number(number, 'e', 14), true);
        if (cents.state != Cents::State::Ok)
            overflow();
        return Money(cents.value);
    }
    default:
        break;
    }
    const QString text = value.toString();
    // Blank text counts as zero here, like Null, whereas parse refuses it.
    if (text.trimmed().isEmpty())
        return {};
    const Cents cents = decimalCents(text, true);
    if (cents.state == Cents::State::TooLarge)
        overflow();
    if (cents.state == Cents::State::NoNumber)
        throw Error(Error::BadArgument, u"\""_s + text + u"\" is not an amount."_s);
    return Money(cents.value);
}

std::optional<Money> Money::parse(QStringView text)
{
    const Cents cents = decimalCents(text, false);
    if (cents.state != Cents::State::Ok)
        return std::nullopt;
    return Money(cents.value);
}

QString Money::format(bool grouped) const
{
    // The magnitude as unsigned, so that the smallest cents value has one too.
    const quint64 magnitude = m_cents < 0 ? 0 - static_cast<quint64>(m_cents) : static_cast<quint64>(m_cents);
    QString whole = QString::number(magnitude / 100);
    if (grouped) {
        // Commas go in from the right, so the positions still to come do not shift: 1234567
        // becomes 1234,567 and then 1,234,567.
        for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
            whole.insert(at, u',');
    }
    const QString fraction = QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    // The sign comes from the cents, not from the whole part, so -5 cents shows as "-0.05".
    return (m_cents < 0 ? u"-"_s : QString()) + whole + u'.' + fraction;
}

QString Money::toString() const
{
    return format(false);
}

QString Money::toGroupedString() const
{
    return format(true);
}

QString Money::toPlainString() const
{
    QString text = format(false);
    // The point stops the loop before it reaches the whole digits: "100.00" shrinks to "100." and
    // then to "100".
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

Money Money::operator+(Money other) const
{
    qint64 sum = 0;
    if (__builtin_add_overflow(m_cents, other.m_cents, &sum))
        overflow();
    return Money(sum);
}

Money Money::operator-(Money other) const
{
    qint64 difference = 0;
    if (__builtin_sub_overflow(m_cents, other.m_cents, &difference))
        overflow();
    return Money(difference);
}

Money Money::operator-() const
{
    // Subtracting from zero brings in the overflow check, needed for the smallest cents value,
    // which has no positive counterpart.
    return Money() - *this;
}

Money Money::operator*(qint64 quantity) const
{
    qint64 product = 0;
    if (__builtin_mul_overflow(m_cents, quantity, &product))
        overflow();
    return Money(product);
}

Money::Spread Money::spreadOver(const QList<Money> &balances) const
{
    Spread spread;
    spread.rest = *this;
    spread.parts.reserve(balances.size());
    for (const Money balance : balances) {
        Money part;
        // Paying 100 over balances 30, -5 and 50 gives parts 30, 0 and 50 with 20 left. Parts and
        // rest add up to the amount; a zero or negative amount stays whole in the rest.
        if (spread.rest.isPositive() && balance.isPositive())
            part = std::min(spread.rest, balance);
        spread.parts.append(part);
        spread.rest -= part;
    }
    return spread;
}

} // namespace base
