#pragma once

#include <QDate>
#include <QString>

namespace base::dates {

// The system's short date format, used wherever a date travels as text.
inline constexpr const char *shortDateFormat = "MM/dd/yyyy";

QString shortDate(const QDate &date);
// Reads a short date or an ISO date; invalid when it is neither.
QDate parse(const QString &text);

} // namespace base::dates
