#pragma once

#include "RowReader.h"

#include <QByteArray>
#include <QStringList>

namespace ado {

class PostgresSession;

// A query's rows read through a server-side cursor, each batch fetched when it is asked for.
// Outside a transaction the reader opens one of its own for the cursor and ends it with the
// last row, a failure, or the reader.
class PostgresRowReader final : public RowReader
{
public:
    // Declares the cursor; throws base::Error as execute does.
    PostgresRowReader(PostgresSession &session, const QString &sql, const QList<Variant> &parameters);
    ~PostgresRowReader() override;
    PostgresRowReader(const PostgresRowReader &) = delete;
    PostgresRowReader &operator=(const PostgresRowReader &) = delete;

    const QStringList &fieldNames() const override { return m_names; }
    bool read(int count, QList<QList<Variant>> &rows) override;

    // The session's link is gone or new: there is no cursor to close.
    void abandon() { m_session = nullptr; }

private:
    // Closes the cursor and ends the reader's own transaction; a link already lost is left as it is.
    // Throws nothing.
    void finish();

    PostgresSession *m_session;
    QByteArray m_cursor;
    QStringList m_names;
    bool m_ownTransaction = false;
};

} // namespace ado
