#pragma once

#include "SchemaModule.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ado {
class Connection;
}

// The hospital's databases as this program's server keeps them: schema by version on both
// engines, the stored procedures and functions, users and demo data.
namespace hospitaldb {

// Registers every procedure and function in the connection layer's catalogue, and SQLite's
// upper() for every letter on the SQLite connections opened afterwards (once).
void registerProcedures();

// Every hospital database with the steps that build it, in the order they are created.
QList<SchemaModule> schemaModules();

// Creates each hospital database (schema) that is missing and upgrades each to the current
// version, under one lock. Safe to run again, also by several programs at once. Throws
// base::Error, changing nothing, when a database is newer than this program or some are missing.
void createOrUpgrade(ado::Connection &connection);

// The same for a new place only: databases that exist must already be current.
void create(ado::Connection &connection);

// Empty when this program can work on the hospital databases as they are; otherwise why not, in
// words (newer, older, not created, some missing). The program calls it as the function
// CLINICAL_AREA..fn_SchemaCheck.
QString schemaProblem(ado::Connection &connection);

// The schema version of one hospital database, 0 where it does not exist yet.
int schemaVersion(ado::Connection &connection, const QString &database);

// The version createOrUpgrade brings the database to; 0 for a name that is none of them.
int currentVersion(const QString &database);

} // namespace hospitaldb
