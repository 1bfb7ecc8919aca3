#pragma once

#include "platform/ado/Variant.h"

#include <QString>

#include <memory>

namespace ado {
class Connection;
}

namespace his {

// A component's own connection to the hospital databases, opened from a connection string
// and checked by reading the table the component works on.
class OwnConnection
{
public:
    // True when open and answering, false when it could not be opened; Null when there was
    // no connection string to open.
    ado::Variant open(const QString &connectionString, const QString &checkTable);
    std::shared_ptr<ado::Connection> connection() const { return m_connection; }

private:
    std::shared_ptr<ado::Connection> m_connection;
};

} // namespace his
