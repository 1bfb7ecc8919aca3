/*
 * PrintTo overloads, found by GoogleTest through argument-dependent lookup, that put a QString in
 * quotes and show an ado::Variant as type name and text.
 */
#pragma once

// Readable values in GoogleTest's failure messages.

#include "platform/ado/Variant.h"

#include <QString>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace ado {

inline void PrintTo(const Variant &value, std::ostream *out)
{
    if (value.isNull())
        *out << "Null";
    else
        *out << value.toVariant().typeName() << '(' << value.toText().toStdString() << ')';
}

} // namespace ado
