/*
 * Runs SQL through ado::Connection against real database engines and checks the values, errors and
 * settings that come back. The TEST_P cases share one fixture and run once for each engine from
 * allEngines(), so their SQL and expectations must hold on all of them; isSqlite() picks the
 * wording where messages differ. Cases that use tbItem call makeTable() first, because a test
 * starts without it. The plain TEST cases further down build their own database or folder, since
 * they look at one engine's files, settings or connection failures.
 */
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/ado/Transaction.h"
#include "platform/base/Error.h"
#include "support/EngineTest.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using ado::Variant;

namespace {

// Adds a shared table and an error-catching helper to the engine fixture; connection(), database()
// and isSqlite() come from the base class.
class ConnectionTest : public testsupport::EngineTest
{
protected:
    // ItemID is a primary key and Name is NOT NULL so that EngineErrorsKeepTheirText can provoke
    // both constraint failures. Price and Note accept nulls, which the null cases need.
    void makeTable()
    {
        // The adjacent literals are joined before the u prefix and the _s suffix apply, so the
        // whole statement is a single QString.
        connection().Execute(
            u"CREATE TABLE CLINICAL_AREA.tbItem (ItemID integer PRIMARY KEY, Name text NOT NULL, "
            "Price double precision, Note text)"_s);
    }

