#pragma once

#include <memory>

namespace ado {
class Connection;
}

namespace his {

// The patient component's admission records, on the component's connection.
class clsAdmission
{
public:
    explicit clsAdmission(std::shared_ptr<ado::Connection> connection) : m_connection(std::move(connection))
    {
    }

private:
    std::shared_ptr<ado::Connection> m_connection;
};

} // namespace his
