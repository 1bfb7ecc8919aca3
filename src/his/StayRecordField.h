#pragma once

// Reads one column of a stay record's current row as text, Null as empty.

#include "platform/ado/Recordset.h"

#include <QString>

namespace his {

inline QString stayRecordField(const ado::Recordset &row, const char *column)
{
    return row.Fields(QString::fromLatin1(column)).Value().toText();
}

} // namespace his
