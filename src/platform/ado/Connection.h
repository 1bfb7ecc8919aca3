#pragma once

#include "ConnectionString.h"
#include "Recordset.h"
#include "Variant.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace ado {

// The one database connection of the program. Both engines, one code path:
// SQLite with one file per hospital database attached under its name, or PostgreSQL with
// one schema per hospital database. Not copyable: holders share it by pointer.
class Connection
{
public:
    enum CursorLocationEnum { adUseServer = 2, adUseClient = 3 };

    // The hospital databases every connection reaches.
    static const QStringList &hospitalDatabases();

    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Opens and checks the connection; throws ado::Error with the engine's reason.
    void Open(const QString &connectionString);
    void Close();
    bool isOpen() const;

    QString ConnectionString() const;
    const ado::ConnectionString &settings() const { return m_settings; }
    ado::ConnectionString::Engine engine() const { return m_settings.engine; }

    // Where unqualified tables and bare procedure names resolve.
    QString DefaultDatabase() const { return m_defaultDatabase; }
    void setDefaultDatabase(const QString &database);

    int CursorLocation() const { return m_cursorLocation; }
    void setCursorLocation(int location) { m_cursorLocation = location; }

    // SQL text with '?' placeholders, every value bound. Returns the rows the statement gives
    // (an empty, open recordset for statements without rows).
    Recordset Execute(const QString &sql, const QList<Variant> &parameters = {});
    // A stored procedure by name ("CLINICAL_AREA..sp_X", "sp_X" in the default database),
    // positional arguments. A procedure marked as writing runs in its own transaction
    // unless one is already open.
    Recordset ExecuteProcedure(const QString &name, const QList<Variant> &arguments = {});
    // A scalar function by name, as the procedures' SQL text would call it.
    Variant ExecuteFunction(const QString &name, const QList<Variant> &arguments = {});

    // Nested calls use savepoints; only the outermost commits. On SQLite the outermost
    // begins with BEGIN IMMEDIATE.
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    int transactionDepth() const { return m_transactionDepth; }

    // "DB..name" and "DB.dbo.name" to the engine's "DB.name"; quoted text is left alone.
    static QString rewriteNames(const QString &sql);

    // The Qt SQL connection underneath, for the procedures that run on it.
    QSqlDatabase &database() { return m_db; }

private:
    void openSqlite();
    void openPostgres();
    void applySearchOrder();

    ado::ConnectionString m_settings;
    QString m_connectionName;
    QSqlDatabase m_db;
    QString m_defaultDatabase;
    int m_cursorLocation = adUseServer;
    int m_transactionDepth = 0;
};

} // namespace ado
