#pragma once

// The money of a request line as the entry grid keeps it: decimal texts read and written as
// whole cents, and the amount of a unit price times a quantity.
#include <QString>

#include <optional>

class RequestAmount
{
public:
    // "12.5", "0.35", "3" to cents, rounded once half away from zero; empty text is 0 and
    // anything that is no amount is empty.
    static std::optional<qint64> centsOf(const QString &text);
    // A price as the item master gives it, at its 15 significant digits.
    static qint64 centsOfPrice(double price);
    // The plain decimal text: "12.5", "0.35", "3".
    static QString text(qint64 cents);
    // Price times quantity, rounded once half away from zero.
    static qint64 times(qint64 unitCents, double quantity);
};
