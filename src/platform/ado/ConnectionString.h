#pragma once

#include <QString>

namespace ado {

// Where a connection goes. Text form: "Engine=SQLite;Data Folder=/path" or
// "Engine=PostgreSQL;Host=/run/pg;Port=5432;Database=veku;User=nurse". A password is never
// part of it: PostgreSQL takes it from the user's private pgpass file.
struct ConnectionString
{
    enum class Engine { Sqlite, Postgres };

    Engine engine = Engine::Sqlite;
    QString dataFolder; // SQLite: the folder holding one file per hospital database
    QString host;       // PostgreSQL: host name or socket folder
    int port = 5432;
    QString database;
    QString user;

    // Throws base::Error on unknown keys, a missing engine or a "Password" key.
    static ConnectionString parse(const QString &text);
    QString toString() const;
};

} // namespace ado
