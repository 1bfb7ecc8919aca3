/*
 * Runs the vekudb program as a child process and judges it by its exit code, its output and what
 * it leaves in the databases. The parameterized tests each get a temporary place on one engine and
 * add its connection string to the arguments. Setup puts no schema there, so a test first builds
 * one through vekudb or, for an older schema, through SchemaUpgrader. Afterwards the test reads
 * versions, row counts and password hashes over connections of its own. The last tests use no such
 * place and steer vekudb with XDG environment variables into a temporary folder.
 */
#include "HospitalDbTest.h"

#include "hospitaldb/HospitalDatabases.h"
#include "hospitaldb/SchemaUpgrader.h"
#include "hospitaldb/Users.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <sodium.h>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// An exit code of -1 stands for a program that did not start or that crashed. Tests that compare
// with 1 or 2 therefore tell an orderly refusal from a crash.
struct ToolRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Blocks until the program ends, so whatever it committed can be read as soon as this returns. The
// input is the whole of its standard input; with the default, the program sees end of file at
// once.
ToolRun vekudb(const QStringList &arguments, const QByteArray &input = {},
               const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VEKUDB_PATH), arguments);
    if (!process.waitForStarted())
        return {};
    process.write(input);
    // Without this, a program that reads to the end of its input would wait until the timeout.
    process.closeWriteChannel();
    process.waitForFinished(120000);
    // QProcess gives a meaningful exit code only after a normal exit, so a crash is mapped to -1
    // here.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

class VekuDbTest : public testing::TestWithParam<ado::ConnectionString::Engine>
{
protected:
    // An empty place, made into hospital databases only by vekudb itself.
    void SetUp() override
    {
        m_place = std::make_unique<testsupport::TempDatabase>(GetParam());
        hospitaldb::registerProcedures();
    }
    // The list is taken by value, so the caller's list stays as it was. The connection goes at the
    // end, which keeps the command name first.
    QStringList withConnection(QStringList arguments) const
    {
        return arguments << u"--connection"_s << m_place->connectionString();
    }
    // Gives an empty string when no user has the code, which verifies() then counts as a failed
    // match.
    QString storedHash(const QString &code) const
    {
        const auto connection = m_place->connect();
        ado::Recordset rs =
            connection->Execute(u"SELECT EmployeeName, PasswordHash FROM "_s +
                                    hospitaldb::Users::usersTable(GetParam()) + u" WHERE EmployeeCode = ?"_s,
                                {code});
        return rs.Eof() ? QString() : rs.Fields(u"PasswordHash"_s).Value().toText();
    }
    // The table name depends on the engine, so it is asked of Users and not written out here.
    int users() const
    {
        const auto connection = m_place->connect();
        return static_cast<int>(
            connection->Execute(u"SELECT COUNT(*) FROM "_s + hospitaldb::Users::usersTable(GetParam()))
                .Fields(0)
                .Value()
                .toInt());
    }
    // Carries no password: the caller hands that to vekudb() as input. A test can append further
    // options to the returned list.
    QStringList addUser(const QString &code) const
    {
        return withConnection({u"adduser"_s, u"--code"_s, code, u"--name"_s, u"Lorna Bautista"_s,
                               u"--departments"_s, u"46,12"_s});
    }

    bool isSqlite() const { return GetParam() == ado::ConnectionString::Engine::Sqlite; }
    // Has a meaning only on SQLite, where each hospital database is a file in the data folder.
    // Callers check isSqlite() first.
    QString file(const QString &database) const
    {
        return QDir(m_place->settings().dataFolder).filePath(database + u".sqlite"_s);
    }
    // Opens a new connection for each call, so no connection of the test stays open while vekudb
    // runs. The tests expect 0 for a database without a schema.
    int version(const QString &database) const
    {
        return hospitaldb::schemaVersion(*m_place->connect(), database);
    }
    int count(const QString &table) const
    {
        return static_cast<int>(
            m_place->connect()->Execute(u"SELECT COUNT(*) FROM "_s + table).Fields(0).Value().toInt());
    }
    // Every command that opens the databases.
    QList<QStringList> everyCommand() const
    {
        // The command name is the first element of each list, which lets tests pick out a command
        // or name it in a message. Since adduser reads a password, callers give the same input to
        // all of them.
        return {withConnection({u"create"_s}), withConnection({u"upgrade"_s}), withConnection({u"demo"_s}),
                withConnection({u"generate"_s, u"--patients"_s, u"10"_s}), addUser(u"1001"_s)};
    }

