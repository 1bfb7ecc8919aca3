/*
 * Drives PostgresSession directly on a live server and checks values, parameters, session
 * settings, error text, kept statements and recovery from a lost link. Each test gets a temporary
 * database and an open session from the fixture. SQL goes through run() when it stands alone and
 * through execute() when it comes with a list of values for its ? marks. Where a test must watch
 * or end that session from outside, it opens a second one on the same database.
 */
#include "platform/ado/PostgresSession.h"
#include "platform/base/Error.h"
#include "support/PgCluster.h"
#include "support/Printers.h"
#include "support/TempDatabase.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

using namespace Qt::Literals::StringLiterals;
using ado::EngineSession;
using ado::PostgresSession;
using ado::Variant;

namespace {

// A value with its kind, exact: doubles to the last bit, bytes as they are.
std::string exact(const Variant &value)
{
    const QVariant &v = value.toVariant();
    int type = v.metaType().id();
    // Qt's driver hands a bigint back unsigned when it is not negative: the same number.
    if (type == QMetaType::ULongLong)
        type = QMetaType::LongLong;
    // A null is reported without its type, so a typed null and an untyped one compare as equal.
    if (value.isNull())
        return "Null";
    QString text;
    // Seventeen significant digits tell any two finite doubles apart, where the default six would
    // hide differences. Bytes are shown in hex because they need not form valid text.
    if (type == QMetaType::Double)
        text = std::isnan(v.toDouble()) ? u"nan"_s : QString::number(v.toDouble(), 'g', 17);
    else if (type == QMetaType::QByteArray)
        text = QString::fromLatin1(v.toByteArray().toHex());
    else
        text = v.toString();
    // The kind comes first, so the integer 42 ("int:42") and the text 42 ("QString:42") do not
    // compare as equal.
    return QMetaType(type).name() + std::string(":") + text.toStdString();
}

// For results that must have a single row. Any other count is recorded as a failure, and value(0)
// then gives the first row, or an empty list when there is none, so the caller can carry on.
QList<Variant> values(const ado::Recordset &rs)
{
    EXPECT_EQ(rs.RecordCount(), 1);
    return rs.rows().value(0);
}

class PostgresSessionTest : public testing::Test
{
protected:
    // Opens another session on the same test database. The order given is the one in which schemas
    // are searched for unqualified names.
    std::unique_ptr<PostgresSession>
    open(const QStringList &order = ado::Connection::hospitalDatabases()) const
    {
        return std::make_unique<PostgresSession>(m_database.settings(), QString(), order);
    }

    // Gives the first column of a single-row result, or a default Variant if there is no row.
    Variant scalar(const QString &sql) { return values(m_session->run(sql)).value(0); }

    // pg_prepared_statements lists the statements of the asking session only, so this must run on
    // m_session itself. It goes through run(), which adds no prepared statement of its own and so
    // does not disturb the count.
    qint64 preparedCount() { return scalar(u"SELECT count(*) FROM pg_prepared_statements"_s).toInt(); }

    // Has a nullable column for each kind of value, so that a test can fill one of them by name
    // and leave the others out.
    void makeTable()
    {
        m_session->execute(u"CREATE TABLE clinical_area.tbValue (ID integer PRIMARY KEY, Whole integer, "
                           "Big bigint, Number double precision, Name text, Flag boolean, Stamp timestamp, "
                           "Day date)"_s,
                           {});
    }

    // The description of the failure of sql, which must fail.
    QString failureOf(const QString &sql, const QList<Variant> &parameters = {})
    {
        try {
            m_session->execute(sql, parameters);
        } catch (const base::Error &error) {
            return error.description();
        }
        ADD_FAILURE() << "no failure from " << sql.toStdString();
        return {};
    }

