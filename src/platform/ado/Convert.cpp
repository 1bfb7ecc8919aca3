/*
 * Reads numbers from texts and writes doubles as text. Reading rests on numberLength, which
 * measures the number at the start of a text: val converts that prefix, while isNumeric asks that
 * it cover the whole trimmed text. Writing rests on decimal, which reduces a double to its
 * significant digits, and plainParts, which lays them out around the point for numberText and
 * fixed2. Nothing is kept between calls.
 */
#include "Convert.h"

#include "platform/base/Error.h"

#include <cmath>
#include <limits>

namespace ado::convert {

namespace {

// ASCII digits only; QChar::isDigit would also accept the digits of other scripts.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Length of the number at the start of text (sign, digits, one point, an exponent only when
// digits follow it), or 0 when no digit is there.
qsizetype numberLength(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    while (i < n && isDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && isDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    // A bare sign or point is no number, but "5." and ".5" are.
    if (digits == 0)
        return 0;
    // j looks ahead and i follows only when a digit is found, so "2e3" measures 3 and "2em"
    // measures 1.
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        if (j < n && isDigit(text[j])) {
            while (j < n && isDigit(text[j]))
                ++j;
            i = j;
        }
    }
    return i;
}

// A double as its 15 significant decimal digits (trailing zeros removed) and the decimal
// exponent of the first digit: 12.5 is ("125", 1).
struct Decimal
{
    bool negative = false;
    QString digits;
    int exponent = 0;
};

Decimal decimal(double number)
{
    Decimal result;
    result.negative = std::signbit(number);
    const QString text = QString::number(std::fabs(number), 'e', 14); // d.ddddddddddddddde+XX
    const qsizetype e = text.indexOf(u'e');
    // 12.5 prints as "1.25000000000000e+01": the first digit is joined to the 14 between the point
    // and the e.
    result.digits = text.left(1) + text.mid(2, e - 2);
    result.exponent = text.mid(e + 1).toInt();
    // One digit is kept, so zero stays "0".
    while (result.digits.size() > 1 && result.digits.endsWith(u'0'))
        result.digits.chop(1);
    return result;
}

// The whole and the fractional digits of a decimal, written out without an exponent.
void plainParts(const Decimal &d, QString &whole, QString &fraction)
{
    if (d.exponent >= 0) {
        // 1200 is ("12", 3): four whole digits are needed, so two zeros are added and the fraction
        // stays empty.
        const qsizetype wholeLength = d.exponent + 1;
        whole = d.digits.left(wholeLength);
        if (whole.size() < wholeLength)
            whole += QString(wholeLength - whole.size(), u'0');
        fraction = d.digits.mid(wholeLength);
    } else {
        whole = QStringLiteral("0");
        // 0.05 is ("5", -2): one zero goes before the digits, giving "05".
        fraction = QString(-d.exponent - 1, u'0') + d.digits;
    }
}

} // namespace

QString text(const Variant &value)
{
    return value.toText();
}

double val(const QString &text)
{
    QStringView rest(text);
    qsizetype start = 0;
    while (start < rest.size() &&
           (rest[start] == u' ' || rest[start] == u'\t' || rest[start] == u'\n' || rest[start] == u'\r'))
        ++start;
    rest = rest.mid(start);
    const qsizetype length = numberLength(rest);
    if (length == 0)
        return 0.0;
    bool ok = false;
    const double number = rest.left(length).toDouble(&ok);
    // A number too large for a double, such as "1e999", gives 0 here, not infinity.
    return ok ? number : 0.0;
}

bool isNumeric(const QString &text)
{
    const QString trimmed = text.trimmed();
    return !trimmed.isEmpty() && numberLength(trimmed) == trimmed.size();
}

qint64 roundHalfEven(double number)
{
    // nearbyint rounds in the default mode, to nearest with halves to even.
    const double rounded = std::nearbyint(number);
    // 2^63 is the first double too large for qint64, hence >=, while -2^63 still fits. NaN and
    // infinities must be refused before the cast, which is undefined for them.
    if (!std::isfinite(rounded) || rounded < -9223372036854775808.0 || rounded >= 9223372036854775808.0)
        throw base::Error(base::Error::Overflow, QStringLiteral("Overflow"));
    return static_cast<qint64>(rounded);
}

QString numberText(double number)
{
    // Negative zero compares equal too, so it shows as "0".
    if (number == 0.0)
        return QStringLiteral("0");
    if (!std::isfinite(number))
        return QString::number(number);
    const Decimal d = decimal(number);
    QString result = d.negative ? QStringLiteral("-") : QString();
    // 0.00001 has exponent -5 and stays plain, 0.000001 becomes 1E-06. Upwards, 15 whole digits
    // stay plain.
    if (d.exponent < -5 || d.exponent >= 15) {
        // Beyond ordinary magnitudes the runtime writes an exponent: 1E-07, 1.5E+15.
        result += d.digits.left(1);
        if (d.digits.size() > 1)
            result += u'.' + d.digits.mid(1);
        result += u'E' + QLatin1String(d.exponent < 0 ? "-" : "+") +
                  QStringLiteral("%1").arg(std::abs(d.exponent), 2, 10, QLatin1Char('0'));
        return result;
    }
    QString whole;
    QString fraction;
    plainParts(d, whole, fraction);
    result += whole;
    if (!fraction.isEmpty())
        result += u'.' + fraction;
    return result;
}

QString fixed2(double number)
{
    if (!std::isfinite(number))
        return QString::number(number);
    // Returns before plainParts would write out hundreds of zeros for a number like 1E-300.
    if (std::fabs(number) < 0.001)
        return QStringLiteral("0.00");
    // Rounded on the 15 significant digits the number shows, so 2.675 gives 2.68.
    const Decimal d = decimal(number);
    QString whole;
    QString fraction;
    plainParts(d, whole, fraction);
    const bool up = fraction.size() > 2 && fraction[2] >= u'5';
    fraction = fraction.left(2);
    if (fraction.size() < 2)
        fraction += QString(2 - fraction.size(), u'0');
    QString digits = whole + fraction;
    if (up) {
        // The carry runs left through the nines: 0.995 goes from "099" to "100", giving 1.00. When
        // every digit was a nine, a new one goes in front: 9.995 gives 10.00.
        qsizetype i = digits.size() - 1;
        while (i >= 0 && digits[i] == u'9') {
            digits[i] = u'0';
            --i;
        }
        if (i >= 0)
            digits[i] = QChar(digits[i].unicode() + 1);
        else
            digits.prepend(u'1');
    }
    // -0.004 rounds to all zeros and loses its sign.
    const bool zero = digits.count(u'0') == digits.size();
    return (d.negative && !zero ? QStringLiteral("-") : QString()) + digits.left(digits.size() - 2) + u'.' +
           digits.right(2);
}

} // namespace ado::convert
