#include "PostgresRowReader.h"

#include "PostgresSession.h"

#include <libpq-fe.h>

#include <utility>

namespace ado {

PostgresRowReader::PostgresRowReader(PostgresSession &session, const QString &sql,
                                     const QList<Variant> &parameters)
    : m_session(&session), m_cursor("veku_cursor_" + QByteArray::number(++session.m_nextCursor))
{
    // A cursor without HOLD lives only in a transaction.
    m_ownTransaction = session.transactionState() == EngineSession::TransactionState::Idle;
    if (m_ownTransaction)
        session.run(QStringLiteral("BEGIN"));
    try {
        session.runWithValues(
            QStringLiteral("DECLARE %1 NO SCROLL CURSOR FOR %2").arg(QString::fromLatin1(m_cursor), sql),
            parameters);
        m_names = session.take(PQdescribePortal(session.m_link, m_cursor.constData())).fieldNames();
    } catch (const base::Error &) {
        finish();
        throw;
    }
    session.m_readers.append(this);
}

PostgresRowReader::~PostgresRowReader()
{
    finish();
}

bool PostgresRowReader::read(int count, QList<QList<Variant>> &rows)
{
    if (!m_session)
        return false;
    if (count <= 0)
        return true;
    Recordset batch;
    try {
        batch = m_session->run(
            QStringLiteral("FETCH FORWARD %1 FROM %2").arg(count).arg(QString::fromLatin1(m_cursor)));
    } catch (const base::Error &) {
        // The caller's transaction is left failed, as a failed statement leaves it.
        finish();
        throw;
    }
    rows.append(batch.rows());
    if (batch.RecordCount() == count)
        return true;
    finish();
    return false;
}

void PostgresRowReader::finish()
{
    PostgresSession *const session = std::exchange(m_session, nullptr);
    if (!session)
        return;
    session->m_readers.removeOne(this);
    if (session->linkLost())
        return;
    try {
        if (m_ownTransaction) {
            // It read and nothing else ran in it: a failed one or a whole one ends the same way.
            session->run(QStringLiteral("ROLLBACK"));
        } else if (session->transactionState() == EngineSession::TransactionState::Active) {
            session->run(QStringLiteral("CLOSE %1").arg(QString::fromLatin1(m_cursor)));
        }
    } catch (const base::Error &) {
        // Every row asked for is in hand; a link that failed here is known to the session as lost.
    }
}

} // namespace ado