    std::unique_ptr<testsupport::TempDatabase> m_place;
};

// vekudb under a shell that waits for one line on standard input, so that several start at once.
std::unique_ptr<QProcess> gatedVekudb(const QStringList &arguments)
{
    auto process = std::make_unique<QProcess>();
    // With sh -c, the first argument after the script becomes $0, here the program, and the others
    // become $@. The exec replaces the shell, so the exit code and the output streams are those of
    // vekudb. If the input ends before a line arrives, read fails and vekudb is not started.
    process->start(u"/bin/sh"_s,
                   QStringList{u"-c"_s, u"read gate && exec \"$0\" \"$@\""_s, QStringLiteral(VEKUDB_PATH)} +
                       arguments);
    return process;
}

// The check for empty text covers a user who was not found. Libsodium returns 0 for a match and
// reads the hash as a C string.
bool verifies(const QString &hash, const QByteArray &password)
{
    const QByteArray text = hash.toLatin1();
    return !text.isEmpty() && crypto_pwhash_str_verify(text.constData(), password.constData(),
                                                       static_cast<unsigned long long>(password.size())) == 0;
}

TEST_P(VekuDbTest, CreateMakesEveryDatabase)
{
    const ToolRun run = vekudb(withConnection({u"create"_s}));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const auto connection = m_place->connect();
    for (const QString &database : ado::Connection::hospitalDatabases())
        EXPECT_EQ(hospitaldb::schemaVersion(*connection, database), hospitaldb::currentVersion(database));
    // A second create finds every database current and has to succeed as well.
    EXPECT_EQ(vekudb(withConnection({u"create"_s})).exitCode, 0);
}

TEST_P(VekuDbTest, AddUserReadsThePasswordFromStandardInput)
{
    ASSERT_EQ(vekudb(withConnection({u"create"_s})).exitCode, 0);
    // The line break ends the password and is not part of it. The two verifies() checks below pin
    // this down: the hash matches the text without the break and not the text with it.
    const ToolRun run = vekudb(addUser(u"1001"_s), "kidney-care-7\n");
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_FALSE(run.out.contains(u"kidney-care-7"_s));
    EXPECT_FALSE(run.err.contains(u"kidney-care-7"_s));
    EXPECT_TRUE(verifies(storedHash(u"1001"_s), "kidney-care-7"));
    EXPECT_FALSE(verifies(storedHash(u"1001"_s), "kidney-care-7\n"));
}

TEST_P(VekuDbTest, AddUserRefusesPasswordsItCannotUse)
{
    ASSERT_EQ(vekudb(withConnection({u"create"_s})).exitCode, 0);
    // A usable password also arrives on standard input, so only the option can be the reason for
    // the refusal.
    const ToolRun onCommandLine =
        vekudb(addUser(u"1001"_s) << u"--password"_s << u"kidney-care-7"_s, "kidney-care-7\n");
    EXPECT_NE(onCommandLine.exitCode, 0);
    EXPECT_TRUE(onCommandLine.err.contains(u"command line"_s)) << onCommandLine.err.toStdString();
    // No input at all, then a password of five characters. Neither may leave a user behind, which
    // the count at the end checks for all three attempts.
    EXPECT_NE(vekudb(addUser(u"1001"_s), "").exitCode, 0);
    EXPECT_NE(vekudb(addUser(u"1001"_s), "short\n").exitCode, 0);
    EXPECT_EQ(users(), 0);
}

TEST_P(VekuDbTest, AddUserRefusesPasswordsTheLoginCannotTake)
{
    ASSERT_EQ(vekudb(withConnection({u"create"_s})).exitCode, 0);
    // The first input needs an explicit length, because QByteArray would otherwise stop at the NUL
    // and hold just "kidney". In the second, the byte e4 opens a UTF-8 sequence but is followed by
    // a plain "r", so the text is not valid UTF-8.
    const struct
    {
        QByteArray input;
        QString reason;
    } cases[] = {{QByteArray("kidney\0care-7\n", 15), u"NUL"_s}, {"kidney-c\xe4re-7\n", u"UTF-8"_s}};
    for (const auto &c : cases) {
        const ToolRun run = vekudb(addUser(u"1001"_s), c.input);
        EXPECT_EQ(run.exitCode, 1) << c.reason.toStdString();
        EXPECT_TRUE(run.err.contains(c.reason)) << run.err.toStdString();
    }
    EXPECT_EQ(users(), 0);
    // The same word with its letter encoded as the two bytes c3 a4 is taken. The refusal above is
    // thus about the encoding and not about letters outside ASCII.
    EXPECT_EQ(vekudb(addUser(u"1001"_s), "kidney-c\xc3\xa4re-7\n").exitCode, 0);
}

