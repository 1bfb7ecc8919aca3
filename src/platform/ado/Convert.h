#pragma once

#include "Variant.h"

#include <QString>

// The conversions the windows keep using on texts and numbers.
namespace ado::convert {

// Text with Null as empty text.
QString text(const Variant &value);
// The leading number of a text ("12.5kg" is 12.5, "abc" is 0), leading blanks skipped.
double val(const QString &text);
// True when the whole trimmed text is a number.
bool isNumeric(const QString &text);
// Whole number rounded half to even (2.5 is 2, 3.5 is 4).
qint64 roundHalfEven(double number);
// The plain text of a number: up to 15 significant digits, no trailing zeros, no exponent
// for ordinary magnitudes ("12.5", "3", "-0.25").
QString numberText(double number);
// Two fixed decimals ("0.00" format), half away from zero.
QString fixed2(double number);

} // namespace ado::convert
