#include "Dates.h"

namespace base::dates {

QString shortDate(const QDate &date)
{
    return date.toString(QLatin1String(shortDateFormat));
}

QDate parse(const QString &text)
{
    const QString trimmed = text.trimmed();
    // One- or two-digit month and day, as typed.
    const QDate shortForm = QDate::fromString(trimmed, QStringLiteral("M/d/yyyy"));
    if (shortForm.isValid())
        return shortForm;
    // An ISO date, alone or at the head of a stored date and time.
    const bool dateHead =
        trimmed.size() == 10 || (trimmed.size() > 10 && (trimmed.at(10) == u'T' || trimmed.at(10) == u' '));
    return dateHead ? QDate::fromString(trimmed.left(10), Qt::ISODate) : QDate();
}

} // namespace base::dates
