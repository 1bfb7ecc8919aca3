/*
 * Converts window texts to column values and works out ages, keeping no state; an unreadable date
 * throws in isoDate but gives empty text in age.
 */
#include "ProcedureValues.h"

#include "platform/base/Dates.h"
#include "platform/base/Error.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace hospitaldb {

ado::Variant ProcedureValues::isoDate(const QString &text, const QString &what)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return ado::Variant::null();
    const QDate date = base::dates::parse(trimmed);
    if (!date.isValid())
        throw base::Error(base::Error::DatabaseFailure,
                          u"The "_s + what + u" \""_s + trimmed + u"\" is not a date."_s);
    return date.toString(Qt::ISODate);
}

ado::Variant ProcedureValues::orNull(const QString &text)
{
    // Spaces alone count as text here, unlike in isoDate, so callers trim first where blanks
    // should become Null.
    return text.isEmpty() ? ado::Variant::null() : ado::Variant(text);
}

QString ProcedureValues::age(const QString &birthDate, const QString &onDay)
{
    // Ten characters hold yyyy-MM-dd, so a time of day after it is ignored.
    const QDate born = QDate::fromString(birthDate.left(10), Qt::ISODate);
    const QDate day = QDate::fromString(onDay.left(10), Qt::ISODate);
    if (!born.isValid() || !day.isValid() || born > day)
        return {};
    int years = day.year() - born.year();
    // Birthday not yet reached that year: born 2000-06-15, on 2024-06-14 the 24 drops to 23.
    if (day.month() < born.month() || (day.month() == born.month() && day.day() < born.day()))
        --years;
    return QString::number(years);
}

} // namespace hospitaldb
