#pragma once

#include "RowReader.h"
#include "SqliteSession.h"

#include <QByteArray>
#include <QVarLengthArray>

namespace ado {

// Rows of one SQLite statement stepped as they are asked for. The statement stays out of the
// session's cache while the reader reads and goes back, reset, once the last row is read or the
// reader goes.
class SqliteRowReader final : public RowReader
{
public:
    SqliteRowReader(SqliteSession &session, SqliteSession::Lease lease);
    ~SqliteRowReader() override;
    SqliteRowReader(const SqliteRowReader &) = delete;
    SqliteRowReader &operator=(const SqliteRowReader &) = delete;

    // Binds the values and steps to the first row; throws base::Error as execute does.
    void start(const QList<Variant> &parameters);

    const QStringList &fieldNames() const override { return m_names; }
    bool read(int count, QList<QList<Variant>> &rows) override;

    // The session is closing: the statement is finalized, never put back.
    void abandon();

private:
    sqlite3_stmt *statement() const;
    // Steps past the row in hand; at the end, or failing, the statement is given back.
    void step();
    void finish();

    SqliteSession *m_session;
    SqliteSession::Lease m_lease;
    quint64 m_generation;
    // Bound without a copy: the bytes live until the statement is reset.
    QVarLengthArray<QByteArray, 16> m_texts;
    QStringList m_names;
    bool m_hasRow = false;
};

} // namespace ado
