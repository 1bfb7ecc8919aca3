#pragma once

#include "platform/base/Error.h"

class QSqlError;

namespace ado {

// An engine's or Qt SQL's failure as an base::Error, the engine's own text kept. (Qt's own
// error kinds do not tell a refused statement from a lost connection, so the caller says.)
base::Error engineError(const QSqlError &error, int number = base::Error::DatabaseFailure);

} // namespace ado
