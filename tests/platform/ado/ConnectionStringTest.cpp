/*
 * Checks how connection strings are read, written and refused. Accepted text is parsed and
 * compared field by field, and toString() has to give text that parses back to the same values.
 * Refused text has to raise a base::Error that does not repeat a password, whether it goes through
 * parse() or through Connection::Open().
 */
#include "platform/ado/ConnectionString.h"
#include "platform/ado/Connection.h"
#include "platform/base/Error.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using ado::ConnectionString;

TEST(ConnectionString, ParsesBothEngines)
{
    const ConnectionString sqlite = ConnectionString::parse(u"Engine=SQLite;Data Folder=/var/lib/veku"_s);
    EXPECT_EQ(sqlite.engine, ConnectionString::Engine::Sqlite);
    EXPECT_EQ(sqlite.dataFolder, u"/var/lib/veku"_s);

    // Keys and the engine name are taken in any case, spaces around them are dropped, and a
    // semicolon at the end is allowed.
    const ConnectionString pg =
        ConnectionString::parse(u" engine = postgresql ; HOST=/run/pg;Port=6543;Database=veku;User=nurse;"_s);
    EXPECT_EQ(pg.engine, ConnectionString::Engine::Postgres);
    EXPECT_EQ(pg.host, u"/run/pg"_s);
    EXPECT_EQ(pg.port, 6543);
    EXPECT_EQ(pg.database, u"veku"_s);
    EXPECT_EQ(pg.user, u"nurse"_s);
}

TEST(ConnectionString, ToStringParsesBack)
{
    ConnectionString odd;
    odd.engine = ConnectionString::Engine::Sqlite;
    // Unless toString() quotes this value, the semicolon would end it early and the space at its
    // end would be lost.
    odd.dataFolder = u"/data/a;b \"c\" "_s;
    ConnectionString pg;
    pg.engine = ConnectionString::Engine::Postgres;
    pg.host = u"db.example"_s;
    pg.port = 5433;
    pg.database = u"veku"_s;
    pg.user = u"nurse"_s;
    for (const ConnectionString &original : {odd, pg}) {
        const QString text = original.toString();
        const ConnectionString back = ConnectionString::parse(text);
        EXPECT_EQ(back.engine, original.engine) << text.toStdString();
        EXPECT_EQ(back.dataFolder, original.dataFolder) << text.toStdString();
        EXPECT_EQ(back.host, original.host);
        EXPECT_EQ(back.port, original.port);
        EXPECT_EQ(back.database, original.database);
        EXPECT_EQ(back.user, original.user);
    }
    // Fixes the exact text as well: the order of the keys, and no entry for the empty data folder.
    EXPECT_EQ(pg.toString(), u"Engine=PostgreSQL;Host=db.example;Port=5433;Database=veku;User=nurse"_s);
}

TEST(ConnectionString, RefusesBadText)
{
    // Each text has a single kind of fault, such as a password, a missing or unknown engine, an
    // unknown or repeated key, a port that is not a number, or a quote left open.
    const QString cases[] = {
        u"Engine=PostgreSQL;Database=veku;User=nurse;Password=secret"_s,
        u"Engine=PostgreSQL;Database=veku;pwd=secret"_s,
        u"Data Folder=/tmp"_s,
        u"Engine=Oracle;Database=x"_s,
        u"Engine=SQLite;Data Folder=/tmp;Colour=blue"_s,
        u"Engine=SQLite"_s,
        u"Engine=PostgreSQL;Host=/run/pg"_s,
        u"Engine=PostgreSQL;Database=veku;Port=eighty"_s,
        u"Engine=SQLite;Data Folder=/tmp;Data Folder=/var"_s,
        u"Engine=SQLite;Data Folder=\"/tmp"_s,
        u"Engine=SQLite;stray;Data Folder=/tmp"_s,
    };
    for (const QString &text : cases) {
        try {
            ConnectionString::parse(text);
            // Reached only if parse() did not throw. The failure is recorded and the loop goes on
            // to the next text.
            ADD_FAILURE() << "accepted " << text.toStdString();
        } catch (const base::Error &error) {
            EXPECT_EQ(error.number(), base::Error::ConnectionFailure);
            EXPECT_FALSE(error.description().contains(u"secret"_s)) << error.description().toStdString();
        }
    }
}

TEST(ConnectionString, PasswordRefusalSaysWhereItComesFrom)
{
    try {
        ado::Connection connection;
        // The password is refused while the text is read, so this needs no running server.
        connection.Open(u"Engine=PostgreSQL;Database=veku;Password=secret"_s);
        ADD_FAILURE() << "opened with a password";
    } catch (const base::Error &error) {
        EXPECT_TRUE(error.description().contains(u"pgpass"_s)) << error.description().toStdString();
    }
}
