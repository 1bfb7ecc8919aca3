// The login component: the dialog's checks, its retries, and the one connection it hands out.
#include "support/HisSettingsFile.h"
#include "support/WindowTest.h"

#include "his/CurrentUserComponent.h"
#include "his/LoginWindow.h"
#include "platform/ado/Connection.h"
#include "platform/base/Error.h"
#include "platform/forms/ModalRunner.h"
#include "platform/settings/HisSettings.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One try at the dialog: what is typed into its two boxes before OK.
struct Attempt
{
    QString code;
    QString password;
};

// Seeds two users who differ in department: 1001 belongs to 46, which login() asks for, and 2001
// to 12. So 1001 can get in, while 2001 is refused even with the right password.
class LoginTest : public testsupport::WindowTest
{
protected:
    LoginTest() : WindowTest(Session::LoggedOut) {}

    void SetUp() override
    {
        WindowTest::SetUp();
        db().addHospitalInfo();
        db().addUser(QStringLiteral("1001"), QStringLiteral("Ana Cruz"), {QStringLiteral("46")},
                     "right-pass");
        db().addUser(QStringLiteral("2001"), QStringLiteral("Ben Reyes"), {QStringLiteral("12")},
                     "other-pass");
        // The login component is given no connection; it finds the database through this settings
        // file, which names the test's own database and the server name "dbhost" that the
        // component later reports.
        m_settings =
            std::make_unique<testsupport::HisSettingsFile>(db().connectionString(), QStringLiteral("dbhost"));
    }
    void TearDown() override
    {
        // Removes the settings file before the base fixture, whose database it names, is torn
        // down.
        m_settings.reset();
        WindowTest::TearDown();
    }

    // Logs in with the attempts in turn, then cancels; returns the messages the dialog showed.
    QStringList login(his::CurrentUserComponent &user, const QList<Attempt> &attempts,
                      bool cancelAtEnd = true)
    {
        QStringList messages;
        // The script uses the locals and arguments of this call by reference, so it may run only
        // while login() does, that is inside ShowMain below.
        forms::ModalRunner::setScript(QStringLiteral("frmLogin"), [&](forms::Form &form) {
            auto &window = static_cast<his::LoginWindow &>(form);
            for (const Attempt &attempt : attempts) {
                window.txtEmployeeCode->setText(attempt.code);
                window.txtPassword->setText(attempt.password);
                window.cmdOK_Click();
                // An accepted login unloads the window, so the script stops here. That is why a
                // successful attempt adds no message, and why attempts after it would not be
                // tried.
                if (!window.isLoaded())
                    return;
                messages << window.lblMessage->text();
                EXPECT_TRUE(window.txtPassword->text().isEmpty()) << "a refused password stays in the box";
            }
            // Cancel is a decision and Unload is not: the component answers false after the first
            // and null after the second.
            if (cancelAtEnd)
                window.cmdCancel_Click();
            else
                window.Unload();
        });
        // The department must be set before ShowMain, as the dialog checks the user's departments
        // against it.
        user.setPasswordDeptCode(QStringLiteral("46"));
        user.ShowMain();
        return messages;
    }

    std::unique_ptr<testsupport::HisSettingsFile> m_settings;
};

TEST_P(LoginTest, RightPasswordConnectsAndKeepsOneConnection)
{
    his::CurrentUserComponent user;
    const QStringList messages = login(user, {{QStringLiteral("1001"), QStringLiteral("right-pass")}});
    // No message means that the first attempt was accepted and the window closed at once.
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(user.Connected().toBool());
    EXPECT_EQ(user.EmployeeCode(), QStringLiteral("1001"));
    EXPECT_EQ(user.employeename(), QStringLiteral("Ana Cruz"));
    EXPECT_EQ(user.ServerName(), QStringLiteral("dbhost"));
    // An assertion that ends the test, because the lines below dereference the connection.
    ASSERT_NE(user.SQLConnection(), nullptr);
    EXPECT_TRUE(user.SQLConnection()->isOpen());
    // Two calls must give the same object: the component hands out its one connection and does not
    // open another for each caller.
    EXPECT_EQ(user.SQLConnection().get(), user.SQLConnection().get());
    // The employee's password proves who logs in; it must not end up in the connection string that
    // callers can read.
    EXPECT_FALSE(user.SQLConnection()->ConnectionString().contains(QStringLiteral("right-pass")));
}

