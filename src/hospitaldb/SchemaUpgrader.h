#pragma once

#include "SchemaCheck.h"
#include "SchemaModule.h"

#include <QList>
#include <QString>

namespace ado {
class Connection;
}

namespace hospitaldb {

// Brings the hospital databases to their current version in one transaction under one lock,
// so that programs upgrading at once wait for each other; each step is recorded in its
// database's tbSchemaVersion.
class SchemaUpgrader
{
public:
    // Throws base::Error with SchemaCheck's words when the databases do not allow the intent.
    static void upgrade(ado::Connection &connection, const QList<SchemaModule> &modules,
                        SchemaCheck::Intent intent);
    // Highest step applied, 0 when the database has none yet.
    static int version(ado::Connection &connection, const QString &database);

private:
    static void lock(ado::Connection &connection);
    static void upgradeModule(ado::Connection &connection, const SchemaModule &module);
    static bool versionTableExists(ado::Connection &connection, const QString &database);
};

} // namespace hospitaldb
