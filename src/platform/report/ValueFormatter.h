#pragma once

#include "platform/ado/Variant.h"

#include <QString>

namespace report {

// Turns the values of fields, parameters and totals into the text a report prints.
// Number formats are patterns such as "#,##0.00" or "0" (text before and after the digits is
// kept); date formats are Qt's ("MM/dd/yyyy", "MMMM d, yyyy"), in English whatever the machine.
class ValueFormatter
{
public:
    static QString format(const ado::Variant &value, const QString &numberFormat, const QString &dateFormat);
    static QString number(double value, const QString &pattern);
    // Null, or text that is no date, is printed as it is.
    static QString date(const ado::Variant &value, const QString &pattern);
};

} // namespace report