TEST_P(LoginTest, EachRefusalIsExplainedAndTheUserMayTryAgain)
{
    his::CurrentUserComponent user;
    // Four refusals and one success in a single showing of the dialog: wrong password, unknown
    // code, wrong department, empty boxes, then the right pair.
    const QStringList messages = login(user, {
                                                 {QStringLiteral("1001"), QStringLiteral("wrong-pass")},
                                                 {QStringLiteral("9999"), QStringLiteral("right-pass")},
                                                 {QStringLiteral("2001"), QStringLiteral("other-pass")},
                                                 {QString(), QString()},
                                                 {QStringLiteral("1001"), QStringLiteral("right-pass")},
                                             });
    // Five attempts give four messages, since the last one closes the window. The size is asserted
    // first because the lines below index the list.
    ASSERT_EQ(messages.size(), 4);
    EXPECT_EQ(messages[0], QStringLiteral("Wrong employee code or password."));
    // An unknown code gets the same text as a wrong password, so the message does not tell which
    // codes exist.
    EXPECT_EQ(messages[1], QStringLiteral("Wrong employee code or password."));
    // The password of 2001 is right here, so the refusal comes from the department alone: the user
    // has 12 and the dialog asks for 46.
    EXPECT_EQ(messages[2], QStringLiteral("You have no access to this department (46)."));
    EXPECT_EQ(messages[3], QStringLiteral("Enter your employee code."));
    EXPECT_TRUE(user.Connected().toBool());
    EXPECT_EQ(user.EmployeeCode(), QStringLiteral("1001"));
}

TEST_P(LoginTest, CancelGivesUpAndClosingUndecidedLeavesConnectedNull)
{
    his::CurrentUserComponent cancelled;
    // One refused attempt and then Cancel: Connected becomes a real false, not null, and there is
    // no connection to hand out.
    login(cancelled, {{QStringLiteral("1001"), QStringLiteral("wrong-pass")}});
    EXPECT_FALSE(cancelled.Connected().isNull());
    EXPECT_FALSE(cancelled.Connected().toBool());
    EXPECT_EQ(cancelled.SQLConnection(), nullptr);

    his::CurrentUserComponent closed;
    // No attempts and no Cancel, only Unload. Connected stays null, which still converts to false,
    // so a caller that needs to tell the two endings apart must test isNull.
    login(closed, {}, false);
    EXPECT_TRUE(closed.Connected().isNull());
    EXPECT_FALSE(closed.Connected().toBool());
}

TEST_P(LoginTest, ADatabaseOfAnotherSchemaVersionIsRefusedWithItsVersions)
{
    // Adds a version row of 99 to the STATION database. The login below uses the right code and
    // password, so only the schema version can be the cause of the refusal.
    connection().Execute(
        QStringLiteral("INSERT INTO STATION..tbSchemaVersion (Version, AppliedAt) VALUES (99, '')"));
    his::CurrentUserComponent user;
    const QStringList messages = login(user, {{QStringLiteral("1001"), QStringLiteral("right-pass")}});
    ASSERT_EQ(messages.size(), 1);
    // The message has to name both the database and the version found in it, so that the user can
    // report them.
    EXPECT_TRUE(messages[0].contains(QStringLiteral("STATION")) && messages[0].contains(QStringLiteral("99")))
        << messages[0].toStdString();
    EXPECT_FALSE(user.Connected().toBool());
}

TEST_P(LoginTest, ADatabaseThatCannotBeOpenedIsExplained)
{
    // Replaces the fixture's settings for this test with a connection string whose data folder
    // does not exist.
    const testsupport::HisSettingsFile settings(QStringLiteral("Engine=SQLite;Data Folder=/nonexistent/veku"),
                                                QStringLiteral("dbhost"));
    QString message;
    forms::ModalRunner::setScript(QStringLiteral("frmLogin"), [&](forms::Form &form) {
        auto &window = static_cast<his::LoginWindow &>(form);
        window.txtEmployeeCode->setText(QStringLiteral("1001"));
        window.txtPassword->setText(QStringLiteral("any"));
        window.cmdOK_Click();
        // Read before Cancel, while the window is still there. The text after the fixed beginning
        // depends on the engine's error, so only the beginning is compared.
        message = window.lblMessage->text();
        window.cmdCancel_Click();
    });
    his::CurrentUserComponent user;
    user.ShowMain();
    EXPECT_TRUE(message.startsWith(QStringLiteral("The hospital database cannot be opened: ")))
        << qPrintable(message);
    EXPECT_FALSE(user.Connected().toBool());
}

