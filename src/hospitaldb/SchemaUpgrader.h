#pragma once

#include "SchemaModule.h"

#include <QString>

namespace ado {
class Connection;
}

namespace hospitaldb {

// Brings one hospital database to its current version: each missing step in a transaction of
// its own, recorded in the database's tbSchemaVersion.
class SchemaUpgrader
{
public:
    static void upgrade(ado::Connection &connection, const SchemaModule &module);
    // Highest step applied, 0 when the database has none yet.
    static int version(ado::Connection &connection, const QString &database);

private:
    static bool versionTableExists(ado::Connection &connection, const QString &database);
};

} // namespace hospitaldb
