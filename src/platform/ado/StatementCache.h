#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <unordered_map>

namespace ado {

// The prepared statements of one connection, one per SQL text, with the text already rewritten
// for the engine: a statement run again is neither rewritten nor prepared again.
class StatementCache
{
public:
    struct Statement
    {
        QString text;          // as the engine runs it
        bool prepared = false; // false: PostgreSQL cannot prepare it (DDL and the like)
        QSqlQuery query;
    };

    StatementCache(const QSqlDatabase &database, bool postgres);

    // Throws base::Error when the engine refuses to prepare the text. The reference holds until
    // the next call or clear().
    Statement &statement(const QString &sql);
    void clear();

private:
    QSqlDatabase m_database;
    bool m_postgres;
    std::unordered_map<QString, Statement> m_statements;
};

} // namespace ado
