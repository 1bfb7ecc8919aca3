#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The system's dates as text: the short date format, defined here once, and the one reader of
// typed and stored dates.
namespace base::dates {

inline constexpr const char *shortDateFormat = "MM/dd/yyyy";
inline constexpr const char *shortDateTimeFormat = "MM/dd/yyyy hh:mm";

QString shortDate(const QDate &date);
QString shortDateTime(const QDateTime &dateTime);

// Reads the whole text as a short date ("MM/dd/yyyy", one-digit month and day allowed) or an
// ISO date ("yyyy-MM-dd"), either with a time of day after it ("H:mm", "H:mm:ss", fractions of
// a second; an ISO date may put 'T' before it). Anything else, trailing text included, is
// invalid.
QDate parse(const QString &text);
// The same forms with their time (midnight when none is given), in UTC so that no time zone
// moves what was written.
QDateTime parseDateTime(const QString &text);

} // namespace base::dates
