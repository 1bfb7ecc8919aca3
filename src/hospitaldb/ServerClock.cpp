/*
 * Gets the server's local time with the dialect's query, either run at once and read as text or
 * wrapped in parentheses for another statement.
 */
#include "ServerClock.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Dialect.h"

using namespace Qt::StringLiterals;

namespace hospitaldb {

QString ServerClock::now(ado::Connection &connection)
{
    return connection.Execute(ado::Dialect::of(connection).serverNowQuery()).Fields(0).Value().toText();
}

QString ServerClock::today(ado::Connection &connection)
{
    // The first ten characters are the date: "2024-03-05 14:07:09" gives "2024-03-05".
    return now(connection).left(10);
}

QString ServerClock::expression(const ado::Connection &connection)
{
    return u'(' + ado::Dialect::of(connection).serverNowQuery() + u')';
}

} // namespace hospitaldb