TEST_P(VekuDbTest, AddUserNeedsTheDatabasesAndLeavesNothingBehind)
{
    // No create has run here, so adduser meets an empty place and has to point to the command that
    // fills it.
    const ToolRun run = vekudb(addUser(u"1001"_s), "kidney-care-7\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(u"vekudb create"_s)) << run.err.toStdString();
    if (isSqlite()) {
        // The folder is looked at before version() opens a connection from this process, so
        // anything found in it would come from vekudb.
        EXPECT_TRUE(QDir(m_place->settings().dataFolder).isEmpty());
    }
    for (const QString &database : ado::Connection::hospitalDatabases())
        EXPECT_EQ(version(database), 0) << database.toStdString();
}

TEST_P(VekuDbTest, EveryCommandRefusesAPlaceWithADatabaseMissing)
{
    ASSERT_EQ(vekudb(withConnection({u"create"_s})).exitCode, 0);
    // Two kinds of damage at once: one database is gone entirely, while the other still exists but
    // has lost its version. On SQLite the second is an empty file, on PostgreSQL a schema without
    // its version table.
    if (isSqlite()) {
        ASSERT_TRUE(QFile::remove(file(u"BILLING"_s)));
        ASSERT_TRUE(QFile::resize(file(u"RADIOLOGY"_s), 0));
    } else {
        m_place->connect()->Execute(u"DROP SCHEMA billing CASCADE"_s);
        m_place->connect()->Execute(u"DROP TABLE radiology.tbSchemaVersion"_s);
    }
    for (const QStringList &command : everyCommand()) {
        const ToolRun run = vekudb(command, "kidney-care-7\n");
        EXPECT_EQ(run.exitCode, 1) << command.constFirst().toStdString();
        // A single message has to name both databases, not just the first one found.
        EXPECT_TRUE(run.err.contains(u"damaged"_s) && run.err.contains(u"BILLING"_s) &&
                    run.err.contains(u"RADIOLOGY"_s))
            << run.err.toStdString();
    }
    if (isSqlite()) {
        // Even create and upgrade must not put the missing database back or fill the empty one.
        // The files are checked before count() below opens a connection of its own.
        EXPECT_FALSE(QFile::exists(file(u"BILLING"_s)));
        EXPECT_EQ(QFileInfo(file(u"RADIOLOGY"_s)).size(), 0);
    } else {
        EXPECT_EQ(version(u"BILLING"_s), 0);
        EXPECT_EQ(version(u"RADIOLOGY"_s), 0);
    }
    // The demo and generate commands must stop before they write rows into the databases that are
    // still whole.
    EXPECT_EQ(count(u"PATIENT_DATA.tbMaster"_s), 0);
}

TEST_P(VekuDbTest, OlderDatabasesWaitForUpgradeAndAddUserNeverUpgrades)
{
    {
        // Builds the old state in this process, because vekudb would go straight to the current
        // version. The first module keeps one step and ends at version 1; the other modules run in
        // full. The block closes the connection before vekudb starts.
        const auto connection = m_place->connect();
        QList<hospitaldb::SchemaModule> modules = hospitaldb::schemaModules();
        modules[0].steps = modules[0].steps.mid(0, 1);
        hospitaldb::SchemaUpgrader::upgrade(*connection, modules, hospitaldb::SchemaCheck::Intent::Create);
    }
    const QString database = hospitaldb::schemaModules().constFirst().database;
    const QString current = u"version %1"_s.arg(hospitaldb::currentVersion(database));
    for (const QStringList &command : everyCommand()) {
        // Upgrade is the one command that may change the old state, so it runs after the others
        // have been refused.
        if (command.constFirst() == u"upgrade"_s)
            continue;
        const ToolRun run = vekudb(command, "kidney-care-7\n");
        EXPECT_EQ(run.exitCode, 1) << command.constFirst().toStdString();
        EXPECT_TRUE(run.err.contains(database) && run.err.contains(u"version 1"_s) &&
                    run.err.contains(current) && run.err.contains(u"vekudb upgrade"_s))
            << run.err.toStdString();
        // Checked after each command, so a failure shows which one moved the version.
        EXPECT_EQ(version(database), 1);
    }
    const ToolRun upgrade = vekudb(withConnection({u"upgrade"_s}));
    ASSERT_EQ(upgrade.exitCode, 0) << upgrade.err.toStdString();
    EXPECT_EQ(version(database), hospitaldb::currentVersion(database));
    EXPECT_EQ(vekudb(addUser(u"1001"_s), "kidney-care-7\n").exitCode, 0);
}

TEST_P(VekuDbTest, NewerDatabasesAreRefusedByEveryCommand)
{
    ASSERT_EQ(vekudb(withConnection({u"create"_s})).exitCode, 0);
    const int known = hospitaldb::currentVersion(u"STATION"_s);
    // Only a version row is added and the tables stay as they are, so the number alone causes the
    // refusal. If the known version were 3, the row would say 10 and the message would have to
    // name both 3 and 10.
    m_place->connect()->Execute(u"INSERT INTO STATION.tbSchemaVersion (Version, AppliedAt) VALUES (?, ?)"_s,
                                {known + 7, u"2030-01-01 00:00:00"_s});
    for (const QStringList &command : everyCommand()) {
        const ToolRun run = vekudb(command, "kidney-care-7\n");
        EXPECT_EQ(run.exitCode, 1) << command.constFirst().toStdString();
        EXPECT_TRUE(run.err.contains(u"STATION"_s) && run.err.contains(u"version %1"_s.arg(known + 7)) &&
                    run.err.contains(u"version %1"_s.arg(known)))
            << run.err.toStdString();
    }
    EXPECT_EQ(users(), 0);
    EXPECT_EQ(count(u"PATIENT_DATA.tbMaster"_s), 0);
}

TEST_P(VekuDbTest, EightCreatesAndUpgradesAtOnceAllSucceed)
{
    std::vector<std::unique_ptr<QProcess>> runs;
    // Even numbers create and odd numbers upgrade, so four of each compete for an empty place.
    // Either kind may come first and has to cope with finding nothing there.
    for (int i = 0; i < 8; ++i)
        runs.push_back(gatedVekudb(withConnection({i % 2 == 0 ? u"create"_s : u"upgrade"_s})));
    // Every shell has to be up before the first gate opens; otherwise the early runs could finish
    // before the late ones start.
    for (const auto &run : runs)
        ASSERT_TRUE(run->waitForStarted());
    for (const auto &run : runs) {
        // The shell's read takes this line and lets vekudb begin.
        run->write("go\n");
        run->closeWriteChannel();
    }
    for (const auto &run : runs) {
        ASSERT_TRUE(run->waitForFinished(120000));
        EXPECT_EQ(run->exitCode(), 0) << run->readAllStandardError().toStdString();
    }
    for (const QString &database : ado::Connection::hospitalDatabases()) {
        EXPECT_EQ(version(database), hospitaldb::currentVersion(database));
        // The version table holds one row for each step applied, so a database at version 4 has 4
        // rows. A step recorded twice by competing runs would show up here even though the version
        // looks right.
        EXPECT_EQ(count(database + u".tbSchemaVersion"_s), hospitaldb::currentVersion(database));
    }
}

TEST_P(VekuDbTest, CommandsSayNothingOnStandardErrorWhenTheyWork)
{
    // The order matters: create on an empty place, create again with nothing left to do, an
    // upgrade with nothing to do, then generate on the finished databases.
    for (const QStringList &command :
         {withConnection({u"create"_s}), withConnection({u"create"_s}), withConnection({u"upgrade"_s}),
          withConnection({u"generate"_s, u"--patients"_s, u"50"_s})}) {
        const ToolRun run = vekudb(command);
        EXPECT_EQ(run.exitCode, 0) << command.constFirst().toStdString();
        // Qt treats a null and an empty QString as equal, so this asks for no output at all.
        EXPECT_EQ(run.err, QString()) << command.constFirst().toStdString();
    }
}

TEST_P(VekuDbTest, ABadConnectionIsAUsageError)
{
    // An unknown engine, a password inside the connection string, and text that is not a list of
    // keys and values. These give exit code 2 with the usage text, while a command that fails on
    // its databases gives 1.
    for (const QString &connection :
         {u"Engine=Oracle;Data Folder=/tmp"_s, u"Engine=PostgreSQL;Password=secret"_s, u"nonsense"_s}) {
        const ToolRun run = vekudb({u"create"_s, u"--connection"_s, connection});
        EXPECT_EQ(run.exitCode, 2) << connection.toStdString();
        EXPECT_TRUE(run.err.contains(u"Usage"_s)) << run.err.toStdString();
    }
}

TEST_P(VekuDbTest, DemoGivesOneRandomPasswordAndRunsOnce)
{
    // Runs without a create before it, so demo has to make the databases itself.
    const ToolRun first = vekudb(withConnection({u"demo"_s}));
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    // The capture runs up to the next white space, so it holds the password without the line
    // break.
    const QRegularExpressionMatch match =
        QRegularExpression(u"Password of all three, shown this once: (\\S+)"_s).match(first.out);
    ASSERT_TRUE(match.hasMatch()) << first.out.toStdString();
    const QByteArray password = match.captured(1).toLatin1();
    EXPECT_EQ(password.size(), 12);
    // The one printed password has to fit the separate hash of each of the three users.
    for (const QString &code : {u"1001"_s, u"1002"_s, u"2001"_s}) {
        EXPECT_TRUE(first.out.contains(code));
        EXPECT_TRUE(verifies(storedHash(code), password)) << code.toStdString();
    }
    // Libsodium salts each hash, so even the same password set again would give other text. Equal
    // text later shows that the second run left the user alone.
    const QString hashBefore = storedHash(u"1001"_s);

    const ToolRun second = vekudb(withConnection({u"demo"_s}));
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_TRUE(second.out.contains(u"already holds a hospital"_s)) << second.out.toStdString();
    EXPECT_FALSE(second.out.contains(u"Password"_s));
    EXPECT_EQ(storedHash(u"1001"_s), hashBefore);
}

TEST_P(VekuDbTest, AFailedDemoLeavesNoDemoAndTheNextRunMakesIt)
{
    // The databases have to exist already, because the trigger below needs the users table.
    ASSERT_EQ(vekudb(withConnection({u"create"_s})).exitCode, 0);
    // Fails at the second user, after the hospital and the first user were written.
    if (isSqlite()) {
        // The trigger counts the rows present before each insert: 0 for the first user, who
        // passes, and 1 for the second, who is refused.
        m_place->connect()->Execute(u"CREATE TRIGGER PATIENT_DATA.trFailing BEFORE INSERT ON tbUsers "
                                    u"WHEN (SELECT COUNT(*) FROM tbUsers) > 0 "
                                    u"BEGIN SELECT RAISE(ABORT, 'injected failure'); END"_s);
    } else {
        m_place->connect()->Execute(
            u"CREATE FUNCTION patient_data.fnFailing() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
            u"IF (SELECT COUNT(*) FROM patient_data_private.tbUsers) > 0 THEN RAISE EXCEPTION 'injected "
            u"failure'; "
            u"END IF; RETURN NEW; END $$"_s);
        m_place->connect()->Execute(u"CREATE TRIGGER trFailing BEFORE INSERT ON patient_data_private.tbUsers "
                                    u"FOR EACH ROW EXECUTE FUNCTION patient_data.fnFailing()"_s);
    }
    const ToolRun failed = vekudb(withConnection({u"demo"_s}));
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(failed.err.contains(u"injected failure"_s)) << failed.err.toStdString();
    // A password must not be shown for users that were rolled back.
    EXPECT_FALSE(failed.out.contains(u"Password"_s));
    // The first user and the hospital had been written before the failure, so empty tables show
    // that the demo is one transaction.
    EXPECT_EQ(users(), 0);
    EXPECT_EQ(count(u"PATIENT_DATA.tbHospitalInfo"_s), 0);
    EXPECT_EQ(count(u"PATIENT_DATA.tbMaster"_s), 0);

    // SQLite finds a trigger by its database, while PostgreSQL needs the table it belongs to.
    m_place->connect()->Execute(isSqlite() ? u"DROP TRIGGER PATIENT_DATA.trFailing"_s
                                           : u"DROP TRIGGER trFailing ON patient_data_private.tbUsers"_s);
    const ToolRun again = vekudb(withConnection({u"demo"_s}));
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains(u"shown this once"_s));
    EXPECT_EQ(users(), 3);
    EXPECT_EQ(count(u"PATIENT_DATA.tbMaster"_s), 10);
}

