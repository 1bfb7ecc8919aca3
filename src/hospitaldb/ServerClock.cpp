#include "ServerClock.h"

#include "platform/ado/Connection.h"

using namespace Qt::StringLiterals;

namespace hospitaldb {

QString ServerClock::now(ado::Connection &connection)
{
    const QString sql = connection.engine() == ado::ConnectionString::Engine::Postgres
                            ? u"SELECT to_char(LOCALTIMESTAMP, 'YYYY-MM-DD HH24:MI:SS')"_s
                            : u"SELECT strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')"_s;
    return connection.Execute(sql).Fields(0).Value().toText();
}

QString ServerClock::today(ado::Connection &connection)
{
    return now(connection).left(10);
}

} // namespace hospitaldb
