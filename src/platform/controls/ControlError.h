#pragma once

// The runtime's failures of the controls (bad index, bad property value), raised with the
// numbers and texts the error report shows.
#include "platform/base/Error.h"

#include <QString>

namespace controls {

enum ControlError {
    ErrInvalidPropertyValue = 380,
    ErrSubscriptOutOfRange = 381,
    ErrControlArrayElement = 340,
    ErrObjectAlreadyLoaded = 360,
    ErrInvalidRow = 30009,
    ErrInvalidCol = 30010,
    ErrIndexOutOfBounds = 35600,
    ErrElementNotFound = 35601,
    ErrKeyNotUnique = 35602,
};

// Throws base::Error with the number and its description; detail fills the element number of
// ErrControlArrayElement and is ignored otherwise.
[[noreturn]] void raiseError(ControlError number, const QString &detail = {});

} // namespace controls
