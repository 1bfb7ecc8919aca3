#pragma once

namespace ado {

class Connection;

// A transaction on the connection that rolls back unless committed. Nested ones are savepoints.
class Transaction
{
public:
    explicit Transaction(Connection &connection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();

private:
    Connection &m_connection;
    int m_level = 0; // the connection's transaction depth this one opened
    bool m_done = false;
};

} // namespace ado
