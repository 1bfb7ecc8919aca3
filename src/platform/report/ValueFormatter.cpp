#include "platform/report/ValueFormatter.h"

#include "platform/ado/Convert.h"
#include "platform/base/Dates.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace report {

namespace {

struct NumberPattern
{
    QString prefix;
    QString suffix;
    bool grouping = false;
    int minimumDigits = 1;
    int decimals = 0;
    int fixedDecimals = 0;
    double scale = 1; // 10 to the decimals
};

NumberPattern parse(const QString &pattern)
{
    const auto isDigitSymbol = [](QChar c) { return c == u'#' || c == u'0' || c == u',' || c == u'.'; };
    qsizetype first = 0;
    while (first < pattern.size() && !isDigitSymbol(pattern.at(first)))
        ++first;
    qsizetype last = pattern.size() - 1;
    while (last >= first && !isDigitSymbol(pattern.at(last)))
        --last;
    NumberPattern result;
    result.prefix = pattern.left(first);
    result.suffix = pattern.mid(last + 1);
    const QString core = pattern.mid(first, last - first + 1);
    const qsizetype point = core.indexOf(u'.');
    const QString whole = point < 0 ? core : core.left(point);
    const QString fraction = point < 0 ? QString() : core.mid(point + 1);
    result.grouping = whole.contains(u',');
    result.minimumDigits = std::max<int>(1, int(whole.count(u'0')));
    result.fixedDecimals = int(fraction.count(u'0'));
    result.decimals = result.fixedDecimals + int(fraction.count(u'#'));
    result.scale = std::pow(10.0, result.decimals);
    return result;
}

// A report uses a handful of patterns, each for many values.
const NumberPattern &patternOf(const QString &pattern)
{
    static QHash<QString, NumberPattern> known;
    const auto found = known.constFind(pattern);
    if (found != known.cend())
        return found.value();
    return known.insert(pattern, parse(pattern)).value();
}

// Below this a whole number of units prints exactly in 15 digits, and so does the value
// they make once divided by the scale, to as many decimals as the scale has.
constexpr double exactUnits = 1e15;

// In units of the last decimal, half away from zero on the decimal value as printed, so 2.675
// rounds to 2.68.
double roundedUnits(double value, double scale)
{
    const double scaled = value * scale;
    // Most amounts are whole units already: printing them would change nothing.
    if (std::abs(scaled) < exactUnits && scaled == std::trunc(scaled))
        return scaled;
    char printed[32];
    const auto end = std::to_chars(printed, printed + sizeof printed, scaled, std::chars_format::general, 15);
    double parsed = 0;
    std::from_chars(printed, end.ptr, parsed);
    return std::round(parsed);
}

// The digits of units / scale to the pattern's decimals, as std::to_chars prints them fixed.
std::string_view fixedDigits(double units, const NumberPattern &p, char *out, std::size_t size)
{
    const double magnitude = std::abs(units);
    if (!(magnitude < exactUnits) || std::size_t(p.decimals) + 20 > size) {
        const char *const end =
            std::to_chars(out, out + size, magnitude / p.scale, std::chars_format::fixed, p.decimals).ptr;
        return {out, std::size_t(end - out)};
    }
    // Written from the right: the decimals, the point, then at least one whole digit.
    char *at = out + size;
    auto whole = static_cast<quint64>(magnitude);
    for (int i = 0; i < p.decimals; ++i, whole /= 10)
        *--at = char('0' + whole % 10);
    if (p.decimals > 0)
        *--at = '.';
    do {
        *--at = char('0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    return {at, std::size_t(out + size - at)};
}

// In UTC, so that no time zone moves a printed date or time.
QDateTime dateTimeOf(const ado::Variant &value)
{
    const QVariant &v = value.toVariant();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0), Qt::UTC);
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    return base::dates::parseDateTime(value.toText());
}

} // namespace

QString ValueFormatter::format(const ado::Variant &value, const QString &numberFormat,
                               const QString &dateFormat)
{
    if (!numberFormat.isEmpty()) {
        if (value.isNull())
            return {};
        const QVariant &v = value.toVariant();
        const bool isText = v.typeId() == QMetaType::QString;
        if (isText && !ado::convert::isNumeric(v.toString()))
            return v.toString();
        return number(value.toDouble(), numberFormat);
    }
    if (!dateFormat.isEmpty())
        return date(value, dateFormat);
    return ado::convert::text(value);
}

QString ValueFormatter::number(double value, const QString &pattern)
{
    // Built in a buffer of its own: a long report formats hundreds of thousands of numbers.
    const NumberPattern &p = patternOf(pattern);
    const double units = roundedUnits(value, p.scale);
    char printed[400];
    const std::string_view digits = fixedDigits(units, p, printed, sizeof printed);
    const std::size_t point = digits.find('.');
    const std::string_view whole = digits.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : digits.substr(point);
    if (p.decimals > p.fixedDecimals) {
        std::size_t size = fraction.size();
        while (size > std::size_t(1 + p.fixedDecimals) && fraction[size - 1] == '0')
            --size;
        fraction = size == 1 ? std::string_view() : fraction.substr(0, size);
    }

    const qsizetype zeros = std::max<qsizetype>(0, p.minimumDigits - qsizetype(whole.size()));
    const qsizetype wholeDigits = zeros + qsizetype(whole.size());
    QString text;
    text.reserve(1 + p.prefix.size() + wholeDigits * 4 / 3 + qsizetype(fraction.size()) + p.suffix.size());
    if (units < 0)
        text += u'-';
    text += p.prefix;
    for (qsizetype i = 0; i < wholeDigits; ++i) {
        text += i < zeros ? u'0' : QChar(QLatin1Char(whole[std::size_t(i - zeros)]));
        const qsizetype left = wholeDigits - 1 - i;
        if (p.grouping && left > 0 && left % 3 == 0)
            text += u',';
    }
    text += QLatin1String(fraction.data(), qsizetype(fraction.size()));
    text += p.suffix;
    return text;
}

QString ValueFormatter::date(const ado::Variant &value, const QString &pattern)
{
    const QDateTime dateTime = dateTimeOf(value);
    if (!dateTime.isValid())
        return value.toText();
    return QLocale::c().toString(dateTime, pattern);
}

} // namespace report