    // Runs a statement that must fail and hands back the error's text, so that a case can look for
    // several fragments in it. If the statement succeeds, a test failure is recorded and the
    // result is empty, which makes the caller's contains() checks fail as well.
    QString descriptionOf(const QString &sql, const QList<Variant> &parameters = {})
    {
        try {
            connection().Execute(sql, parameters);
        } catch (const base::Error &error) {
            EXPECT_EQ(error.number(), base::Error::DatabaseFailure);
            return error.description();
        }
        ADD_FAILURE() << "no error from " << sql.toStdString();
        return {};
    }
};

TEST_P(ConnectionTest, ValuesComeBackWithTheirKinds)
{
    makeTable();
    // The double-dot name here has to reach the table that makeTable() created with a single dot.
    connection().Execute(
        u"INSERT INTO CLINICAL_AREA..tbItem (ItemID, Name, Price, Note) VALUES (?, ?, ?, ?)"_s,
        {7, u"Dialysate 1.5%"_s, 123.45, Variant()});
    ado::Recordset rs =
        connection().Execute(u"SELECT ItemID, Name, Price, Note FROM CLINICAL_AREA..tbItem"_s);
    // An ASSERT, not an EXPECT: the field reads below need a current row.
    ASSERT_EQ(rs.RecordCount(), 1);
    // The integer may arrive as Int or LongLong, so the case accepts either kind and then compares
    // the number itself through toInt().
    const QVariant id = rs.Fields(0).Value().toVariant();
    EXPECT_TRUE(id.metaType().id() == QMetaType::LongLong || id.metaType().id() == QMetaType::Int)
        << id.typeName();
    EXPECT_EQ(rs.Fields(0).Value().toInt(), 7);
    EXPECT_EQ(rs.Fields(1).Value().toVariant().metaType().id(), QMetaType::QString);
    EXPECT_EQ(rs.Fields(1).Value().toText(), u"Dialysate 1.5%"_s);
    EXPECT_EQ(rs.Fields(2).Value().toVariant().metaType().id(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(rs.Fields(2).Value().toDouble(), 123.45);
    EXPECT_TRUE(rs.Fields(3).Value().isNull());
    // Looks up by name the field read above by index 3. QString() compares equal to an empty text,
    // so this line alone could not tell a null from ""; the isNull() check before it does.
    EXPECT_EQ(rs.Fields(u"Note"_s).Value().toText(), QString());
}

// Row 1 binds a null in two ways, as a default Variant and as Variant::null(), and both must be
// stored as SQL nulls. Row 2 binds an empty text to the same column, and that must stay a text.
TEST_P(ConnectionTest, NullsBindAndReadBack)
{
    makeTable();
    connection().Execute(
        u"INSERT INTO CLINICAL_AREA.tbItem (ItemID, Name, Price, Note) VALUES (?, ?, ?, ?)"_s,
        {1, u"a"_s, Variant(), Variant::null()});
    connection().Execute(
        u"INSERT INTO CLINICAL_AREA.tbItem (ItemID, Name, Price, Note) VALUES (?, ?, ?, ?)"_s,
        {2, u"b"_s, 1.0, u""_s});
    // Kind is worked out by the engine, so it shows what was really stored. Without it, a value
    // changed while binding could not be told from one changed while reading back.
    ado::Recordset rs = connection().Execute(
        u"SELECT ItemID, Price, Note, CASE WHEN Note IS NULL THEN 'null' ELSE 'text' END AS Kind "
        "FROM CLINICAL_AREA.tbItem ORDER BY ItemID"_s);
    EXPECT_TRUE(rs.Fields(u"Price"_s).Value().isNull());
    EXPECT_TRUE(rs.Fields(u"Note"_s).Value().isNull());
    EXPECT_EQ(rs.Fields(u"Kind"_s).Value().toText(), u"null"_s);
    rs.MoveNext();
    EXPECT_FALSE(rs.Fields(u"Note"_s).Value().isNull());
    EXPECT_EQ(rs.Fields(u"Kind"_s).Value().toText(), u"text"_s);
    // A bound Null compares as Null, not as empty text.
    EXPECT_EQ(connection()
                  .Execute(u"SELECT count(*) FROM CLINICAL_AREA.tbItem WHERE Note IS NULL"_s)
                  .Fields(0)
                  .Value()
                  .toInt(),
              1);
    // No column is involved here, so the engine gets no hint of the parameter's type; the null
    // must bind all the same.
    EXPECT_TRUE(connection().Execute(u"SELECT ? AS v"_s, {Variant()}).Fields(0).Value().isNull());
}

TEST_P(ConnectionTest, ParametersReachTheDatabaseUnharmed)
{
    makeTable();
    // Each text holds something that would matter if it were read as SQL or tidied on the way:
    // quotes, statement ends, placeholders, comment marks, names that rewriting would change,
    // characters beyond ASCII, and outer spaces.
    const QString texts[] = {
        u"O'Brien"_s,
        u"'; DROP TABLE CLINICAL_AREA.tbItem; --"_s,
        u"Robert'); DELETE FROM CLINICAL_AREA.tbItem; --"_s,
        u"a;b;c"_s,
        u"?"_s,
        u":name @p $1 %s"_s,
        u"\"double\" quotes"_s,
        u"back\\slash \\' "_s,
        u"CLINICAL_AREA..tbItem and Db.dbo.name"_s,
        u"-- not a comment"_s,
        u"Ñiño ção 日本"_s,
        u"  spaced  "_s,
    };
    // Numbers the rows from 1 in the order of the array, so ORDER BY ItemID returns them in that
    // order. After the loop it stands at 12, which is also the expected row count.
    int id = 0;
    for (const QString &text : texts)
        connection().Execute(u"INSERT INTO CLINICAL_AREA.tbItem (ItemID, Name) VALUES (?, ?)"_s,
                             {++id, text});
    ado::Recordset rs = connection().Execute(u"SELECT Name FROM CLINICAL_AREA.tbItem ORDER BY ItemID"_s);
    ASSERT_EQ(rs.RecordCount(), id);
    for (const QString &text : texts) {
        EXPECT_EQ(rs.Fields(0).Value().toText(), text);
        rs.MoveNext();
    }
    // And they find their rows again as values.
    for (const QString &text : texts) {
        // The count is 1 only when the bound text equals the stored one and no other row matches,
        // so the texts in the array must stay distinct.
        EXPECT_EQ(connection()
                      .Execute(u"SELECT count(*) FROM CLINICAL_AREA.tbItem WHERE Name = ?"_s, {text})
                      .Fields(0)
                      .Value()
                      .toInt(),
                  1)
            << text.toStdString();
    }
}

TEST_P(ConnectionTest, TextWithNulIsRefusedAndNothingIsStored)
{
    makeTable();
    // The NUL sits in the middle, so a text cut short at it would be stored as a plausible
    // "before" and not as something plainly broken.
    const QString withNul = u"before"_s + QChar(u'\0') + u"after"_s;
    // Runs the work and requires a BadArgument error, not a DatabaseFailure. The message must
    // speak of the NUL character and must not quote the statement, hence the check that INSERT is
    // absent.
    const auto expectRefused = [](const std::function<void()> &work) {
        try {
            work();
            ADD_FAILURE() << "a text with a NUL character was taken";
        } catch (const base::Error &error) {
            EXPECT_EQ(error.number(), base::Error::BadArgument);
            EXPECT_TRUE(error.description().contains(u"NUL character"_s))
                << error.description().toStdString();
            EXPECT_FALSE(error.description().contains(u"INSERT"_s)) << error.description().toStdString();
        }
    };
    expectRefused([&] {
        connection().Execute(u"INSERT INTO CLINICAL_AREA.tbItem (ItemID, Name) VALUES (?, ?)"_s,
                             {1, withNul});
    });
    // In a save the other rows go too.
    expectRefused([&] {
        // The error leaves this block before commit() is reached, so the transaction is destroyed
        // uncommitted. Row 2 went in without trouble and has to disappear with it.
        ado::Transaction transaction(connection());
        connection().Execute(u"INSERT INTO CLINICAL_AREA.tbItem (ItemID, Name) VALUES (?, ?)"_s,
                             {2, u"kept"_s});
        connection().Execute(u"INSERT INTO CLINICAL_AREA.tbItem (ItemID, Name, Note) VALUES (?, ?, ?)"_s,
                             {3, u"x"_s, withNul});
        transaction.commit();
    });
    // Zero covers both attempts: row 1 was refused on its own, and row 2 was undone together with
    // the refused row 3.
    EXPECT_EQ(connection().Execute(u"SELECT count(*) FROM CLINICAL_AREA.tbItem"_s).Fields(0).Value().toInt(),
              0);
    // A depth above 0 would mean that the abandoned transaction is still open and that later work
    // would run inside it.
    EXPECT_EQ(connection().transactionDepth(), 0);
}

// Both name patterns would be shortened in the SQL itself. Inside a string literal they are data
// and must come back with their dots and dbo intact.
TEST_P(ConnectionTest, QuotedTextIsNotRewritten)
{
    ado::Recordset rs = connection().Execute(u"SELECT 'CLINICAL_AREA..tbX' AS a, 'Db.dbo.name' AS b"_s);
    EXPECT_EQ(rs.Fields(u"a"_s).Value().toText(), u"CLINICAL_AREA..tbX"_s);
    EXPECT_EQ(rs.Fields(u"b"_s).Value().toText(), u"Db.dbo.name"_s);
}

TEST_P(ConnectionTest, DefaultDatabaseResolvesUnqualifiedNames)
{
    // Creates the same table name in two databases and stores the database's own name as the only
    // row, so the Owner read back tells which table an unqualified name reached.
    for (const QString &database : {u"CLINICAL_AREA"_s, u"PATIENT_DATA"_s}) {
        connection().Execute(u"CREATE TABLE %1.tbSame (Owner text)"_s.arg(database));
        connection().Execute(u"INSERT INTO %1..tbSame (Owner) VALUES (?)"_s.arg(database), {database});
    }
    // The order matters: each step moves to the other database while the SELECT text stays
    // identical, so a statement still bound to the previous table would give the wrong Owner. The
    // mixed spellings show that case is ignored on input and reported in upper case.
    for (const QString &database : {u"PATIENT_DATA"_s, u"clinical_area"_s, u"Patient_Data"_s}) {
        connection().setDefaultDatabase(database);
        EXPECT_EQ(connection().DefaultDatabase(), database.toUpper());
        EXPECT_EQ(connection().Execute(u"SELECT Owner FROM tbSame"_s).Fields(0).Value().toText(),
                  database.toUpper());
    }
    // A name found only elsewhere still resolves; qualified names ignore the default.
    connection().Execute(u"CREATE TABLE BILLING.tbOnlyHere (n integer)"_s);
    // The default is PATIENT_DATA at this point, and the table exists only in BILLING. A count of
    // 0 means that the name was found; a failed lookup would throw.
    EXPECT_EQ(connection().Execute(u"SELECT count(*) FROM tbOnlyHere"_s).Fields(0).Value().toInt(), 0);
    // With PATIENT_DATA as the default, the answer CLINICAL_AREA can only come from the qualifier
    // in the statement.
    EXPECT_EQ(
        connection().Execute(u"SELECT Owner FROM CLINICAL_AREA.dbo.tbSame"_s).Fields(0).Value().toText(),
        u"CLINICAL_AREA"_s);
    // The default holds on a new connection opened after it is set.
    auto other = database().connect();
    other->setDefaultDatabase(u"CLINICAL_AREA"_s);
    EXPECT_EQ(other->Execute(u"SELECT Owner FROM tbSame"_s).Fields(0).Value().toText(), u"CLINICAL_AREA"_s);
}

// A refused name must leave the setting as it was, which for this fresh connection is empty.
TEST_P(ConnectionTest, UnknownDefaultDatabaseIsAnError)
{
    EXPECT_THROW(connection().setDefaultDatabase(u"PAYROLL"_s), base::Error);
    EXPECT_EQ(connection().DefaultDatabase(), QString());
}

TEST_P(ConnectionTest, EngineErrorsKeepTheirText)
{
    makeTable();
    const QString syntax = descriptionOf(u"SELEC ItemID FROM CLINICAL_AREA.tbItem"_s);
    EXPECT_TRUE(syntax.contains(u"syntax error"_s, Qt::CaseInsensitive)) << syntax.toStdString();
    EXPECT_TRUE(syntax.contains(u"SELEC"_s)) << syntax.toStdString();

    // The comparison ignores case because PostgreSQL folds unquoted names to lower case and
    // reports tbnosuchtable.
    const QString missing = descriptionOf(u"SELECT * FROM CLINICAL_AREA.tbNoSuchTable"_s);
    EXPECT_TRUE(missing.contains(u"tbNoSuchTable"_s, Qt::CaseInsensitive)) << missing.toStdString();

    connection().Execute(u"INSERT INTO CLINICAL_AREA.tbItem (ItemID, Name) VALUES (?, ?)"_s, {1, u"a"_s});
    // ItemID 1 is taken, so the primary key is violated. SQLite writes UNIQUE and PostgreSQL
    // writes unique, and ignoring case covers both.
    const QString duplicate =
        descriptionOf(u"INSERT INTO CLINICAL_AREA.tbItem (ItemID, Name) VALUES (?, ?)"_s, {1, u"b"_s});
    EXPECT_TRUE(duplicate.contains(u"unique"_s, Qt::CaseInsensitive)) << duplicate.toStdString();

    // Uses the free ItemID 2, so the null Name is the only thing wrong with the row.
    const QString notNull =
        descriptionOf(u"INSERT INTO CLINICAL_AREA.tbItem (ItemID, Name) VALUES (?, ?)"_s, {2, Variant()});
    EXPECT_TRUE(notNull.contains(isSqlite() ? u"NOT NULL constraint failed"_s : u"not-null constraint"_s))
        << notNull.toStdString();
    // The failed statements changed nothing and the connection goes on.
    EXPECT_EQ(connection().Execute(u"SELECT count(*) FROM CLINICAL_AREA.tbItem"_s).Fields(0).Value().toInt(),
              1);
}

TEST_P(ConnectionTest, ConnectionStringNamesThePlaceWithoutSecrets)
{
    const QString text = connection().ConnectionString();
    EXPECT_EQ(text, database().connectionString());
    EXPECT_FALSE(text.contains(u"password"_s, Qt::CaseInsensitive));
    // A second connection opened from the text alone shows that the string holds all that is
    // needed to reach the database again.
    ado::Connection again;
    again.Open(text);
    EXPECT_TRUE(again.isOpen());
    connection().setCursorLocation(ado::Connection::adUseClient);
    // Compares with the plain number, which is the value ADO gives adUseClient, so renumbering the
    // constant would be noticed.
    EXPECT_EQ(connection().CursorLocation(), 3);
}

// An UPDATE yields no result set, yet the caller still gets a recordset it can question. Eof and
// Bof both true is the empty state. The field count of 0 sets it apart from a SELECT that found
// nothing, which still has its columns.
TEST_P(ConnectionTest, StatementsWithoutRowsGiveAnOpenEmptyRecordset)
{
    makeTable();
    ado::Recordset rs =
        connection().Execute(u"UPDATE CLINICAL_AREA.tbItem SET Name = ? WHERE ItemID = ?"_s, {u"x"_s, 1});
    EXPECT_EQ(rs.State(), ado::Recordset::adStateOpen);
    EXPECT_TRUE(rs.Eof());
    EXPECT_TRUE(rs.Bof());
    EXPECT_EQ(rs.FieldCount(), 0);
}

// Work on a closed connection must be reported as ObjectClosed and not as a failure of the
// database.
TEST_P(ConnectionTest, ClosedConnectionRefusesWork)
{
    connection().Close();
    EXPECT_FALSE(connection().isOpen());
    try {
        connection().Execute(u"SELECT 1"_s);
        ADD_FAILURE() << "ran on a closed connection";
    } catch (const base::Error &error) {
        EXPECT_EQ(error.number(), base::Error::ObjectClosed);
    }
}

TEST_P(ConnectionTest, ManyStatementsKeepWorking)
{
    // More distinct texts than the statement cache keeps, each run twice.
    makeTable();
    // The first operand is pasted into the text and the second is bound, which gives 600 different
    // statements with one parameter each. The second round asks again for texts that the cache has
    // dropped meanwhile. For i = 599 the expected sum is 600.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 600; ++i)
            ASSERT_EQ(connection().Execute(u"SELECT %1 + ?"_s.arg(i), {1}).Fields(0).Value().toInt(), i + 1);
    }
}

// Runs the same SELECT * text before and after the table is replaced by a narrower one. A
// statement kept from the first run without a fresh look at the table would still report four
// columns where there are now two.
TEST_P(ConnectionTest, PreparedStatementsSurviveASchemaChange)
{
    makeTable();
    connection().Execute(u"INSERT INTO CLINICAL_AREA.tbItem (ItemID, Name) VALUES (1, 'a')"_s);
    EXPECT_EQ(connection().Execute(u"SELECT * FROM CLINICAL_AREA.tbItem"_s).FieldCount(), 4);
    connection().Execute(u"DROP TABLE CLINICAL_AREA.tbItem"_s);
    connection().Execute(u"CREATE TABLE CLINICAL_AREA.tbItem (ItemID integer, Name text)"_s);
    EXPECT_EQ(connection().Execute(u"SELECT * FROM CLINICAL_AREA.tbItem"_s).FieldCount(), 2);
}

// Creates one instance of every TEST_P case above for each engine and lets engineName form the
// last part of the instance's name.
INSTANTIATE_TEST_SUITE_P(Engines, ConnectionTest, testsupport::allEngines(), testsupport::engineName);

TEST(SqliteConnection, OneFilePerHospitalDatabaseWithDurableSettings)
{
    testsupport::TempDatabase place(ado::ConnectionString::Engine::Sqlite);
    auto connection = place.connect();
    // A main database file and a rollback journal everywhere: only so is a commit across files atomic.
    EXPECT_TRUE(QFileInfo::exists(QDir(place.settings().dataFolder).filePath(u"MAIN.sqlite"_s)));
    // main is SQLite's own name for the first database of a connection, so it is added by hand to
    // the hospital databases. Its file is called MAIN.sqlite and was checked above, which is why
    // the loop skips the file check for it.
    for (const QString &database : QStringList{u"main"_s} + ado::Connection::hospitalDatabases()) {
        if (database != u"main"_s) {
            EXPECT_TRUE(
                QFileInfo::exists(QDir(place.settings().dataFolder).filePath(database + u".sqlite"_s)))
                << database.toStdString();
        }
        // The journal mode belongs to each attached file separately, so asking about main alone
        // would prove nothing for the others.
        EXPECT_EQ(connection->Execute(u"PRAGMA %1.journal_mode"_s.arg(database)).Fields(0).Value().toText(),
                  u"truncate"_s)
            << database.toStdString();
        // In SQLite, 2 stands for FULL: data is synced to disk at the critical moments of a
        // commit.
        EXPECT_EQ(connection->Execute(u"PRAGMA %1.synchronous"_s.arg(database)).Fields(0).Value().toInt(), 2);
    }
    // Still so after the attach order changes.
    connection->setDefaultDatabase(u"BILLING"_s);
    EXPECT_EQ(connection->Execute(u"PRAGMA BILLING.journal_mode"_s).Fields(0).Value().toText(),
              u"truncate"_s);
    // SQLite applies foreign keys per connection and leaves them off by default, so a 1 here shows
    // that opening the connection turned them on.
    EXPECT_EQ(connection->Execute(u"PRAGMA foreign_keys"_s).Fields(0).Value().toInt(), 1);
    // The timeout is in milliseconds: a statement waits at least 5 seconds for a lock before it
    // fails as busy.
    EXPECT_GE(connection->Execute(u"PRAGMA busy_timeout"_s).Fields(0).Value().toInt(), 5000);
    // Tables live in the files, not in the empty main database.
    connection->Execute(u"CREATE TABLE STATION.tbKept (n integer)"_s);
    // Closing and connecting again is what proves the point: a table held in memory or in
    // temporary storage would be gone, and the SELECT would throw instead of counting 0.
    connection->Close();
    connection = place.connect();
    EXPECT_EQ(connection->Execute(u"SELECT count(*) FROM STATION..tbKept"_s).Fields(0).Value().toInt(), 0);
}

// A data folder of an earlier version, its files in write-ahead logging, switches on the first open.
TEST(SqliteConnection, WriteAheadLogFilesSwitchToARollbackJournal)
{
    testsupport::TempDatabase place(ado::ConnectionString::Engine::Sqlite);
    const QString file = QDir(place.settings().dataFolder).filePath(u"PATIENT_DATA.sqlite"_s);
    {
        // Prepares the file through Qt's driver directly, because ado::Connection would set its
        // own journal mode when opening it.
        QSqlDatabase old = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"earlier-version"_s);
        old.setDatabaseName(file);
        ASSERT_TRUE(old.open());
        QSqlQuery query(old);
        // Write-ahead logging is recorded in the database file, so it is still in force when the
        // next connection opens that file.
        ASSERT_TRUE(query.exec(u"PRAGMA journal_mode = WAL"_s));
        ASSERT_TRUE(query.exec(u"CREATE TABLE tbKept (n integer)"_s));
        ASSERT_TRUE(query.exec(u"INSERT INTO tbKept VALUES (42)"_s));
        query.finish();
        old.close();
    }
    // Has to come after the block above: Qt wants the QSqlDatabase handle and its queries gone
    // before a connection is removed.
    QSqlDatabase::removeDatabase(u"earlier-version"_s);
    auto connection = place.connect();
    EXPECT_EQ(connection->Execute(u"PRAGMA PATIENT_DATA.journal_mode"_s).Fields(0).Value().toText(),
              u"truncate"_s);
    EXPECT_EQ(connection->Execute(u"SELECT n FROM PATIENT_DATA.tbKept"_s).Fields(0).Value().toInt(), 42);
    connection->Execute(u"INSERT INTO PATIENT_DATA.tbKept VALUES (43)"_s);
    // Checked right after a write, because in write-ahead logging that INSERT would have needed
    // the -wal file.
    EXPECT_FALSE(QFileInfo::exists(file + u"-wal"_s));
    connection->Close();
    connection = place.connect();
    // 42 was written before the switch and 43 after it; their sum, 85, shows that neither was
    // lost.
    EXPECT_EQ(connection->Execute(u"SELECT sum(n) FROM PATIENT_DATA.tbKept"_s).Fields(0).Value().toInt(), 85);
}

// Opening must fail with the folder's path in the message, leave the connection closed and not
// create the folder as a side effect.
TEST(SqliteConnection, MissingDataFolderIsAnError)
{
    QTemporaryDir parent;
    const QString folder = parent.filePath(u"not-there"_s);
    ado::Connection connection;
    try {
        connection.Open(u"Engine=SQLite;Data Folder=%1"_s.arg(folder));
        ADD_FAILURE() << "opened a missing folder";
    } catch (const base::Error &error) {
        EXPECT_EQ(error.number(), base::Error::ConnectionFailure);
        EXPECT_TRUE(error.description().contains(folder)) << error.description().toStdString();
    }
    EXPECT_FALSE(connection.isOpen());
    EXPECT_FALSE(QFileInfo::exists(folder));
}

// The cases pin the border at 3.35, with or without a patch number. 3.8.11 shows that the parts
// must be compared as numbers, since as text "3.8" would sort after "3.35". Text that is no
// version counts as unsupported and raises no error.
TEST(SqliteConnection, VersionCheck)
{
    const struct
    {
        QString version;
        bool supported;
    } cases[] = {
        {u"3.35.0"_s, true},  {u"3.35"_s, true},    {u"3.40.1"_s, true},
        {u"4.0.0"_s, true},   {u"3.34.1"_s, false}, {u"3.8.11"_s, false},
        {u"2.8.17"_s, false}, {u""_s, false},       {u"garbage"_s, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ado::Connection::isSupportedSqliteVersion(c.version), c.supported)
            << c.version.toStdString();
}

TEST(PostgresConnection, ReadCommittedAndSearchPath)
{
    testsupport::TempDatabase place(ado::ConnectionString::Engine::Postgres);
    auto connection = place.connect();
    EXPECT_EQ(connection->Execute(u"SHOW transaction_isolation"_s).Fields(0).Value().toText(),
              u"read committed"_s);
    connection->setDefaultDatabase(u"BILLING"_s);
    // Only the start is compared, because other schemas follow the default one in the path. The
    // name is in lower case, as PostgreSQL folds it.
    EXPECT_TRUE(
        connection->Execute(u"SHOW search_path"_s).Fields(0).Value().toText().startsWith(u"billing"_s));
}

TEST(PostgresConnection, UnknownDatabaseIsAConnectionFailure)
{
    testsupport::TempDatabase place(ado::ConnectionString::Engine::Postgres);
    ado::ConnectionString settings = place.settings();
    // Only the database name is changed, so host, port and user stay valid and the missing
    // database is what makes the connection fail.
    settings.database = u"veku_no_such_database"_s;
    ado::Connection connection;
    try {
        connection.Open(settings.toString());
        ADD_FAILURE() << "opened a missing database";
    } catch (const base::Error &error) {
        EXPECT_EQ(error.number(), base::Error::ConnectionFailure);
        EXPECT_TRUE(error.description().contains(u"veku_no_such_database"_s))
            << error.description().toStdString();
    }
}

} // namespace
