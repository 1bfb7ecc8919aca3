// Rows read a batch at a time: the same rows as a whole fetch, a reader dropped half-way, a
// failure met while reading, a reader inside a transaction; on SQLite the statement stepped only
// as far as the rows asked for, on PostgreSQL the reader's own transaction ended with it.
#include "platform/ado/Connection.h"
#include "platform/base/Error.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using ado::Variant;

namespace {

constexpr int Numbers = 50;

// The value of n, except at the number that fails: abs() of the least integer overflows on
// both engines, while the statement runs (n in it keeps PostgreSQL from folding it beforehand).
const QString FailingAt =
    u"SELECT n, CASE WHEN n = ? THEN abs(n - n - 9223372036854775807 - 1) ELSE n END AS v "
    u"FROM CLINICAL_AREA..tbNumber ORDER BY n"_s;

class RowReaderTest : public testsupport::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Bytes are a blob on SQLite and bytea on PostgreSQL.
        connection().Execute(u"CREATE TABLE CLINICAL_AREA.tbNumber (n integer PRIMARY KEY, label text, "
                             u"amount double precision, raw %1)"_s.arg(isSqlite() ? u"blob"_s : u"bytea"_s));
        connection().BeginTrans();
        for (int n = 1; n <= Numbers; ++n)
            connection().Execute(
                u"INSERT INTO CLINICAL_AREA..tbNumber (n, label, amount, raw) VALUES (?, ?, ?, ?)"_s,
                {n, n % 4 ? Variant(u"Ñame %1"_s.arg(n)) : Variant(), n * 0.25,
                 n % 3 ? Variant(QVariant(QByteArray("\0\x01\xff", 3))) : Variant()});
        connection().CommitTrans();
    }

    QList<QList<Variant>> readAll(const QString &sql, const QList<Variant> &parameters, int batch)
    {
        const std::unique_ptr<ado::RowReader> reader = connection().OpenReader(sql, parameters);
        QList<QList<Variant>> rows;
        while (reader->read(batch, rows)) {
        }
        return rows;
    }

    QString failureOf(const std::function<void()> &action)
    {
        try {
            action();
        } catch (const base::Error &error) {
            return error.description();
        }
        return {};
    }
};

TEST_P(RowReaderTest, AReadersRowsEqualExecutes)
{
    const QString all = u"SELECT n, label, amount, raw FROM CLINICAL_AREA..tbNumber WHERE n > ? ORDER BY n"_s;
    const struct
    {
        QString sql;
        QList<Variant> parameters;
        int batch;
    } cases[] = {
        {all, {0}, 1},
        {all, {0}, 7},
        {all, {0}, Numbers},
        {all, {0}, 1000},
        {all, {Numbers - 1}, 3},
        {all, {Numbers}, 3},
        {u"SELECT count(*) AS c, sum(amount) AS s FROM CLINICAL_AREA..tbNumber WHERE label IS NULL"_s, {}, 2},
    };
    for (const auto &c : cases) {
        const ado::Recordset whole = connection().Execute(c.sql, c.parameters);
        const std::unique_ptr<ado::RowReader> reader = connection().OpenReader(c.sql, c.parameters);
        EXPECT_EQ(reader->fieldNames(), whole.fieldNames()) << c.sql.toStdString();
        QList<QList<Variant>> rows;
        while (reader->read(c.batch, rows)) {
        }
        EXPECT_EQ(rows, whole.rows()) << c.sql.toStdString() << " in batches of " << c.batch;
        for (qsizetype r = 0; r < rows.size(); ++r) {
            for (qsizetype i = 0; i < rows.at(r).size(); ++i)
                EXPECT_EQ(rows.at(r).at(i).toVariant(), whole.rows().at(r).at(i).toVariant());
        }
        // Read to its end it gives nothing more.
        EXPECT_FALSE(reader->read(c.batch, rows));
        EXPECT_EQ(rows.size(), whole.rows().size());
    }
}

