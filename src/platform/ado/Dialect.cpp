/*
 * Chooses the SQL dialect by the connection's engine; both objects are built on the first call and
 * shared by every caller.
 */
#include "Dialect.h"

#include "Connection.h"
#include "PostgresDialect.h"
#include "SqliteDialect.h"

namespace ado {

const Dialect &Dialect::of(const Connection &connection)
{
    static const SqliteDialect sqlite;
    static const PostgresDialect postgres;
    if (connection.engine() == ConnectionString::Engine::Postgres)
        return postgres;
    return sqlite;
}

} // namespace ado
