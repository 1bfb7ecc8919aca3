/*
 * Checks that work on a connection becomes visible to others only when its outermost transaction
 * commits. The tests drive BeginTrans, CommitTrans and RollbackTrans directly or through the
 * scoped Transaction object, insert slip numbers, and then read the table over a second
 * connection. Nested levels, failed statements, misuse and closing are covered for every engine in
 * the list. A last test, for SQLite alone, sets two writers against each other.
 */
#include "platform/ado/Transaction.h"
#include "platform/ado/Connection.h"
#include "platform/base/Error.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using ado::Variant;

namespace {

class TransactionTest : public testsupport::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        connection().Execute(u"CREATE TABLE CLINICAL_AREA.tbSlip (SlipNo integer PRIMARY KEY)"_s);
    }

    // SlipNo is the primary key, so inserting the same number twice in one transaction is how the
    // tests provoke a failing statement.
    void insert(int number)
    {
        connection().Execute(u"INSERT INTO CLINICAL_AREA..tbSlip (SlipNo) VALUES (?)"_s, {number});
    }

    // What another connection sees: only committed rows.
    QList<int> committed()
    {
        // A fresh connection for each call, separate from connection(), so it shares no open
        // transaction with it and still works after that one is closed.
        auto other = database().connect();
        ado::Recordset rs = other->Execute(u"SELECT SlipNo FROM CLINICAL_AREA..tbSlip ORDER BY SlipNo"_s);
        QList<int> numbers;
        for (; !rs.Eof(); rs.MoveNext())
            numbers << static_cast<int>(rs.Fields(0).Value().toInt());
        return numbers;
    }
};

TEST_P(TransactionTest, CommitKeepsAndRollbackUndoes)
{
    connection().BeginTrans();
    insert(1);
    // Read while the transaction is still open: the row exists for connection() but not yet for
    // anyone else.
    EXPECT_EQ(committed(), QList<int>{});
    connection().CommitTrans();
    EXPECT_EQ(committed(), QList<int>{1});

    connection().BeginTrans();
    insert(2);
    connection().RollbackTrans();
    EXPECT_EQ(connection().transactionDepth(), 0);
    EXPECT_EQ(committed(), QList<int>{1});
}

