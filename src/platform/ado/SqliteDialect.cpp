/*
 * Supplies SQLite's wording: an empty row lock and local time to the second.
 */
#include "SqliteDialect.h"

namespace ado {

QString SqliteDialect::rowLock() const
{
    return {};
}

QString SqliteDialect::serverNowQuery() const
{
    return QStringLiteral("SELECT strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')");
}

} // namespace ado
