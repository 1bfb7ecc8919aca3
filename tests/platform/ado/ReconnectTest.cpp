#include "platform/ado/Connection.h"
#include "platform/ado/Transaction.h"
#include "platform/base/Error.h"
#include "support/PgCluster.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <exception>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// A cluster of this test's own: restarting the test run's one would cut the other tests off.
class OwnCluster
{
public:
    OwnCluster() : m_info(testsupport::PgCluster::start(m_folder.path())) {}
    ~OwnCluster()
    {
        try {
            testsupport::PgCluster::stop(m_folder.path());
        } catch (const std::exception &error) {
            std::fprintf(stderr, "%s\n", error.what());
        }
    }
    OwnCluster(const OwnCluster &) = delete;
    OwnCluster &operator=(const OwnCluster &) = delete;

    void restart() { testsupport::PgCluster::restart(m_folder.path()); }
    QString connectionString() const
    {
        return u"Engine=PostgreSQL;Host=%1;Port=%2;Database=postgres;User=%3"_s.arg(m_info.socketFolder)
            .arg(m_info.port)
            .arg(m_info.user);
    }

private:
    // Short: the server's socket lies in it.
    QTemporaryDir m_folder{QDir::tempPath() + u"/veku-pgr-XXXXXX"_s};
    testsupport::PgCluster::Info m_info;
};

// A save of two rows; the server restarts between them when asked.
void save(ado::Connection &connection, int id, const std::function<void()> &between)
{
    ado::Transaction transaction(connection);
    connection.Execute(u"INSERT INTO CLINICAL_AREA.tbSave (ID, Part) VALUES (?, 1)"_s, {id});
    between();
    connection.Execute(u"INSERT INTO CLINICAL_AREA.tbSave (ID, Part) VALUES (?, 2)"_s, {id});
    transaction.commit();
}

// The save in flight when the server restarts fails with one message, as does the first call
// after a restart while idle; nothing is retried, and the next save works on the same connection.
TEST(PostgresReconnect, SavesAfterAServerRestartWork)
{
    OwnCluster cluster;
    ado::Connection connection;
    connection.Open(cluster.connectionString());
    connection.Execute(u"CREATE SCHEMA clinical_area"_s);
    connection.Execute(
        u"CREATE TABLE CLINICAL_AREA.tbSave (ID integer, Part integer, PRIMARY KEY (ID, Part))"_s);
    connection.setDefaultDatabase(u"CLINICAL_AREA"_s);

    constexpr int InFlight = 4;
    constexpr int AfterIdle = 8;
    QStringList stored;
    for (int id = 1; id <= 12; ++id) {
        if (id == AfterIdle)
            cluster.restart();
        try {
            save(connection, id, [&] {
                if (id == InFlight)
                    cluster.restart();
            });
            stored << QString::number(id);
        } catch (const base::Error &error) {
            EXPECT_TRUE(id == InFlight || id == AfterIdle) << id << ": " << error.description().toStdString();
            EXPECT_EQ(error.number(), base::Error::ConnectionFailure);
            EXPECT_EQ(error.description(),
                      u"The connection to the database server was lost, so this action was "
                      u"not completed. The next action connects again."_s);
        }
        EXPECT_TRUE(connection.isOpen());
        EXPECT_EQ(connection.transactionDepth(), 0);
    }
    EXPECT_EQ(stored.size(), 10);
    QStringList found;
    const ado::Recordset whole =
        connection.Execute(u"SELECT ID FROM tbSave GROUP BY ID HAVING count(*) = 2 ORDER BY ID"_s);
    for (const QList<ado::Variant> &row : whole.rows())
        found << row.at(0).toText();
    EXPECT_EQ(found, stored);
    EXPECT_EQ(connection.Execute(u"SELECT count(*) FROM tbSave"_s).Fields(0).Value().toInt(), 2 * 10);
    // The session's settings came back with the link.
    EXPECT_EQ(connection.Execute(u"SHOW transaction_isolation"_s).Fields(0).Value().toText(),
              u"read committed"_s);
    EXPECT_TRUE(
        connection.Execute(u"SHOW search_path"_s).Fields(0).Value().toText().startsWith(u"clinical_area"_s));
}

} // namespace