TEST_P(TransactionTest, DroppedTransactionRollsBack)
{
    {
        // The constructor begins the transaction, and leaving the block without commit() rolls it
        // back, so slip 1 never appears in the results below.
        ado::Transaction transaction(connection());
        insert(1);
    }
    EXPECT_EQ(connection().transactionDepth(), 0);
    {
        ado::Transaction transaction(connection());
        insert(2);
        // After commit() the destructor has nothing left to undo, and slip 2 stays.
        transaction.commit();
    }
    EXPECT_EQ(committed(), QList<int>{2});
    // Unwinding destroys the transaction before the handler is entered, so slip 3 is already
    // rolled back when the catch block runs.
    try {
        ado::Transaction transaction(connection());
        insert(3);
        throw std::runtime_error("abandoned");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(committed(), QList<int>{2});
}

// Traces one table through nested levels: 1 is inserted outside, 2 is undone with its inner level,
// 3 follows on the outer level, and 4 is kept by an inner commit. The outer commit then publishes
// 1, 3 and 4 together.
TEST_P(TransactionTest, NestedLevelsAreSavepoints)
{
    connection().BeginTrans();
    insert(1);
    connection().BeginTrans();
    insert(2);
    EXPECT_EQ(connection().transactionDepth(), 2);
    // Ends only the inner level. The outer one stays open with slip 1 in it, which is why the next
    // insert still belongs to the transaction.
    connection().RollbackTrans();
    insert(3);
    connection().BeginTrans();
    insert(4);
    connection().CommitTrans();
    // An inner commit is not yet a commit.
    EXPECT_EQ(committed(), QList<int>{});
    connection().CommitTrans();
    EXPECT_EQ(committed(), (QList<int>{1, 3, 4}));

    {
        // The inner level commits but the outer is dropped, so 5 and 6 both vanish. Locals are
        // destroyed in reverse order, which closes inner before outer.
        ado::Transaction outer(connection());
        insert(5);
        ado::Transaction inner(connection());
        insert(6);
        inner.commit();
    }
    EXPECT_EQ(committed(), (QList<int>{1, 3, 4}));
}

TEST_P(TransactionTest, AFailedStatementLetsTheTransactionOnlyRollBack)
{
    connection().BeginTrans();
    insert(1);
    // The duplicate key fails the whole transaction. The next insert throws although 2 is a new
    // number, on every engine alike.
    EXPECT_THROW(insert(1), base::Error);
    // Nothing more runs in it, and its commit rolls it back and says so.
    EXPECT_THROW(insert(2), base::Error);
    try {
        connection().CommitTrans();
        ADD_FAILURE() << "a failed transaction committed";
    } catch (const base::Error &error) {
        EXPECT_TRUE(error.description().contains(u"rolled back"_s)) << error.description().toStdString();
    }
    EXPECT_EQ(connection().transactionDepth(), 0);
    EXPECT_EQ(committed(), QList<int>{});
    // Runs outside any transaction and is committed on its own, which shows that the connection is
    // usable again after the failed commit.
    insert(7);
    EXPECT_EQ(committed(), QList<int>{7});
}

TEST_P(TransactionTest, AFailureInsideASavepointSparesTheOuterLevel)
{
    connection().BeginTrans();
    insert(1);
    {
        ado::Transaction inner(connection());
        insert(2);
        // The duplicate fails only the inner level. Dropping inner at the closing brace rolls back
        // to its savepoint, taking slip 2 and the failed state with it; otherwise the insert of 3
        // would throw.
        EXPECT_THROW(insert(1), base::Error);
    }
    insert(3);
    connection().CommitTrans();
    EXPECT_EQ(committed(), (QList<int>{1, 3}));
}

TEST_P(TransactionTest, MisuseIsReported)
{
    EXPECT_THROW(connection().CommitTrans(), base::Error);
    EXPECT_THROW(connection().RollbackTrans(), base::Error);
    connection().BeginTrans();
    // The default database cannot change while a transaction is open, and the refused call must
    // leave the old value in place. After the rollback the same call succeeds.
    EXPECT_THROW(connection().setDefaultDatabase(u"BILLING"_s), base::Error);
    EXPECT_EQ(connection().DefaultDatabase(), QString());
    connection().RollbackTrans();
    connection().setDefaultDatabase(u"BILLING"_s);
    EXPECT_EQ(connection().DefaultDatabase(), u"BILLING"_s);
}

TEST_P(TransactionTest, ClosingRollsBack)
{
    connection().BeginTrans();
    insert(1);
    connection().Close();
    EXPECT_EQ(committed(), QList<int>{});
}

INSTANTIATE_TEST_SUITE_P(Engines, TransactionTest, testsupport::allEngines(), testsupport::engineName);

// SQLite admits one writer at a time. The second connection must be turned away at BeginTrans,
// before it has written anything, and must be able to begin once the first has committed.
TEST(SqliteTransaction, BeginsImmediatelySoASecondWriterWaitsAtTheStart)
{
    testsupport::TempDatabase place(ado::ConnectionString::Engine::Sqlite);
    auto first = place.connect();
    auto second = place.connect();
    first->Execute(u"CREATE TABLE CLINICAL_AREA.tbCounter (n integer)"_s);
    // The timeout is in milliseconds; a short one keeps the expected failure from holding up the
    // run.
    second->Execute(u"PRAGMA busy_timeout = 50"_s);
    first->BeginTrans();
    // A deferred BEGIN would succeed here and fail later, half-way through its writes.
    try {
        second->BeginTrans();
        ADD_FAILURE() << "two writers at once";
    } catch (const base::Error &error) {
        EXPECT_EQ(error.number(), base::Error::DatabaseFailure);
        EXPECT_TRUE(error.description().contains(u"locked"_s)) << error.description().toStdString();
    }
    // A begin that failed must not count as an open level, or the later BeginTrans would only nest
    // inside a transaction that does not exist.
    EXPECT_EQ(second->transactionDepth(), 0);
    first->CommitTrans();
    second->BeginTrans();
    second->Execute(u"INSERT INTO CLINICAL_AREA.tbCounter (n) VALUES (1)"_s);
    second->CommitTrans();
}

} // namespace
