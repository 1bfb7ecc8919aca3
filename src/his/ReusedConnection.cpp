/*
 * Keeps one open connection and hands it out again for as long as the connection string stays
 * exactly the same, letter case and spaces included.
 */
#include "his/ReusedConnection.h"

#include "platform/ado/Connection.h"
#include "platform/base/Error.h"

namespace his {

ado::Connection &ReusedConnection::forString(const QString &connectionString)
{
    if (m_connection && m_connection->isOpen() && connectionString == m_connectionString)
        return *m_connection;
    if (connectionString.trimmed().isEmpty())
        throw base::Error(base::Error::ConnectionFailure,
                          QStringLiteral("The component was given no connection string."));
    auto connection = std::make_shared<ado::Connection>();
    connection->Open(connectionString);
    connection->setDefaultDatabase(QStringLiteral("STATION"));
    // Stored only after opening succeeded, so a failed attempt leaves the previous connection and
    // its string in place.
    m_connection = std::move(connection);
    m_connectionString = connectionString;
    return *m_connection;
}

} // namespace his
