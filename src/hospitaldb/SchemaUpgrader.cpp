#include "SchemaUpgrader.h"

#include "Ddl.h"
#include "ServerClock.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Transaction.h"

using namespace Qt::StringLiterals;

namespace hospitaldb {

void SchemaUpgrader::upgrade(ado::Connection &connection, const SchemaModule &module)
{
    const Ddl ddl(connection.engine());
    const QString schema = ddl.createSchema(module.database);
    if (!schema.isEmpty())
        connection.Execute(schema);
    connection.Execute(u"CREATE TABLE IF NOT EXISTS "_s + module.database +
                       u".tbSchemaVersion (Version INTEGER PRIMARY KEY, AppliedAt TEXT NOT NULL)"_s);

    for (const SchemaStep &step : module.steps) {
        if (step.version <= version(connection, module.database))
            continue;
        ado::Transaction transaction(connection);
        // SQLite's write transaction already excludes other writers; PostgreSQL needs the lock.
        if (ddl.isPostgres())
            connection.Execute(u"LOCK TABLE "_s + module.database + u".tbSchemaVersion IN EXCLUSIVE MODE"_s);
        // Read again inside the transaction: another program may have upgraded meanwhile.
        if (step.version <= version(connection, module.database))
            continue;
        step.apply(connection, ddl);
        connection.Execute(u"INSERT INTO "_s + module.database +
                               u".tbSchemaVersion (Version, AppliedAt) VALUES (?, ?)"_s,
                           {step.version, ServerClock::now(connection)});
        transaction.commit();
    }
}

int SchemaUpgrader::version(ado::Connection &connection, const QString &database)
{
    if (!versionTableExists(connection, database))
        return 0;
    ado::Recordset rs = connection.Execute(u"SELECT MAX(Version) FROM "_s + database + u".tbSchemaVersion"_s);
    return rs.Eof() ? 0 : static_cast<int>(rs.Fields(0).Value().toInt());
}

bool SchemaUpgrader::versionTableExists(ado::Connection &connection, const QString &database)
{
    ado::Recordset rs =
        connection.engine() == ado::ConnectionString::Engine::Postgres
            ? connection.Execute(u"SELECT COUNT(*) FROM information_schema.tables "
                                 u"WHERE table_schema = ? AND table_name = 'tbschemaversion'"_s,
                                 {database.toLower()})
            : connection.Execute(u"SELECT COUNT(*) FROM "_s + database +
                                 u".sqlite_master WHERE type = 'table' AND name = 'tbSchemaVersion'"_s);
    return !rs.Eof() && rs.Fields(0).Value().toInt() > 0;
}

} // namespace hospitaldb
