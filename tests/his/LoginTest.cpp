// The login component: the dialog's checks, its retries, and the one connection it hands out.
#include "fixture/HospitalDatabase.h"
#include "support/EngineTest.h"
#include "support/HisSettingsFile.h"

#include "his/CurrentUserComponent.h"
#include "his/LoginWindow.h"
#include "platform/ado/Connection.h"
#include "platform/forms/ModalRunner.h"

#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

using Engine = ado::ConnectionString::Engine;

struct Attempt
{
    QString code;
    QString password;
};

class LoginTest : public testing::TestWithParam<Engine>
{
protected:
    void SetUp() override
    {
        m_db = std::make_unique<fixture::HospitalDatabase>(GetParam());
        m_db->addHospitalInfo();
        m_db->addUser(QStringLiteral("1001"), QStringLiteral("Ana Cruz"), {QStringLiteral("46")},
                      "right-pass");
        m_db->addUser(QStringLiteral("2001"), QStringLiteral("Ben Reyes"), {QStringLiteral("12")},
                      "other-pass");
        m_settings = std::make_unique<testsupport::HisSettingsFile>(m_db->connectionString(),
                                                                    QStringLiteral("dbhost"));
        forms::ModalRunner::setTestMode(true);
    }
    void TearDown() override { forms::ModalRunner::clearScripts(); }

    // Logs in with the attempts in turn, then cancels; returns the messages the dialog showed.
    QStringList login(his::CurrentUserComponent &user, const QList<Attempt> &attempts,
                      bool cancelAtEnd = true)
    {
        QStringList messages;
        forms::ModalRunner::setScript(QStringLiteral("frmLogin"), [&](forms::Form &form) {
            auto &window = static_cast<his::LoginWindow &>(form);
            for (const Attempt &attempt : attempts) {
                window.txtEmployeeCode->setText(attempt.code);
                window.txtPassword->setText(attempt.password);
                window.cmdOK_Click();
                if (!window.isLoaded())
                    return;
                messages << window.lblMessage->text();
                EXPECT_TRUE(window.txtPassword->text().isEmpty()) << "a refused password stays in the box";
            }
            if (cancelAtEnd)
                window.cmdCancel_Click();
            else
                window.Unload();
        });
        user.setPasswordDeptCode(QStringLiteral("46"));
        user.ShowMain();
        return messages;
    }

    std::unique_ptr<fixture::HospitalDatabase> m_db;
    std::unique_ptr<testsupport::HisSettingsFile> m_settings;
};

TEST_P(LoginTest, RightPasswordConnectsAndKeepsOneConnection)
{
    his::CurrentUserComponent user;
    const QStringList messages = login(user, {{QStringLiteral("1001"), QStringLiteral("right-pass")}});
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(user.Connected().toBool());
    EXPECT_EQ(user.EmployeeCode(), QStringLiteral("1001"));
    EXPECT_EQ(user.employeename(), QStringLiteral("Ana Cruz"));
    EXPECT_EQ(user.ServerName(), QStringLiteral("dbhost"));
    ASSERT_NE(user.SQLConnection(), nullptr);
    EXPECT_TRUE(user.SQLConnection()->isOpen());
    EXPECT_EQ(user.SQLConnection().get(), user.SQLConnection().get());
    EXPECT_FALSE(user.SQLConnection()->ConnectionString().contains(QStringLiteral("right-pass")));
}

TEST_P(LoginTest, EachRefusalIsExplainedAndTheUserMayTryAgain)
{
    his::CurrentUserComponent user;
    const QStringList messages = login(user, {
                                                 {QStringLiteral("1001"), QStringLiteral("wrong-pass")},
                                                 {QStringLiteral("9999"), QStringLiteral("right-pass")},
                                                 {QStringLiteral("2001"), QStringLiteral("other-pass")},
                                                 {QString(), QString()},
                                                 {QStringLiteral("1001"), QStringLiteral("right-pass")},
                                             });
    ASSERT_EQ(messages.size(), 4);
    EXPECT_EQ(messages[0], QStringLiteral("Wrong employee code or password."));
    EXPECT_EQ(messages[1], QStringLiteral("Wrong employee code or password."));
    EXPECT_EQ(messages[2], QStringLiteral("You have no access to this department (46)."));
    EXPECT_EQ(messages[3], QStringLiteral("Enter your employee code."));
    EXPECT_TRUE(user.Connected().toBool());
    EXPECT_EQ(user.EmployeeCode(), QStringLiteral("1001"));
}

TEST_P(LoginTest, CancelGivesUpAndClosingUndecidedLeavesConnectedNull)
{
    his::CurrentUserComponent cancelled;
    login(cancelled, {{QStringLiteral("1001"), QStringLiteral("wrong-pass")}});
    EXPECT_FALSE(cancelled.Connected().isNull());
    EXPECT_FALSE(cancelled.Connected().toBool());
    EXPECT_EQ(cancelled.SQLConnection(), nullptr);

    his::CurrentUserComponent closed;
    login(closed, {}, false);
    EXPECT_TRUE(closed.Connected().isNull());
    EXPECT_FALSE(closed.Connected().toBool());
}

TEST_P(LoginTest, ADatabaseOfAnotherSchemaVersionIsRefusedWithItsVersions)
{
    m_db->connection()->Execute(
        QStringLiteral("INSERT INTO STATION..tbSchemaVersion (Version, AppliedAt) VALUES (99, '')"));
    his::CurrentUserComponent user;
    const QStringList messages = login(user, {{QStringLiteral("1001"), QStringLiteral("right-pass")}});
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("STATION")) && messages[0].contains(QStringLiteral("99")))
        << messages[0].toStdString();
    EXPECT_FALSE(user.Connected().toBool());
}

INSTANTIATE_TEST_SUITE_P(Engines, LoginTest, testsupport::allEngines(), testsupport::engineName);

TEST(LoginDatabase, ADatabaseThatCannotBeOpenedIsExplained)
{
    const testsupport::HisSettingsFile settings(QStringLiteral("Engine=SQLite;Data Folder=/nonexistent/veku"),
                                                QStringLiteral("dbhost"));
    forms::ModalRunner::setTestMode(true);
    QString message;
    forms::ModalRunner::setScript(QStringLiteral("frmLogin"), [&](forms::Form &form) {
        auto &window = static_cast<his::LoginWindow &>(form);
        window.txtEmployeeCode->setText(QStringLiteral("1001"));
        window.txtPassword->setText(QStringLiteral("any"));
        window.cmdOK_Click();
        message = window.lblMessage->text();
        window.cmdCancel_Click();
    });
    his::CurrentUserComponent user;
    user.ShowMain();
    forms::ModalRunner::clearScripts();
    EXPECT_TRUE(message.startsWith(QStringLiteral("The hospital database cannot be opened: ")))
        << qPrintable(message);
    EXPECT_FALSE(user.Connected().toBool());
}

} // namespace
