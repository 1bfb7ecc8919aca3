/*
 * Holds PostgreSQL's wording; the lock clause starts with a space so it can be appended directly.
 */
#include "PostgresDialect.h"

namespace ado {

QString PostgresDialect::rowLock() const
{
    return QStringLiteral(" FOR UPDATE");
}

QString PostgresDialect::serverNowQuery() const
{
    return QStringLiteral("SELECT to_char(LOCALTIMESTAMP, 'YYYY-MM-DD HH24:MI:SS')");
}

} // namespace ado