TEST_P(VekuDbTest, DemoPasswordsDifferFromPlaceToPlace)
{
    // The fixture has only one place, so the second comes from here, on the same engine.
    testsupport::TempDatabase otherPlace(GetParam());
    const ToolRun first = vekudb(withConnection({u"demo"_s}));
    const ToolRun second = vekudb({u"demo"_s, u"--connection"_s, otherPlace.connectionString()});
    const QRegularExpression password(u"shown this once: (\\S+)"_s);
    // If both runs failed to print a password, both captures would be empty and equal, and the
    // check would fail as it should.
    EXPECT_NE(password.match(first.out).captured(1), password.match(second.out).captured(1));
}

TEST_P(VekuDbTest, GenerateFillsTheDatabases)
{
    const ToolRun run = vekudb(withConnection({u"generate"_s, u"--patients"_s, u"500"_s}));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(u"Generated 500 patients"_s)) << run.out.toStdString();
    // A patient count that is not a number is refused, not read as zero.
    EXPECT_NE(vekudb(withConnection({u"generate"_s, u"--patients"_s, u"many"_s})).exitCode, 0);
}

TEST_P(VekuDbTest, UnknownCommandsAreRefused)
{
    EXPECT_NE(vekudb(withConnection({u"drop"_s})).exitCode, 0);
    // No command at all is refused too.
    EXPECT_NE(vekudb({}).exitCode, 0);
}

