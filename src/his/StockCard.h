#pragma once

// Writes stock-card movements (BILLING..tbStockCard) on a connection.

#include "his/StockCardArgs.h"

#include <QList>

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

    // The most values one statement binds: far under both engines' bounds (SQLite 32,766,
    // PostgreSQL 65,535); a long posting goes in a few statements, all but the last of one text.
    static constexpr qsizetype MostBoundValues = 1024;

    // One movement row, the omitted positions with their defaults. Refuses (base::Error) a
    // movement without an item code or with a date that is not one, and writes nothing then.
    void append(const StockCardArgs &args);
    // Several movements in their order, with one time stamp, as few statements as the bound
    // allows. Refuses the lot as above, writing nothing, when any one of them cannot be filed.
    void append(const QList<StockCardArgs> &movements);

private:
    ado::Connection &m_connection;
};

} // namespace his
