/*
 * Opens a connection, tries it on a given table and keeps it only if both steps succeed.
 */
#include "his/OwnConnection.h"

#include "platform/ado/Connection.h"
#include "platform/base/Error.h"

namespace his {

ado::Variant OwnConnection::open(const QString &connectionString, const QString &checkTable)
{
    // The former connection is dropped first, so after a failure connection() gives null and not
    // the old one.
    m_connection.reset();
    if (connectionString.trimmed().isEmpty())
        return ado::Variant::null();
    auto connection = std::make_shared<ado::Connection>();
    try {
        connection->Open(connectionString);
        // The condition is never true, so no rows come back, yet the statement still fails when
        // the table is missing or unreadable.
        connection->Execute(QStringLiteral("SELECT 1 FROM %1 WHERE 1 = 0").arg(checkTable));
    } catch (const base::Error &) {
        return false;
    }
    m_connection = std::move(connection);
    return true;
}

} // namespace his