// Tries one login and cancels; returns the message the dialog showed.
QString messageOfOneLogin(his::CurrentUserComponent &user, const QString &code, const QString &password)
{
    forms::ModalRunner::setTestMode(true);
    QString message;
    forms::ModalRunner::setScript(u"frmLogin"_s, [&](forms::Form &form) {
        auto &window = static_cast<his::LoginWindow &>(form);
        window.txtEmployeeCode->setText(code);
        window.txtPassword->setText(password);
        window.cmdOK_Click();
        // After an accepted login the window is unloaded and the message stays empty; callers take
        // an empty result as success.
        if (!window.isLoaded())
            return;
        message = window.lblMessage->text();
        window.cmdCancel_Click();
    });
    user.setPasswordDeptCode(u"46"_s);
    user.ShowMain();
    // The script refers to this function's locals, so it must not stay registered after the
    // return.
    forms::ModalRunner::clearScripts();
    return message;
}

// Unlike LoginTest it writes no settings file in SetUp, as the test brings an unusable one of its
// own.
class LoginSettings : public testsupport::WindowTest
{
protected:
    LoginSettings() : WindowTest(Session::LoggedOut) {}
};

TEST_P(LoginSettings, ASettingsFileThatCannotBeUsedIsExplainedAndOpensNoDemo)
{
    // An empty folder takes the place of the user's data folder, so demo data that already exists
    // on the machine cannot be mistaken for data made by this login.
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QByteArray previousData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    // The section is there and has a server name but no ConnectionString, which is the one thing
    // the message must complain about.
    const testsupport::HisSettingsFile settings(QByteArray("[Database]\nServerName=db\n"));
    his::CurrentUserComponent user;
    const QString message = messageOfOneLogin(user, u"1001"_s, u"any"_s);
    // Looked up before the variable is put back, while the demo folder still resolves inside the
    // temporary one.
    const bool demoMade = QDir(settings::HisSettings::demoDataFolder()).exists();
    qputenv("XDG_DATA_HOME", previousData);

    EXPECT_EQ(message, u"The hospital system's settings file "_s + settings.path() +
                           u" has no ConnectionString in its [Database] section."_s);
    EXPECT_FALSE(user.Connected().toBool());
    EXPECT_EQ(user.SQLConnection(), nullptr);
    EXPECT_FALSE(demoMade);
}

// A workstation's own PostgreSQL role, made by the cluster's superuser with the rights a
// database administrator would give it: every table of the hospital databases' schemas.
class WorkstationRole
{
public:
    // Creates the role over the fixture's own connection, which therefore needs the right to
    // create roles, and keeps that connection's settings with only the user replaced.
    explicit WorkstationRole(fixture::HospitalDatabase &db) : m_db(db)
    {
        m_settings = ado::ConnectionString::parse(db.connectionString());
        // Roles belong to the whole PostgreSQL cluster and not to one database, so the name is
        // made from the test database's name. It is in lower case because the statements below use
        // it unquoted, and PostgreSQL folds unquoted names to lower case; the user name in the
        // connection string has to match the result.
        m_name = u"ws_"_s + m_settings.database.toLower();
        ado::Connection &admin = *db.connection();
        admin.Execute(u"CREATE ROLE "_s + m_name + u" LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE"_s);
        for (const QString &database : ado::Connection::hospitalDatabases()) {
            const QString schema = database.toLower();
            admin.Execute(u"GRANT USAGE ON SCHEMA "_s + schema + u" TO "_s + m_name);
            // This grant covers the tables that exist at this moment and not later ones, so the
            // role must be made after the schemas have been filled with their tables.
            admin.Execute(u"GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA "_s + schema +
                          u" TO "_s + m_name);
        }
        m_settings.user = m_name;
    }
    // Uses the fixture's connection again, so the database fixture must outlive this object.
    ~WorkstationRole()
    {
        ado::Connection &admin = *m_db.connection();
        // PostgreSQL refuses to drop a role that still holds privileges, so the grants have to go
        // first.
        admin.Execute(u"DROP OWNED BY "_s + m_name);
        admin.Execute(u"DROP ROLE "_s + m_name);
    }
    // A copy would drop the same role a second time in its destructor.
    WorkstationRole(const WorkstationRole &) = delete;
    WorkstationRole &operator=(const WorkstationRole &) = delete;

