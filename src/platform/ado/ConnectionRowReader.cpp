/*
 * Forwards each batch request to the engine's reader and, on a base::Error, has the connection
 * mark its transaction level and choose the error to throw.
 */
#include "ConnectionRowReader.h"

#include "Connection.h"

#include <utility>

namespace ado {

// Holds the connection by reference, so the connection must outlive it.
ConnectionRowReader::ConnectionRowReader(Connection &connection, std::unique_ptr<RowReader> engineReader)
    : m_connection(connection), m_reader(std::move(engineReader))
{
}

bool ConnectionRowReader::read(int count, QList<QList<Variant>> &rows)
{
    try {
        return m_reader->read(count, rows);
    } catch (const base::Error &error) {
        m_connection.noteFailure();
        throw m_connection.failure(error);
    }
}

} // namespace ado
