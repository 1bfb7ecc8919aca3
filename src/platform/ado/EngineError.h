#pragma once

#include "Error.h"

class QSqlError;

namespace ado {

// An engine's or Qt SQL's failure as an ado::Error, the engine's own text kept. (Qt's own
// error kinds do not tell a refused statement from a lost connection, so the caller says.)
Error engineError(const QSqlError &error, int number = Error::DatabaseFailure);

} // namespace ado