    QString name() const { return m_name; }
    QString connectionString() const { return m_settings.toString(); }

private:
    // Borrowed, not owned.
    fixture::HospitalDatabase &m_db;
    ado::ConnectionString m_settings;
    QString m_name;
};

// The workstation's own role exists on the server only.
class LoginWorkstationRole : public testsupport::WindowTest
{
protected:
    LoginWorkstationRole() : WindowTest(Session::LoggedOut) {}
};

TEST_P(LoginWorkstationRole, CannotReadTheUsersButLogsIn)
{
    fixture::HospitalDatabase &db = this->db();
    db.addHospitalInfo();
    db.addUser(u"1001"_s, u"Ana Cruz"_s, {u"46"_s}, "right-pass");
    db.addUser(u"2001"_s, u"Ben Reyes"_s, {u"12"_s}, "other-pass");
    // Declared before the components below, so it is destroyed after them and the role outlasts
    // the logins made with it.
    const WorkstationRole role(db);
    {
        ado::Connection workstation;
        workstation.Open(role.connectionString());
        // Superusers skip privilege checks, so the refusals below mean something only if this role
        // is not one. Field 1 is the second column, usesuper.
        EXPECT_EQ(
            workstation.Execute(u"SELECT current_user, usesuper FROM pg_user WHERE usename = current_user"_s)
                .Fields(1)
                .Value()
                .toBool(),
            false);
        // The user tables are tried under their private schema and under the database-style name
        // the program's statements use; neither way may read them.
        for (const QString &table :
             {u"patient_data_private.tbUsers"_s, u"patient_data_private.tbUserDepartments"_s,
              u"PATIENT_DATA..tbUsers"_s}) {
            SCOPED_TRACE(table.toStdString());
            EXPECT_THROW(workstation.Execute(u"SELECT * FROM "_s + table), base::Error);
        }
        // The one employee code asked for, and nothing of the others.
        const ado::Recordset one =
            workstation.Execute(u"SELECT * FROM patient_data.fnLoginUser(?, ?)"_s, {u"1001"_s, u"46"_s});
        EXPECT_EQ(one.RecordCount(), 1);
        EXPECT_EQ(one.fieldNames(), (QStringList{u"employeename"_s, u"passwordhash"_s, u"maylogin"_s}));
        // The text is bound as a parameter, so its quotes stay part of an employee code that does
        // not exist and no row comes back.
        EXPECT_EQ(
            workstation.Execute(u"SELECT * FROM patient_data.fnLoginUser(?, ?)"_s, {u"' OR ''='"_s, u"46"_s})
                .RecordCount(),
            0);
    }

    const testsupport::HisSettingsFile settings(role.connectionString(), u"dbhost"_s);
    {
        // The refusal gets a component of its own, so the successful login below starts from a
        // fresh one.
        his::CurrentUserComponent refused;
        EXPECT_EQ(messageOfOneLogin(refused, u"1001"_s, u"wrong-pass"_s),
                  u"Wrong employee code or password."_s);
    }
    his::CurrentUserComponent user;
    EXPECT_TRUE(messageOfOneLogin(user, u"1001"_s, u"right-pass"_s).isEmpty());
    EXPECT_TRUE(user.Connected().toBool());
    EXPECT_EQ(user.employeename(), u"Ana Cruz"_s);
    // The login must go on working as the workstation's role and not as the superuser who made it.
    EXPECT_EQ(user.SQLConnection()->settings().user, role.name());
}

// The tests of LoginTest run once for each engine.
INSTANTIATE_TEST_SUITE_P(Engines, LoginTest, testsupport::allEngines(), testsupport::engineName);
// The settings file is read before any database is opened: one engine is enough.
INSTANTIATE_TEST_SUITE_P(Sqlite, LoginSettings, testing::Values(ado::ConnectionString::Engine::Sqlite),
                         testsupport::engineName);
// The role and its grants are PostgreSQL statements, so this suite runs on that engine only.
INSTANTIATE_TEST_SUITE_P(Postgres, LoginWorkstationRole,
                         testing::Values(ado::ConnectionString::Engine::Postgres), testsupport::engineName);

} // namespace
