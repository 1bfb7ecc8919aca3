#pragma once

#include <QString>

#include <memory>

namespace ado {
class Connection;
}

namespace his {

// The connection a component opens from the connection string each call hands it: opened on
// the first call and again only when the string changes.
class ComponentConnection
{
public:
    // Throws base::Error with the engine's reason when it cannot be opened.
    ado::Connection &open(const QString &connectionString);

private:
    QString m_connectionString;
    std::unique_ptr<ado::Connection> m_connection;
};

} // namespace his
