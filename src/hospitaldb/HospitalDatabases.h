#pragma once

#include <QString>
#include <QStringList>

namespace ado {
class Connection;
}

// The hospital's databases as this program's server keeps them: schema by version on both
// engines, the stored procedures and functions, users and demo data.
namespace hospitaldb {

// Registers every procedure and function in the connection layer's catalogue (once).
void registerProcedures();

// Creates each hospital database (schema) that is missing and upgrades each to the current
// version. Safe to run again.
void createOrUpgrade(ado::Connection &connection);

// The schema version of one hospital database, 0 where it does not exist yet.
int schemaVersion(ado::Connection &connection, const QString &database);

// The version createOrUpgrade brings the database to; 0 for a name that is none of them.
int currentVersion(const QString &database);

} // namespace hospitaldb