TEST_P(RowReaderTest, AReaderDroppedHalfWayLeavesTheConnectionUsable)
{
    const QString sql = u"SELECT n, label FROM CLINICAL_AREA..tbNumber WHERE n > ? ORDER BY n"_s;
    {
        const std::unique_ptr<ado::RowReader> reader = connection().OpenReader(sql, {0});
        QList<QList<Variant>> rows;
        ASSERT_TRUE(reader->read(2, rows));
        ASSERT_EQ(rows.size(), 2);
    }
    // The same text runs again from its start, read whole or by a reader.
    EXPECT_EQ(connection().Execute(sql, {0}).RecordCount(), Numbers);
    EXPECT_EQ(readAll(sql, {Numbers - 2}, 1).size(), 2);
    // It writes, and so does another connection to the same databases.
    connection().BeginTrans();
    connection().Execute(u"UPDATE CLINICAL_AREA..tbNumber SET label = ? WHERE n = ?"_s, {u"mine"_s, 1});
    connection().CommitTrans();
    const std::unique_ptr<ado::Connection> other = database().connect();
    other->BeginTrans();
    other->Execute(u"UPDATE CLINICAL_AREA..tbNumber SET label = ? WHERE n = ?"_s, {u"other"_s, 2});
    other->CommitTrans();
    EXPECT_EQ(connection().Execute(sql, {0}).rows().at(1).at(1).toText(), u"other"_s);
}

TEST_P(RowReaderTest, AnEngineFailureWhileReadingSurfacesAsAnError)
{
    const QString byExecute = failureOf([&] { connection().Execute(FailingAt, {40}); });
    ASSERT_FALSE(byExecute.isEmpty());
    EXPECT_EQ(failureOf([&] { readAll(FailingAt, {40}, 5); }), byExecute);
    // The connection goes on; inside a transaction the failure leaves it only to roll back.
    EXPECT_EQ(readAll(FailingAt, {0}, 5).size(), Numbers);
    connection().BeginTrans();
    connection().Execute(u"UPDATE CLINICAL_AREA..tbNumber SET label = ? WHERE n = ?"_s, {u"lost"_s, 1});
    EXPECT_FALSE(failureOf([&] { readAll(FailingAt, {40}, 5); }).isEmpty());
    EXPECT_THROW(connection().CommitTrans(), base::Error);
    EXPECT_EQ(connection().transactionDepth(), 0);
    EXPECT_NE(connection()
                  .Execute(u"SELECT label FROM CLINICAL_AREA..tbNumber WHERE n = 1"_s)
                  .Fields(0)
                  .Value()
                  .toText(),
              u"lost"_s);
}

TEST_P(RowReaderTest, AFailureInMidReadComesAfterTheRowsBeforeIt)
{
    const QString byExecute = failureOf([&] { connection().Execute(FailingAt, {10}); });
    const std::unique_ptr<ado::RowReader> reader = connection().OpenReader(FailingAt, {10});
    QList<QList<Variant>> rows;
    ASSERT_TRUE(reader->read(4, rows));
    ASSERT_TRUE(reader->read(4, rows));
    EXPECT_EQ(failureOf([&] { reader->read(4, rows); }), byExecute);
    // The rows before the failing one were handed over: SQLite steps them one by one, PostgreSQL
    // fetches the batch with the failing row whole or not at all. The reader gives nothing more.
    EXPECT_EQ(rows.size(), isSqlite() ? 9 : 8);
    EXPECT_FALSE(reader->read(4, rows));
    EXPECT_EQ(connection().Execute(FailingAt, {0}).RecordCount(), Numbers);
}

TEST_P(RowReaderTest, AReaderInsideATransactionSeesItsWritesAndLeavesItToCommit)
{
    const QString sql = u"SELECT n, label FROM CLINICAL_AREA..tbNumber ORDER BY n"_s;
    const QString update = u"UPDATE CLINICAL_AREA..tbNumber SET label = ? WHERE n = ?"_s;
    connection().BeginTrans();
    connection().Execute(update, {u"first"_s, 1});
    {
        const std::unique_ptr<ado::RowReader> reader = connection().OpenReader(sql);
        QList<QList<Variant>> rows;
        ASSERT_TRUE(reader->read(3, rows));
        EXPECT_EQ(rows.at(0).at(1).toText(), u"first"_s);
    }
    EXPECT_EQ(readAll(sql, {}, 7).size(), Numbers);
    connection().Execute(update, {u"second"_s, 2});
    connection().CommitTrans();
    const std::unique_ptr<ado::Connection> other = database().connect();
    const QList<QList<Variant>> committed = other->Execute(sql).rows();
    EXPECT_EQ(committed.at(0).at(1).toText(), u"first"_s);
    EXPECT_EQ(committed.at(1).at(1).toText(), u"second"_s);
}

