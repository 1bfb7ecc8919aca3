#pragma once

#include "platform/ado/Variant.h"

#include <QString>

namespace hospitaldb {

// How the procedures turn the windows' texts into the values the tables keep.
class ProcedureValues
{
public:
    // A date given as "MM/dd/yyyy" or "yyyy-MM-dd" to the stored "yyyy-MM-dd"; empty text to
    // Null. Throws a clear error for anything else, naming what the date is.
    static ado::Variant isoDate(const QString &text, const QString &what);
    // Empty text to Null, other texts unchanged.
    static ado::Variant orNull(const QString &text);
    // Whole years between a stored birth date and a stored day, empty when either is missing.
    static QString age(const QString &birthDate, const QString &onDay);
};

} // namespace hospitaldb
