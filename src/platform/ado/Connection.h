#pragma once

#include "Catalogue.h"
#include "ConnectionString.h"
#include "Recordset.h"
#include "RowReader.h"
#include "Variant.h"

#include "platform/base/Error.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <utility>

struct sqlite3;

namespace ado {

class EngineSession;
class ProcedureCall;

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

    // Opens and checks the connection; throws base::Error with the engine's reason.
    void Open(const QString &connectionString);
    // The same as another user: on PostgreSQL as that user with that password (kept by the
    // driver only, never shown); SQLite has no users and ignores both.
    void Open(const QString &connectionString, const QString &user, const QString &password);
    void Close();
    // Open and not closed; a PostgreSQL connection whose link was lost counts as open.
    bool isOpen() const;

    QString ConnectionString() const;
    const ado::ConnectionString &settings() const { return m_settings; }
    ado::ConnectionString::Engine engine() const { return m_settings.engine; }

    // Where unqualified tables and bare procedure names resolve.
    QString DefaultDatabase() const { return m_defaultDatabase; }
    void setDefaultDatabase(const QString &database);

    int CursorLocation() const { return m_cursorLocation; }
    void setCursorLocation(int location) { m_cursorLocation = location; }

    // One statement of SQL text with '?' placeholders, every value bound. Returns the rows the
    // statement gives (an empty, open recordset for statements without rows). Name tables with
    // their database in DDL: on SQLite an unqualified CREATE goes to the empty main database.
    Recordset Execute(const QString &sql, const QList<Variant> &parameters = {});
    // The same for a long result read a batch at a time (reports). The reader must go before the
    // connection runs anything else.
    std::unique_ptr<RowReader> OpenReader(const QString &sql, const QList<Variant> &parameters = {});
    // A stored procedure by name ("CLINICAL_AREA..sp_X", "sp_X" in the default database),
    // positional arguments. A procedure marked as writing runs in its own transaction, or in
    // a savepoint of the caller's: a failure undoes what it wrote, and only that.
    Recordset ExecuteProcedure(const QString &name, const QList<Variant> &arguments = {});
    // The same with the values given by parameter name, put in the procedure's order.
    Recordset ExecuteProcedure(const ProcedureCall &call);
    // A scalar function by name, as the procedures' SQL text would call it.
    Variant ExecuteFunction(const QString &name, const QList<Variant> &arguments = {});

    // Nested calls use savepoints; only the outermost commits. On SQLite the outermost
    // begins with BEGIN IMMEDIATE. After a statement fails inside a level, that level can only
    // roll back (as on PostgreSQL): its CommitTrans rolls it back and throws. A failed commit
    // has rolled its level back.
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    int transactionDepth() const { return m_transactionDepth; }

    // "DB..name" and "DB.dbo.name" to the engine's "DB.name"; quoted text is left alone.
    static QString rewriteNames(const QString &sql);
    // SQLite before 3.35 lacks what the procedures use (RETURNING, DROP COLUMN).
    static bool isSupportedSqliteVersion(const QString &version);

    // The SQLite connection underneath (null on PostgreSQL), for hooks of the engine's own such
    // as busy handlers and functions; statements go through Execute.
    sqlite3 *sqliteHandle() const;

private:
    friend class ConnectionRowReader;

    // Reopens a PostgreSQL connection whose link was lost, unless a transaction was open on it.
    void requireOpen();
    void requireUsableTransaction() const;
    // Runs engine text without the statement cache (transaction control, settings); a failure
    // of a lost link gives the lost link's one message.
    void run(const QString &sql);
    base::Error failure(const base::Error &error) const;
    bool linkLost() const;
    void applySearchOrder();
    QStringList searchOrder() const;
    void noteFailure();
    bool engineHoldsTransaction() const;
    void rollbackLevel();
    std::pair<QString, QString> splitName(const QString &name) const;
    const Catalogue::ProcedureEntry &procedureEntry(const QString &name);
    Recordset runProcedure(const Catalogue::ProcedureEntry &entry, const QList<Variant> &arguments);

    ado::ConnectionString m_settings;
    std::unique_ptr<EngineSession> m_session;
    // Procedures by the name the caller gave, as resolved in the current default database.
    QHash<QString, const Catalogue::ProcedureEntry *> m_procedures;
    QString m_defaultDatabase;
    int m_cursorLocation = adUseServer;
    int m_transactionDepth = 0;
    // The transaction level at which a statement failed; that level can only roll back.
    int m_failedLevel = 0;
    QString m_password; // only while an Open with a password runs
};

} // namespace ado
