/*
 * Declares an engine session that owns one Qt connection and the prepared queries made on it.
 */
#pragma once

#include "ConnectionString.h"
#include "EngineSession.h"
#include "StatementLru.h"

#include <QSqlDatabase>
#include <QSqlQuery>

class QSqlError;

namespace ado {

// SQLite through Qt SQL's driver (QSQLITE): the hospital databases attached to an empty main file.
class QtSqliteSession : public EngineSession
{
public:
    explicit QtSqliteSession(const ConnectionString &settings);
    ~QtSqliteSession() override;
    QtSqliteSession(const QtSqliteSession &) = delete;
    QtSqliteSession &operator=(const QtSqliteSession &) = delete;

    Recordset run(const QString &sql) override;
    Recordset execute(const QString &sql, const QList<Variant> &parameters) override;
    void forgetStatements() override;
    void setSearchOrder(const QStringList &databases) override;
    TransactionState transactionState() const override;
    bool linkLost() const override { return false; }
    void reopen() override {}

    // A copy of this handle must not outlive the session, whose destructor removes the connection.
    QSqlDatabase &database() { return m_db; }

private:
    void useRollbackJournal(const QString &database);
    Recordset fetch(QSqlQuery &query);

    QString m_folder;
    // Kept because the connection is removed by name after m_db has been emptied.
    QString m_connectionName;
    QSqlDatabase m_db;
    // Declared after m_db, so that it is also destroyed before it.
    StatementLru<QSqlQuery> m_statements;
};

} // namespace ado