    testsupport::TempDatabase m_database{ado::ConnectionString::Engine::Postgres};
    // Must stay declared after m_database: open() reads its settings during initialisation, and
    // destruction in reverse order ends the session before the database object goes.
    std::unique_ptr<PostgresSession> m_session = open();
};

// Every kind of column comes back as the same Variant as through Qt SQL's driver.
TEST_F(PostgresSessionTest, ValuesComeBackAsQtSqlGaveThem)
{
    // Includes values at the edge of their kinds. 9007199254740993 is 2^53 + 1, the first whole
    // number that a double cannot hold, so a detour through double would show. 59.9996 seconds has
    // more digits than the milliseconds a QTime can keep.
    const QStringList expressions{
        u"1::int2"_s,
        u"'-2147483648'::int4"_s,
        u"9007199254740993::int8"_s,
        u"'-9223372036854775808'::int8"_s,
        u"1.5::float4"_s,
        u"0.1::float8"_s,
        u"(1.0 / 3)::float8"_s,
        u"1e-300::float8"_s,
        u"'NaN'::float8"_s,
        u"'-Infinity'::float8"_s,
        u"123.4500::numeric"_s,
        u"true"_s,
        u"false"_s,
        u"'Dialysate 1.5%'::text"_s,
        u"'Ñandú Pérez 日本 🙂'::varchar(40)"_s,
        u"'ab'::char(4)"_s,
        u"''::text"_s,
        u"NULL::text"_s,
        u"NULL::int"_s,
        u"'2024-03-05'::date"_s,
        u"'2024-03-05 14:30:00'::timestamp"_s,
        u"'2024-03-05 14:30:00.25'::timestamp"_s,
        u"'2024-03-05 14:30:59.9996'::timestamp"_s,
        u"'14:30:00'::time"_s,
        u"'14:30:00.125'::time"_s,
        u"'2024-03-05 14:30:00+02'::timestamptz"_s,
        u"'\\x00ff10'::bytea"_s,
        u"26::oid"_s,
        u"'2 days'::interval"_s,
    };
    // This connection is the reference: the same SELECT runs through Qt's own driver and through
    // the session, and the two rows are compared column by column.
    QSqlDatabase qt = QSqlDatabase::addDatabase(u"QPSQL"_s, u"veku-qpsql-reference"_s);
    const ado::ConnectionString &settings = m_database.settings();
    qt.setHostName(settings.host);
    qt.setPort(settings.port);
    qt.setDatabaseName(settings.database);
    qt.setUserName(settings.user);
    ASSERT_TRUE(qt.open()) << qt.lastError().text().toStdString();
    {
        QSqlQuery query(qt);
        // Makes Qt's driver return numeric columns as doubles, which is the form the session's
        // values are compared with.
        query.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        const QString sql = u"SELECT "_s + expressions.join(u", "_s);
        ASSERT_TRUE(query.exec(sql) && query.next()) << query.lastError().text().toStdString();
        const QList<Variant> ours = values(m_session->execute(sql, {}));
        // Stops on a different number of columns, because the loop below indexes both rows by
        // expression.
        ASSERT_EQ(ours.size(), expressions.size());
        for (int i = 0; i < expressions.size(); ++i)
            EXPECT_EQ(exact(ours.at(i)), exact(Variant(query.value(i)))) << expressions.at(i).toStdString();
    }
    // Qt warns when a connection is removed while still in use, so the handle is cleared first;
    // the query has already ended with its block.
    qt = QSqlDatabase();
    QSqlDatabase::removeDatabase(u"veku-qpsql-reference"_s);
}

// What goes in as a parameter comes out the same, to the last digit and character.
TEST_F(PostgresSessionTest, ParametersRoundTripExactly)
{
    makeTable();
    struct Case
    {
        const char *column;
        Variant in;
        Variant out;
    };
    // in and out differ where the column decides the kind: true becomes 1 in an integer column, 42
    // becomes a text in Name, and a null QString comes back as Null while an empty one stays
    // empty. 5e-324 is the smallest positive double and 1.7976931348623157e308 the largest, so
    // lost digits or range would show at once.
    const Case cases[] = {
        {"Whole", 2147483647, 2147483647},
        {"Whole", -7, -7},
        {"Whole", true, 1},
        {"Big", std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max()},
        {"Big", std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::min()},
        {"Number", 0.1, 0.1},
        {"Number", 1.0 / 3, 1.0 / 3},
        {"Number", 123456789.12345679, 123456789.12345679},
        {"Number", 5e-324, 5e-324},
        {"Number", -1.7976931348623157e308, -1.7976931348623157e308},
        {"Name", u"Ñandú Pérez 日本 🙂"_s, u"Ñandú Pérez 日本 🙂"_s},
        {"Name", u"it's \"quoted\" \\ ?"_s, u"it's \"quoted\" \\ ?"_s},
        {"Name", u""_s, u""_s},
        {"Name", Variant(), Variant()},
        {"Name", QString(), Variant()},
        {"Name", 42, u"42"_s},
        {"Flag", true, true},
        {"Flag", false, false},
        {"Stamp", u"2024-03-05 14:30:00"_s, u"2024-03-05 14:30:00"_s},
        {"Stamp", u"2024-03-05 14:30:00.250"_s, u"2024-03-05 14:30:00.250"_s},
        {"Day", u"2024-02-29"_s, u"2024-02-29"_s},
    };
    int id = 0;
    for (const Case &c : cases) {
        ++id;
        const QString column = QString::fromLatin1(c.column);
        // A column name cannot be a parameter, so it is pasted into the text from the fixed table
        // above; the value itself is bound.
        m_session->execute(u"INSERT INTO clinical_area.tbValue (ID, %1) VALUES (?, ?)"_s.arg(column),
                           {id, c.in});
        const Variant back =
            values(
                m_session->execute(u"SELECT %1 FROM clinical_area.tbValue WHERE ID = ?"_s.arg(column), {id}))
                .value(0);
        EXPECT_EQ(exact(back), exact(c.out)) << c.column << " case " << id;
    }
    // A text cannot carry a NUL to the server: refused rather than cut short.
    try {
        m_session->execute(u"INSERT INTO clinical_area.tbValue (ID, Name) VALUES (?, ?)"_s,
                           {1000, QString(u"a"_s + QChar(u'\0') + u"b"_s)});
        ADD_FAILURE() << "a NUL character was taken";
    } catch (const base::Error &error) {
        EXPECT_EQ(error.number(), base::Error::BadArgument);
    }
}

TEST_F(PostgresSessionTest, ResultsWithoutRowsAreOpenAndEmpty)
{
    makeTable();
    // A command has no columns at all, while the SELECT further down matches no row but still
    // describes its two columns.
    const ado::Recordset command =
        m_session->execute(u"DELETE FROM clinical_area.tbValue WHERE ID = ?"_s, {1});
    EXPECT_EQ(command.State(), ado::Recordset::adStateOpen);
    EXPECT_EQ(command.FieldCount(), 0);
    EXPECT_EQ(command.RecordCount(), 0);
    const ado::Recordset none =
        m_session->execute(u"SELECT ID, Name FROM clinical_area.tbValue WHERE ID = ?"_s, {1});
    EXPECT_EQ(none.State(), ado::Recordset::adStateOpen);
    // The names are in lower case because PostgreSQL folds unquoted identifiers.
    EXPECT_EQ(none.fieldNames(), (QStringList{u"id"_s, u"name"_s}));
    EXPECT_EQ(none.RecordCount(), 0);
}

// The session starts with its settings in place, whatever the database's own defaults.
TEST_F(PostgresSessionTest, OpensWithTheSessionSettings)
{
    const QString database = m_database.settings().database;
    // Defaults set with ALTER DATABASE apply to sessions started afterwards, so the session is
    // opened anew once all three are in place. Each default contradicts a value checked below, so
    // the session has to set its own.
    m_session->run(u"ALTER DATABASE %1 SET default_transaction_isolation TO 'serializable'"_s.arg(database));
    m_session->run(u"ALTER DATABASE %1 SET DateStyle TO 'SQL, DMY'"_s.arg(database));
    m_session->run(u"ALTER DATABASE %1 SET search_path TO billing"_s.arg(database));
    m_session = open({u"PATIENT_DATA"_s, u"CLINICAL_AREA"_s});
    EXPECT_EQ(scalar(u"SHOW transaction_isolation"_s).toText(), u"read committed"_s);
    EXPECT_TRUE(scalar(u"SHOW DateStyle"_s).toText().startsWith(u"ISO"_s));
    EXPECT_EQ(scalar(u"SHOW client_encoding"_s).toText(), u"UTF8"_s);
    EXPECT_EQ(scalar(u"SHOW random_page_cost"_s).toText(), u"1.1"_s);
    // The schemas follow the order handed to open(), folded to lower case, with public added at
    // the end.
    EXPECT_EQ(scalar(u"SHOW search_path"_s).toText(), u"patient_data, clinical_area, public"_s);
    // Changing the order acts on the running session, without a reconnect.
    m_session->setSearchOrder({u"BILLING"_s});
    EXPECT_EQ(scalar(u"SHOW search_path"_s).toText(), u"billing, public"_s);
    EXPECT_EQ(m_session->transactionState(), EngineSession::TransactionState::Idle);
}

TEST_F(PostgresSessionTest, AConnectionThatFailsSaysWhy)
{
    ado::ConnectionString settings = m_database.settings();
    settings.database = u"veku_no_such_database"_s;
    try {
        // Connecting happens in the constructor, so a failure leaves no session object behind.
        PostgresSession session(settings, QString(), {});
        ADD_FAILURE() << "connected to a database that does not exist";
    } catch (const base::Error &error) {
        EXPECT_EQ(error.number(), base::Error::ConnectionFailure);
        EXPECT_TRUE(error.description().contains(u"veku_no_such_database"_s))
            << error.description().toStdString();
    }
}

TEST_F(PostgresSessionTest, ErrorsKeepTheServersMessageAndSqlState)
{
    makeTable();
    m_session->execute(u"INSERT INTO clinical_area.tbValue (ID) VALUES (?)"_s, {1});
    // The description is compared whole: the server's message, then its SQLSTATE in square
    // brackets.
    const struct
    {
        QString sql;
        QList<Variant> parameters;
        QString description;
    } cases[] = {
        {u"INSERT INTO clinical_area.tbValue (ID) VALUES (?)"_s,
         {1},
         u"duplicate key value violates unique constraint \"tbvalue_pkey\" [23505]"_s},
        {u"SELECT Nothing FROM clinical_area.tbMissing"_s,
         {},
         u"relation \"clinical_area.tbmissing\" does not exist [42P01]"_s},
        {u"SELEC 1"_s, {}, u"syntax error at or near \"SELEC\" [42601]"_s},
        {u"CREATE TABLE clinical_area.tbValue (ID integer)"_s,
         {},
         u"relation \"tbvalue\" already exists [42P07]"_s},
    };
    for (const auto &c : cases) {
        try {
            m_session->execute(c.sql, c.parameters);
            ADD_FAILURE() << "no failure from " << c.sql.toStdString();
        } catch (const base::Error &error) {
            EXPECT_EQ(error.number(), base::Error::DatabaseFailure);
            EXPECT_EQ(error.description(), c.description);
        }
        // A refused statement says nothing about the connection; treating it as a lost link would
        // be wrong.
        EXPECT_FALSE(m_session->linkLost());
    }
    // A wrong count of values is the caller's fault: it never reaches the server as a protocol error.
    try {
        m_session->execute(u"SELECT ID FROM clinical_area.tbValue WHERE ID = ? OR ID = ?"_s, {1});
        ADD_FAILURE() << "one value taken for two";
    } catch (const base::Error &error) {
        EXPECT_EQ(error.number(), base::Error::BadArgument);
    }
    EXPECT_FALSE(m_session->linkLost());
    // Only the row inserted at the start is there, and the session still answers after all the
    // refusals.
    EXPECT_EQ(
        values(m_session->execute(u"SELECT count(*) FROM clinical_area.tbValue"_s, {})).value(0).toInt(), 1);
}

TEST_F(PostgresSessionTest, AFailedStatementLeavesTheTransactionFailed)
{
    makeTable();
    // The two statements fail at different stages: the duplicate key is found while the INSERT
    // runs, the missing table already when the SELECT is prepared. Both must mark the transaction
    // as failed. Each has one placeholder, so they can share the value list {1}.
    for (const QString &failing : {u"INSERT INTO clinical_area.tbValue (ID) VALUES (?)"_s,
                                   u"SELECT ? FROM clinical_area.tbMissing"_s}) {
        m_session->run(u"BEGIN"_s);
        EXPECT_EQ(m_session->transactionState(), EngineSession::TransactionState::Active);
        // Puts ID 1 in place for the INSERT below to collide with. The ROLLBACK removes it again,
        // so the second round can insert it once more.
        m_session->execute(u"INSERT INTO clinical_area.tbValue (ID) VALUES (?)"_s, {1});
        EXPECT_THROW(m_session->execute(failing, {1}), base::Error);
        EXPECT_EQ(m_session->transactionState(), EngineSession::TransactionState::Failed)
            << failing.toStdString();
        // PostgreSQL accepts no further work in a failed transaction; rolling back is what returns
        // the session to Idle.
        m_session->run(u"ROLLBACK"_s);
        EXPECT_EQ(m_session->transactionState(), EngineSession::TransactionState::Idle);
    }
}

// Past its bound the least recently used statement is dropped on the server too, and its text
// prepared again when it comes back; a text the server refuses leaves the kept ones alone.
TEST_F(PostgresSessionTest, StatementsAreKeptLeastRecentlyUsedFirstOut)
{
    const QString first = u"SELECT ?::int + 0"_s;
    EXPECT_EQ(values(m_session->execute(first, {1})).value(0).toInt(), 1);
    // Together with the first text this makes 251 different statements. The one with 100 is first
    // prepared at i = 50, so by age alone it would be the oldest of the 200 left after the loop
    // and the next to go. Its later uses at 100, 150, 200 and 250 are what must keep it.
    for (int i = 1; i <= 250; ++i) {
        EXPECT_EQ(values(m_session->execute(u"SELECT ?::int + %1"_s.arg(i), {1})).value(0).toInt(), 1 + i);
        // The most recent use keeps a text in.
        if (i % 50 == 0)
            m_session->execute(u"SELECT ?::int + 100"_s, {1});
    }
    EXPECT_EQ(preparedCount(), 200);
    const QString kept = u"SELECT ?::int + 100"_s;
    // The server stores the text with $1 in place of the question mark, so the search uses that
    // form. The name is noted in order to check later that the same prepared statement is still
    // there.
    const QString keptName = scalar(u"SELECT name FROM pg_prepared_statements WHERE statement = "
                                    "'SELECT $1::int + 100'"_s)
                                 .toText();
    EXPECT_FALSE(keptName.isEmpty());
    EXPECT_EQ(scalar(u"SELECT count(*) FROM pg_prepared_statements WHERE statement = 'SELECT $1::int + 0'"_s)
                  .toInt(),
              0);
    // This text was dropped during the loop, so it is prepared again. Another one has to make
    // room, which keeps the count at 200.
    EXPECT_EQ(values(m_session->execute(first, {2})).value(0).toInt(), 2);
    EXPECT_EQ(preparedCount(), 200);

    // The unknown column makes the server refuse the text while preparing it. The unchanged count
    // shows that no kept statement was given up for it.
    EXPECT_THROW(m_session->execute(u"SELECT ?::int + nothing"_s, {1}), base::Error);
    EXPECT_EQ(preparedCount(), 200);
    EXPECT_EQ(values(m_session->execute(kept, {1})).value(0).toInt(), 101);
    EXPECT_EQ(scalar(u"SELECT name FROM pg_prepared_statements WHERE statement = 'SELECT $1::int + 100'"_s)
                  .toText(),
              keptName);

    // Clears the server's side as well, as the count of 0 shows; the next use of a text simply
    // prepares it again.
    m_session->forgetStatements();
    EXPECT_EQ(preparedCount(), 0);
    EXPECT_EQ(values(m_session->execute(kept, {1})).value(0).toInt(), 101);
}

// The values of a failing statement reach neither the server's log nor its list of what runs.
TEST_F(PostgresSessionTest, ValuesNeverReachTheStatementText)
{
    // A random part makes the value unique, so finding it in the server's log could only mean that
    // this test put it there.
    const QString secret = u"PATIENT-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Dividing by the bound 0 fails during execution, when the values have already reached the
    // server, so the log entry is written at a point where they could have been included.
    const QString sql = u"SELECT length(?) / ?"_s;
    const QString failure = failureOf(sql, {secret, 0});
    EXPECT_EQ(failure, u"division by zero [22012]"_s);
    const qint64 pid = scalar(u"SELECT pg_backend_pid()"_s).toInt();
    // For an idle session pg_stat_activity shows the last statement, so this must run after the
    // pid has been fetched. Nothing else may run on m_session before the other session looks.
    m_session->execute(u"SELECT ?::text"_s, {secret});

    const std::unique_ptr<PostgresSession> other = open();
    const QString running =
        values(other->execute(u"SELECT query FROM pg_stat_activity WHERE pid = ?"_s, {pid}))
            .value(0)
            .toText();
    EXPECT_EQ(running, u"SELECT $1::text"_s);

    QFile log(testsupport::PgCluster::shared().socketFolder + u"/server.log"_s);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << log.fileName().toStdString();
    const QString text = QString::fromUtf8(log.readAll());
    // Proves that the failing statement was logged at all; otherwise the absence of the value on
    // the next line would mean nothing.
    EXPECT_TRUE(text.contains(u"STATEMENT:  SELECT length($1) / $2"_s));
    EXPECT_FALSE(text.contains(secret));
}

// The server ending the session is seen as a lost link; reopening brings the session back
// with its settings.
TEST_F(PostgresSessionTest, ALostLinkIsSeenAndReopened)
{
    makeTable();
    // Sets an order that differs from the default, so the check after reopening can tell a
    // restored setting from a newly chosen default. The unqualified tbValue below also depends on
    // it.
    m_session->setSearchOrder({u"CLINICAL_AREA"_s, u"BILLING"_s});
    const QString statement = u"SELECT count(*) FROM tbValue WHERE ID > ?"_s;
    EXPECT_EQ(values(m_session->execute(statement, {0})).value(0).toInt(), 0);
    const qint64 pid = scalar(u"SELECT pg_backend_pid()"_s).toInt();
    const std::unique_ptr<PostgresSession> other = open();
    // Waits until the backend has ended.
    ASSERT_TRUE(values(other->execute(u"SELECT pg_terminate_backend(?, 60000)"_s, {pid})).value(0).toBool());

    // The server process is already gone, but the session learns of it only when it next uses the
    // link.
    EXPECT_FALSE(m_session->linkLost());
    try {
        m_session->execute(statement, {0});
        ADD_FAILURE() << "a statement ran on a terminated session";
    } catch (const base::Error &error) {
        EXPECT_EQ(error.number(), base::Error::ConnectionFailure) << error.description().toStdString();
    }
    EXPECT_TRUE(m_session->linkLost());
    // Whatever transaction was open ended with the server process, so a lost link does not count
    // as Idle; only reopen() brings that state back.
    EXPECT_EQ(m_session->transactionState(), EngineSession::TransactionState::Failed);

    m_session->reopen();
    EXPECT_FALSE(m_session->linkLost());
    // A different process id shows that this is a new server session and not the old one answering
    // again.
    EXPECT_NE(scalar(u"SELECT pg_backend_pid()"_s).toInt(), pid);
    // Prepared statements end with their server session, so the same text has to be prepared again
    // here. A stale record of it would make the call fail.
    EXPECT_EQ(values(m_session->execute(statement, {0})).value(0).toInt(), 0);
    EXPECT_EQ(scalar(u"SHOW search_path"_s).toText(), u"clinical_area, billing, public"_s);
    EXPECT_EQ(scalar(u"SHOW transaction_isolation"_s).toText(), u"read committed"_s);
    EXPECT_EQ(m_session->transactionState(), EngineSession::TransactionState::Idle);
}

} // namespace
