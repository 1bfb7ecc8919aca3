#pragma once

#include <QString>

#include <memory>

namespace ado {
class Connection;
}

namespace his {

// A component's own connection for the connection string it is given: opened on first use and
// kept for every later call with the same string; another string replaces it.
class ReusedConnection
{
public:
    // Throws base::Error when the string is empty or the connection cannot be opened.
    ado::Connection &forString(const QString &connectionString);
    // The connection in use, empty before the first call.
    std::shared_ptr<ado::Connection> current() const { return m_connection; }

private:
    QString m_connectionString;
    std::shared_ptr<ado::Connection> m_connection;
};

} // namespace his
