#pragma once

// Writes stock-card movements (BILLING..tbStockCard) on a connection.

#include "his/StockCardArgs.h"

namespace ado {
class Connection;
}

namespace his {

class StockCard
{
public:
    explicit StockCard(ado::Connection &connection) : m_connection(connection) {}

    // True when the stock card can be reached through the connection.
    static bool isReachable(ado::Connection &connection);

    // One movement row, the omitted positions with their defaults. Refuses (base::Error) a
    // movement without an item code or with a date that is not one, and writes nothing then.
    void append(const StockCardArgs &args);

private:
    ado::Connection &m_connection;
};

} // namespace his
