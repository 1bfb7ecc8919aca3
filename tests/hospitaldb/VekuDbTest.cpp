#include "HospitalDbTest.h"

#include "hospitaldb/HospitalDatabases.h"
#include "hospitaldb/Users.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <sodium.h>

using namespace Qt::StringLiterals;

namespace {

struct ToolRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

ToolRun vekudb(const QStringList &arguments, const QByteArray &input = {},
               const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VEKUDB_PATH), arguments);
    if (!process.waitForStarted())
        return {};
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(120000);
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
    QStringList withConnection(QStringList arguments) const
    {
        return arguments << u"--connection"_s << m_place->connectionString();
    }
    QString storedHash(const QString &code) const
    {
        const auto connection = m_place->connect();
        ado::Recordset rs =
            connection->Execute(u"SELECT EmployeeName, PasswordHash FROM "_s +
                                    hospitaldb::Users::usersTable(GetParam()) + u" WHERE EmployeeCode = ?"_s,
                                {code});
        return rs.Eof() ? QString() : rs.Fields(u"PasswordHash"_s).Value().toText();
    }
    int users() const
    {
        const auto connection = m_place->connect();
        return static_cast<int>(
            connection->Execute(u"SELECT COUNT(*) FROM "_s + hospitaldb::Users::usersTable(GetParam()))
                .Fields(0)
                .Value()
                .toInt());
    }
    QStringList addUser(const QString &code) const
    {
        return withConnection({u"adduser"_s, u"--code"_s, code, u"--name"_s, u"Lorna Bautista"_s,
                               u"--departments"_s, u"46,12"_s});
    }

    std::unique_ptr<testsupport::TempDatabase> m_place;
};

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
    EXPECT_EQ(vekudb(withConnection({u"create"_s})).exitCode, 0);
}

TEST_P(VekuDbTest, AddUserReadsThePasswordFromStandardInput)
{
    ASSERT_EQ(vekudb(withConnection({u"create"_s})).exitCode, 0);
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
    const ToolRun onCommandLine =
        vekudb(addUser(u"1001"_s) << u"--password"_s << u"kidney-care-7"_s, "kidney-care-7\n");
    EXPECT_NE(onCommandLine.exitCode, 0);
    EXPECT_TRUE(onCommandLine.err.contains(u"command line"_s)) << onCommandLine.err.toStdString();
    EXPECT_NE(vekudb(addUser(u"1001"_s), "").exitCode, 0);
    EXPECT_NE(vekudb(addUser(u"1001"_s), "short\n").exitCode, 0);
    EXPECT_EQ(users(), 0);
}

TEST_P(VekuDbTest, AddUserNeedsTheDatabases)
{
    const ToolRun run = vekudb(addUser(u"1001"_s), "kidney-care-7\n");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains(u"vekudb create"_s)) << run.err.toStdString();
}

TEST_P(VekuDbTest, DemoGivesOneRandomPasswordAndRunsOnce)
{
    const ToolRun first = vekudb(withConnection({u"demo"_s}));
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    const QRegularExpressionMatch match =
        QRegularExpression(u"Password of all three, shown this once: (\\S+)"_s).match(first.out);
    ASSERT_TRUE(match.hasMatch()) << first.out.toStdString();
    const QByteArray password = match.captured(1).toLatin1();
    EXPECT_EQ(password.size(), 12);
    for (const QString &code : {u"1001"_s, u"1002"_s, u"2001"_s}) {
        EXPECT_TRUE(first.out.contains(code));
        EXPECT_TRUE(verifies(storedHash(code), password)) << code.toStdString();
    }
    const QString hashBefore = storedHash(u"1001"_s);

    const ToolRun second = vekudb(withConnection({u"demo"_s}));
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_TRUE(second.out.contains(u"already holds a hospital"_s)) << second.out.toStdString();
    EXPECT_FALSE(second.out.contains(u"Password"_s));
    EXPECT_EQ(storedHash(u"1001"_s), hashBefore);
}

TEST_P(VekuDbTest, DemoPasswordsDifferFromPlaceToPlace)
{
    testsupport::TempDatabase otherPlace(GetParam());
    const ToolRun first = vekudb(withConnection({u"demo"_s}));
    const ToolRun second = vekudb({u"demo"_s, u"--connection"_s, otherPlace.connectionString()});
    const QRegularExpression password(u"shown this once: (\\S+)"_s);
    EXPECT_NE(password.match(first.out).captured(1), password.match(second.out).captured(1));
}

TEST_P(VekuDbTest, GenerateFillsTheDatabases)
{
    const ToolRun run = vekudb(withConnection({u"generate"_s, u"--patients"_s, u"500"_s}));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(u"Generated 500 patients"_s)) << run.out.toStdString();
    EXPECT_NE(vekudb(withConnection({u"generate"_s, u"--patients"_s, u"many"_s})).exitCode, 0);
}

TEST_P(VekuDbTest, UnknownCommandsAreRefused)
{
    EXPECT_NE(vekudb(withConnection({u"drop"_s})).exitCode, 0);
    EXPECT_NE(vekudb({}).exitCode, 0);
}

VEKU_ON_BOTH_ENGINES(VekuDbTest);

TEST(VekuDbDefaultPlace, DemoGoesIntoTheUsersDataFolder)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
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
    const auto saved = [&path](const QString &key) {
        return QSettings(path, QSettings::IniFormat).value(u"ReportLogon/"_s + key).toString();
    };

    const ToolRun run = vekudb({u"reportlogon"_s, u"--user"_s, u"reports"_s}, "kidney care 7\n", environment);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_FALSE(run.out.contains(u"kidney"_s) || run.err.contains(u"kidney"_s));
    EXPECT_EQ(saved(u"User"_s), u"reports"_s);
    EXPECT_EQ(saved(u"Password"_s), u"kidney care 7"_s);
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

} // namespace
