/*
 * Steps a leased statement one row ahead of its caller. start binds the values and fetches the
 * first row, read copies the row in hand and steps on, and finish resets the statement and offers
 * it to the session's cache. The session lists its open readers and calls abandon on them when it
 * closes. After finish or abandon the session pointer is null, and a further finish does nothing.
 */
#include "SqliteRowReader.h"

#include <sqlite3.h>

#include <algorithm>
#include <utility>

namespace ado {

SqliteRowReader::SqliteRowReader(SqliteSession &session, SqliteSession::Lease lease)
    : m_session(&session), m_lease(std::move(lease)), m_generation(session.m_generation)
{
    m_session->m_readers.append(this);
}

SqliteRowReader::~SqliteRowReader()
{
    finish();
}

sqlite3_stmt *SqliteRowReader::statement() const
{
    return m_lease.empty() ? nullptr : m_lease.front().second.get();
}

void SqliteRowReader::start(const QList<Variant> &parameters)
{
    sqlite3_stmt *const stepped = statement();
    if (!stepped) { // the text held only comments or white space
        finish();
        return;
    }
    m_session->bind(stepped, parameters, m_texts);
    const int columns = sqlite3_column_count(stepped);
    m_names.reserve(columns);
    for (int i = 0; i < columns; ++i)
        m_names.append(QString::fromUtf8(sqlite3_column_name(stepped, i)));
    step();
}

bool SqliteRowReader::read(int count, QList<QList<Variant>> &rows)
{
    if (!m_hasRow)
        return false;
    sqlite3_stmt *const stepped = statement();
    const int columns = static_cast<int>(m_names.size());
    // The reservation is capped, so a huge count does not claim memory for rows that may not
    // exist.
    rows.reserve(rows.size() + std::clamp(count, 0, 4096));
    for (int n = 0; n < count && m_hasRow; ++n) {
        SqliteSession::appendRow(stepped, columns, rows);
        step();
    }
    // False can come together with rows: with 3 rows, read(2) gives two and true, the next read(2)
    // gives one and false.
    return m_hasRow;
}

void SqliteRowReader::step()
{
    const int code = sqlite3_step(statement());
    m_hasRow = code == SQLITE_ROW;
    if (m_hasRow)
        return;
    // The engine's text is read before the reset clears it.
    if (code != SQLITE_DONE) {
        const base::Error error = m_session->failure(code, base::Error::DatabaseFailure);
        finish();
        throw error;
    }
    finish();
}

void SqliteRowReader::finish()
{
    m_hasRow = false;
    if (!m_session)
        return;
    m_session->m_readers.removeOne(this);
    if (sqlite3_stmt *const stepped = statement())
        sqlite3_reset(stepped);
    m_texts.clear();
    // Statements resolved before the cache was dropped are not kept.
    if (m_generation == m_session->m_generation)
        m_session->m_statements.put(std::move(m_lease));
    // If the cache was dropped meanwhile, the lease still holds the statement and this finalizes
    // it.
    m_lease.clear();
    m_session = nullptr;
}

void SqliteRowReader::abandon()
{
    // The session's list is left alone, because the session is looping over it during this call.
    m_hasRow = false;
    m_lease.clear();
    m_texts.clear();
    m_session = nullptr;
}

} // namespace ado