TEST_P(RowReaderTest, AWrongNumberOfValuesIsRefusedAndTheConnectionGoesOn)
{
    const QString sql = u"SELECT n FROM CLINICAL_AREA..tbNumber WHERE n > ? AND n < ?"_s;
    EXPECT_THROW(connection().OpenReader(sql, {1}), base::Error);
    EXPECT_EQ(readAll(sql, {1, 4}, 10).size(), 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, RowReaderTest, testsupport::allEngines(), testsupport::engineName);

// PostgreSQL reads through a cursor, in a transaction of the reader's own outside the caller's.
using PostgresRowReaderTest = RowReaderTest;

TEST_P(PostgresRowReaderTest, AReaderEndsItsOwnTransactionWithItsLastRowOrWhenDropped)
{
    // A transaction left open would hold its lock on the table it read.
    const std::unique_ptr<ado::Connection> other = database().connect();
    const auto otherLocksTheTable = [&] {
        other->BeginTrans();
        const QString failure = failureOf(
            [&] { other->Execute(u"LOCK TABLE CLINICAL_AREA..tbNumber IN ACCESS EXCLUSIVE MODE NOWAIT"_s); });
        other->RollbackTrans();
        return failure.isEmpty();
    };
    const QString sql = u"SELECT n FROM CLINICAL_AREA..tbNumber ORDER BY n"_s;
    {
        const std::unique_ptr<ado::RowReader> reader = connection().OpenReader(sql);
        QList<QList<Variant>> rows;
        ASSERT_TRUE(reader->read(5, rows));
        EXPECT_FALSE(otherLocksTheTable());
    }
    EXPECT_TRUE(otherLocksTheTable());
    const std::unique_ptr<ado::RowReader> reader = connection().OpenReader(sql);
    QList<QList<Variant>> rows;
    while (reader->read(10, rows)) {
    }
    EXPECT_EQ(rows.size(), Numbers);
    EXPECT_TRUE(otherLocksTheTable());
}

INSTANTIATE_TEST_SUITE_P(Postgres, PostgresRowReaderTest,
                         testing::Values(ado::ConnectionString::Engine::Postgres), testsupport::engineName);

// SQLite hands the rows over as it steps.
class SqliteRowReaderTest : public RowReaderTest
{
protected:
    void SetUp() override
    {
        RowReaderTest::SetUp();
        ASSERT_EQ(sqlite3_create_function_v2(
                      connection().sqliteHandle(), "counted", 1, SQLITE_UTF8, &m_evaluated,
                      [](sqlite3_context *context, int, sqlite3_value **values) {
                          ++*static_cast<int *>(sqlite3_user_data(context));
                          sqlite3_result_value(context, values[0]);
                      },
                      nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }

    int m_evaluated = 0;
};

TEST_P(SqliteRowReaderTest, RowsAreSteppedOnlyAsFarAsTheyAreRead)
{
    const std::unique_ptr<ado::RowReader> reader =
        connection().OpenReader(u"SELECT counted(n) FROM CLINICAL_AREA..tbNumber ORDER BY n"_s);
    QList<QList<Variant>> rows;
    ASSERT_TRUE(reader->read(3, rows));
    // At most the row after the batch has been stepped to, to know whether there is one.
    EXPECT_LE(m_evaluated, 4);
    ASSERT_TRUE(reader->read(3, rows));
    EXPECT_LE(m_evaluated, 7);
    while (reader->read(10, rows)) {
    }
    EXPECT_EQ(m_evaluated, Numbers);
    EXPECT_EQ(rows.size(), Numbers);
    EXPECT_EQ(rows.last().at(0).toInt(), Numbers);
}

INSTANTIATE_TEST_SUITE_P(Sqlite, SqliteRowReaderTest, testing::Values(ado::ConnectionString::Engine::Sqlite),
                         testsupport::engineName);

} // namespace
