#pragma once

#include "ConnectionString.h"
#include "EngineSession.h"

#include "platform/base/Error.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <list>

struct pg_conn;
struct pg_result;

namespace ado {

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
    void forgetStatements() override;
    void setSearchOrder(const QStringList &databases) override;

    TransactionState transactionState() const override;
    bool linkLost() const override;
    void reopen() override;

private:
    struct Statement
    {
        QString sql;     // as the caller gave it: the key
        QByteArray name; // on the server
        int parameterCount = 0;
    };

    // The statement of this text, prepared now unless kept; throws base::Error when refused.
    const Statement &prepared(const QString &sql);
    void evict(std::list<Statement>::iterator statement);
    // Drops on the server the statements no longer kept, when no transaction is open.
    void deallocateForgotten();
    void sendSearchPath(const QString &path);
    // Takes the result, checks it and converts its rows; throws base::Error on failure.
    Recordset take(pg_result *result);
    // Notes a lost link.
    base::Error failure(const pg_result *result);

    pg_conn *m_link = nullptr;
    // Most recently used first.
    std::list<Statement> m_statements;
    QHash<QString, std::list<Statement>::iterator> m_byText;
    QList<QByteArray> m_forgotten;
    quint64 m_nextStatement = 0;
    QString m_searchPath;     // the one the server has
    QString m_openSearchPath; // the one a reconnect starts with
    bool m_lost = false;
};

} // namespace ado
