#pragma once

// LIKE patterns built from typed text, so that '%' and '_' typed by the user match themselves.

#include <QString>

namespace his::like {

// The pattern for "starts with the text", escaped with '!' (statements say ESCAPE '!').
QString startsWith(const QString &text);

} // namespace his::like
