#include "StatementCache.h"

#include "Connection.h"
#include "EngineError.h"

#include <QSqlError>

namespace ado {

namespace {

// Distinct texts are few in a program that binds every value; a text built from input would
// grow the cache without end, so it starts afresh past this size.
constexpr std::size_t MaximumStatements = 500;

// PostgreSQL's PREPARE takes only these statements.
bool preparable(const QString &sql)
{
    qsizetype i = 0;
    while (i < sql.size() && (sql[i].isSpace() || sql[i] == u'('))
        ++i;
    qsizetype end = i;
    while (end < sql.size() && sql[end].isLetter())
        ++end;
    const QStringView word = QStringView(sql).mid(i, end - i);
    for (const char *keyword : {"select", "insert", "update", "delete", "with", "values", "table"}) {
        if (word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

StatementCache::StatementCache(const QSqlDatabase &database, bool postgres)
    : m_database(database), m_postgres(postgres)
{
}

StatementCache::Statement &StatementCache::statement(const QString &sql)
{
    const auto found = m_statements.find(sql);
    if (found != m_statements.end())
        return found->second;
    if (m_statements.size() >= MaximumStatements)
        m_statements.clear();
    Statement entry;
    entry.text = Connection::rewriteNames(sql);
    entry.prepared = !m_postgres || preparable(entry.text);
    entry.query = QSqlQuery(m_database);
    entry.query.setForwardOnly(true);
    entry.query.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (entry.prepared && !entry.query.prepare(entry.text))
        throw engineError(entry.query.lastError());
    return m_statements.emplace(sql, std::move(entry)).first->second;
}

void StatementCache::clear()
{
    m_statements.clear();
}

} // namespace ado
