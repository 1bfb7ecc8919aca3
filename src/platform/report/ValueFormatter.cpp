#include "platform/report/ValueFormatter.h"

#include "platform/ado/Convert.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>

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
    return result;
}

// Half away from zero on the decimal value as printed, so 2.675 rounds to 2.68.
double rounded(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double scaled = QString::number(value * scale, 'g', 15).toDouble();
    return std::round(scaled) / scale;
}

QDateTime dateTimeOf(const ado::Variant &value)
{
    const QVariant &v = value.toVariant();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    const QString text = value.toText().trimmed();
    for (const QString &format : {QStringLiteral("yyyy-MM-dd"), QStringLiteral("MM/dd/yyyy")}) {
        const QDate date = QDate::fromString(text, format);
        if (date.isValid())
            return QDateTime(date, QTime(0, 0));
    }
    for (const QString &format :
         {QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-ddTHH:mm:ss"),
          QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"), QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"),
          QStringLiteral("MM/dd/yyyy HH:mm:ss")}) {
        const QDateTime dateTime = QDateTime::fromString(text, format);
        if (dateTime.isValid())
            return dateTime;
    }
    return {};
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
    const NumberPattern p = parse(pattern);
    const double r = rounded(value, p.decimals);
    QString digits = QString::number(std::abs(r), 'f', p.decimals);
    if (p.decimals > p.fixedDecimals) {
        qsizetype end = digits.size();
        const qsizetype keep = digits.indexOf(u'.') + 1 + p.fixedDecimals;
        while (end > keep && digits.at(end - 1) == u'0')
            --end;
        digits.truncate(end);
        if (digits.endsWith(u'.'))
            digits.chop(1);
    }
    const qsizetype point = digits.indexOf(u'.');
    QString whole = point < 0 ? digits : digits.left(point);
    const QString fraction = point < 0 ? QString() : digits.mid(point);
    whole = whole.rightJustified(p.minimumDigits, u'0');
    if (p.grouping)
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, u',');
    const QString sign = r < 0 ? QStringLiteral("-") : QString();
    return sign + p.prefix + whole + fraction + p.suffix;
}

QString ValueFormatter::date(const ado::Variant &value, const QString &pattern)
{
    const QDateTime dateTime = dateTimeOf(value);
    if (!dateTime.isValid())
        return value.toText();
    return QLocale::c().toString(dateTime, pattern);
}

} // namespace report
