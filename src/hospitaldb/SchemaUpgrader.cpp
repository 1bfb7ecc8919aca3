#include "SchemaUpgrader.h"

#include "Ddl.h"
#include "ServerClock.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Transaction.h"
#include "platform/base/Error.h"

using namespace Qt::StringLiterals;

namespace hospitaldb {

namespace {

// The advisory lock of the hospital databases' schema on PostgreSQL ("VEKUSCHM").
constexpr qint64 schemaLockKey = 0x56454B555343484DLL;

} // namespace

void SchemaUpgrader::upgrade(ado::Connection &connection, const QList<SchemaModule> &modules,
                             SchemaCheck::Intent intent)
{
    ado::Transaction transaction(connection);
    lock(connection);
    // Checked under the lock: another program may have created or upgraded meanwhile.
    if (const QString problem = SchemaCheck::problem(connection, modules, intent); !problem.isEmpty())
        throw base::Error(base::Error::DatabaseFailure, problem);
    for (const SchemaModule &module : modules)
        upgradeModule(connection, module);
    transaction.commit();
}

void SchemaUpgrader::lock(ado::Connection &connection)
{
    // SQLite's transaction already writes (BEGIN IMMEDIATE on every attached file).
    if (connection.engine() != ado::ConnectionString::Engine::Postgres)
        return;
    // "already exists, skipping" notices are no news to anyone.
    connection.Execute(u"SET LOCAL client_min_messages TO warning"_s);
    connection.Execute(u"SELECT pg_advisory_xact_lock(?)"_s, {schemaLockKey});
}

void SchemaUpgrader::upgradeModule(ado::Connection &connection, const SchemaModule &module)
{
    const Ddl ddl(connection.engine());
    const int stored = version(connection, module.database);
    if (!module.steps.isEmpty() && stored >= module.steps.constLast().version)
        return;
    const QString schema = ddl.createSchema(module.database);
    if (!schema.isEmpty())
        connection.Execute(schema);
    connection.Execute(u"CREATE TABLE IF NOT EXISTS "_s + module.database +
                       u".tbSchemaVersion (Version INTEGER PRIMARY KEY, AppliedAt TEXT NOT NULL)"_s);
    for (const SchemaStep &step : module.steps) {
        if (step.version <= stored)
            continue;
        step.apply(connection, ddl);
        connection.Execute(u"INSERT INTO "_s + module.database +
                               u".tbSchemaVersion (Version, AppliedAt) VALUES (?, ?)"_s,
                           {step.version, ServerClock::now(connection)});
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
