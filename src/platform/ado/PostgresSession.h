#pragma once

#include "ConnectionString.h"
#include "EngineSession.h"
#include "StatementLru.h"

#include "platform/base/Error.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct pg_conn;
struct pg_result;

namespace ado {

class PostgresRowReader;

// A PostgreSQL session on libpq: statements prepared once by name, values sent by the protocol
// in text form, results read straight from libpq into Variants.
class PostgresSession : public EngineSession
{
public:
    // Connects and sets the session up; throws base::Error (ConnectionFailure) with libpq's
    // reason. Without a password libpq takes one from the user's pgpass file.
    PostgresSession(const ConnectionString &settings, const QString &password,
                    const QStringList &searchOrder);
    ~PostgresSession() override;
    PostgresSession(const PostgresSession &) = delete;
    PostgresSession &operator=(const PostgresSession &) = delete;

    Recordset run(const QString &sql) override;
    Recordset execute(const QString &sql, const QList<Variant> &parameters) override;
    // A query's rows through a cursor, fetched as they are read.
    std::unique_ptr<RowReader> openReader(const QString &sql, const QList<Variant> &parameters) override;
    void forgetStatements() override;
    void setSearchOrder(const QStringList &databases) override;

    TransactionState transactionState() const override;
    bool linkLost() const override;
    void reopen() override;

private:
    friend class PostgresRowReader;

    // A statement prepared on the server under its name; once dropped, noted for DEALLOCATE.
    class Statement
    {
    public:
        Statement(QByteArray name, int parameterCount, QList<QByteArray> &forgotten);
        Statement(Statement &&other) noexcept;
        Statement &operator=(Statement &&) = delete;
        ~Statement();

        const QByteArray &name() const { return m_name; }
        int parameterCount() const { return m_parameterCount; }

    private:
        QByteArray m_name;
        int m_parameterCount;
        QList<QByteArray> *m_forgotten;
    };
    using Lease = StatementLru<Statement>::Lease;

    // The statement of this text out of the cache, prepared now unless kept; throws base::Error
    // when refused.
    Lease lease(const QString &sql);
    // Drops on the server the statements no longer kept, when no transaction is open.
    void deallocateForgotten();
    void sendSearchPath(const QString &path);
    // Text with '?' marks run once with its values, not prepared; throws base::Error on failure.
    Recordset runWithValues(const QString &sql, const QList<Variant> &parameters);
    // The link's cursors are gone: their readers read nothing more.
    void abandonReaders();
    // Takes the result, checks it and converts its rows (a described cursor's columns, without
    // rows); throws base::Error on failure.
    Recordset take(pg_result *result);
    // Notes a lost link.
    base::Error failure(const pg_result *result);

    pg_conn *m_link = nullptr;
    QList<QByteArray> m_forgotten; // before the statements, which note themselves in it
    StatementLru<Statement> m_statements;
    quint64 m_nextStatement = 0;
    QString m_searchPath;     // the one the server has
    QString m_openSearchPath; // the one a reconnect starts with
    bool m_lost = false;
    QList<PostgresRowReader *> m_readers;
    quint64 m_nextCursor = 0;
};

} // namespace ado