// GoogleTest runs the TEST_P tests only once they are instantiated with parameters. The tests
// below take no engine and stay outside.
VEKU_ON_BOTH_ENGINES(VekuDbTest);

TEST(VekuDbDefaultPlace, DemoGoesIntoTheUsersDataFolder)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Points the default data folder into a temporary one, so the demo does not land in the data
    // of whoever runs the tests.
    environment.insert(u"XDG_DATA_HOME"_s, home.path());
    const ToolRun run = vekudb({u"demo"_s}, {}, environment);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(QDir(home.filePath(u"vekutherm/demo"_s)).exists(u"PATIENT_DATA.sqlite"_s));
}

TEST(VekuDbReportLogon, SavesTheLogonPrivatelyAndNeverShowsThePassword)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_CONFIG_HOME"_s, config.path());
    const QString path = config.filePath(u"vekutherm/report-logon.conf"_s);
    // Builds a new QSettings for each call to see what the latest run wrote. A missing key reads
    // as an empty string.
    const auto saved = [&path](const QString &key) {
        return QSettings(path, QSettings::IniFormat).value(u"ReportLogon/"_s + key).toString();
    };

    // The spaces in the password check that the line is stored whole and not cut at the first
    // word.
    const ToolRun run = vekudb({u"reportlogon"_s, u"--user"_s, u"reports"_s}, "kidney care 7\n", environment);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_FALSE(run.out.contains(u"kidney"_s) || run.err.contains(u"kidney"_s));
    EXPECT_EQ(saved(u"User"_s), u"reports"_s);
    EXPECT_EQ(saved(u"Password"_s), u"kidney care 7"_s);
    // Qt reports the rights of the current user next to those of the owner, so the user bits are
    // masked out. What is left must be exactly read and write for the owner, with nothing for
    // group or others.
    EXPECT_EQ(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // No password on the command line; the saved logon stays as it was.
    EXPECT_EQ(vekudb({u"reportlogon"_s, u"--password"_s, u"x"_s}, "x\n", environment).exitCode, 2);
    EXPECT_EQ(saved(u"User"_s), u"reports"_s);

    // SQLite needs no logon: no user and an empty password are taken.
    ASSERT_EQ(vekudb({u"reportlogon"_s}, "\n", environment).exitCode, 0);
    EXPECT_EQ(saved(u"User"_s), QString());
    EXPECT_EQ(saved(u"Password"_s), QString());
}

TEST(VekuDbReportLogon, AFailedSaveLeavesNoDraftWithThePassword)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_CONFIG_HOME"_s, config.path());
    // A folder where the file goes cannot be replaced by it.
    const QString path = config.filePath(u"vekutherm/report-logon.conf"_s);
    ASSERT_TRUE(QDir().mkpath(path + u"/in-the-way"_s));

    const ToolRun run = vekudb({u"reportlogon"_s, u"--user"_s, u"reports"_s}, "kidney care 7\n", environment);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(run.err.isEmpty());
    // Hidden files are listed too, since a draft may have a name that starts with a dot. The
    // folder in the way does not appear, because only files are asked for.
    EXPECT_EQ(QDir(config.filePath(u"vekutherm"_s)).entryList(QDir::Files | QDir::Hidden), QStringList());
}

} // namespace
