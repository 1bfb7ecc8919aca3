#pragma once

#include "ConnectionString.h"
#include "EngineSession.h"
#include "StatementLru.h"

#include "platform/base/Error.h"

#include <QByteArray>
#include <QList>
#include <QVarLengthArray>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace ado {

class SqliteRowReader;

// SQLite through its own C API: an empty main database file in the data folder with one file per
// hospital database attached under its name, in the search order.
class SqliteSession : public EngineSession
{
public:
    // Opens the main file of the data folder; throws base::Error with the engine's reason.
    explicit SqliteSession(const ConnectionString &settings);
    ~SqliteSession() override;
    SqliteSession(const SqliteSession &) = delete;
    SqliteSession &operator=(const SqliteSession &) = delete;

    Recordset run(const QString &sql) override;
    Recordset execute(const QString &sql, const QList<Variant> &parameters) override;
    // Steps the statement as the rows are read.
    std::unique_ptr<RowReader> openReader(const QString &sql, const QList<Variant> &parameters) override;
    void forgetStatements() override;
    void setSearchOrder(const QStringList &databases) override;
    TransactionState transactionState() const override;
    bool linkLost() const override { return false; }
    void reopen() override {}

    sqlite3 *handle() const { return m_db; }

private:
    friend class SqliteRowReader;

    struct Finalize
    {
        void operator()(sqlite3_stmt *statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;
    using Lease = StatementLru<Statement>::Lease;
    // Text bound without a copy: the bytes must live until the statement is reset.
    using BoundTexts = QVarLengthArray<QByteArray, 16>;

    Statement prepare(const QString &sql, bool persistent) const;
    Lease lease(const QString &sql);
    void bind(sqlite3_stmt *statement, const QList<Variant> &parameters, BoundTexts &texts) const;
    // The row the statement stands on.
    static void appendRow(sqlite3_stmt *statement, int columns, QList<QList<Variant>> &rows);
    // Binds the values, steps through every row and resets the statement, failing or not.
    Recordset fetch(sqlite3_stmt *statement, const QList<Variant> &parameters) const;
    base::Error failure(int code, int number) const;
    void useRollbackJournal(const QString &database);

    QString m_folder;
    sqlite3 *m_db = nullptr;
    StatementLru<Statement> m_statements;
    // Counts the times the cache was dropped, so that a reader's statement from before is not put back.
    quint64 m_generation = 0;
    QList<SqliteRowReader *> m_readers;
};

} // namespace ado
