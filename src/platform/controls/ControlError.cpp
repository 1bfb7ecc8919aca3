/*
 * Turns an error number into its text and throws both together as base::Error, so a caller's check
 * ends the method it stands in.
 */
#include "ControlError.h"

namespace controls {

namespace {

QString descriptionOf(ControlError number, const QString &detail)
{
    switch (number) {
    case ErrInvalidPropertyValue:
        return QStringLiteral("Invalid property value");
    case ErrSubscriptOutOfRange:
        return QStringLiteral("Subscript out of range");
    case ErrControlArrayElement:
        // Detail 7 gives "Control array element '7' doesn't exist".
        return QStringLiteral("Control array element '%1' doesn't exist").arg(detail);
    case ErrObjectAlreadyLoaded:
        return QStringLiteral("Object already loaded");
    case ErrInvalidRow:
        return QStringLiteral("Invalid Row value");
    case ErrInvalidCol:
        return QStringLiteral("Invalid Col value");
    case ErrIndexOutOfBounds:
        return QStringLiteral("Index out of bounds");
    case ErrElementNotFound:
        return QStringLiteral("Element not found");
    case ErrKeyNotUnique:
        return QStringLiteral("Key is not unique in collection");
    }
    // Reached by a number that has no case above; the error is then thrown with its number and an
    // empty text.
    return {};
}

} // namespace

void raiseError(ControlError number, const QString &detail)
{
    throw base::Error(number, descriptionOf(number, detail));
}

} // namespace controls
