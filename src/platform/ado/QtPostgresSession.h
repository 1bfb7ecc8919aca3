#pragma once

#include "ConnectionString.h"
#include "EngineSession.h"
#include "StatementLru.h"

#include "platform/base/Error.h"

#include <QSqlDatabase>
#include <QSqlQuery>

class QSqlError;

namespace ado {

// PostgreSQL through Qt SQL's driver (QPSQL): one schema per hospital database, reached by the
// search path.
class QtPostgresSession : public EngineSession
{
public:
    // Opens the link; the password, if any, is kept by the driver only. Throws base::Error.
    QtPostgresSession(const ConnectionString &settings, const QString &password);
    ~QtPostgresSession() override;
    QtPostgresSession(const QtPostgresSession &) = delete;
    QtPostgresSession &operator=(const QtPostgresSession &) = delete;

    Recordset run(const QString &sql) override;
    Recordset execute(const QString &sql, const QList<Variant> &parameters) override;
    void forgetStatements() override;
    void setSearchOrder(const QStringList &databases) override;
    TransactionState transactionState() const override;
    bool linkLost() const override;
    void reopen() override;

private:
    void start();
    // The engine's failure; a lost link or an ended session is noted for linkLost().
    base::Error failure(const QSqlError &error);
    Recordset fetch(QSqlQuery &query);

    QString m_connectionName;
    QSqlDatabase m_db;
    StatementLru<QSqlQuery> m_statements;
    QStringList m_searchOrder;
    bool m_sessionEnded = false; // the server ended the session
};

} // namespace ado
