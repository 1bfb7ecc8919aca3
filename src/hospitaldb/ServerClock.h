#pragma once

#include <QString>

namespace ado {
class Connection;
}

namespace hospitaldb {

// The database server's local clock, which time stamps and "today" are taken from, so that
// every workstation agrees.
class ServerClock
{
public:
    // "yyyy-MM-dd HH:mm:ss".
    static QString now(ado::Connection &connection);
    // "yyyy-MM-dd".
    static QString today(ado::Connection &connection);
    // The same time as an expression for the statement that stores it, saving a round trip;
    // on PostgreSQL it is the transaction's time, so every row of one save carries the same.
    static QString expression(const ado::Connection &connection);
};

} // namespace hospitaldb
