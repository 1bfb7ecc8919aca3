/*
 * Keeps one connection for reuse, and replaces it when it has closed or the connection string
 * differs.
 */
#include "his/ComponentConnection.h"

#include "platform/ado/Connection.h"

namespace his {

ado::Connection &ComponentConnection::open(const QString &connectionString)
{
    if (!m_connection || !m_connection->isOpen() || connectionString != m_connectionString) {
        m_connection.reset();
        auto connection = std::make_unique<ado::Connection>();
        connection->Open(connectionString);
        // Stored after Open succeeds, so after a failure the next call tries afresh.
        m_connection = std::move(connection);
        m_connectionString = connectionString;
    }
    return *m_connection;
}

} // namespace his
