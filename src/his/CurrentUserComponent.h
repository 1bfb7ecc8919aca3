#pragma once

#include "platform/ado/Variant.h"

#include <QString>

#include <memory>

namespace ado {
class Connection;
}

namespace his {

// The hospital system's login component: shows the login, then holds the user's identity and
// the one open database connection of the whole run.
class CurrentUserComponent
{
public:
    CurrentUserComponent();
    ~CurrentUserComponent();

    // A component for a session that is already established and checked (a test harness or a
    // host that did its own login): connected, with the given user.
    static std::unique_ptr<CurrentUserComponent> forSession(std::shared_ptr<ado::Connection> connection,
                                                            const QString &employeeCode,
                                                            const QString &employeeName,
                                                            const QString &serverName);

    QString PasswordDeptCode() const { return m_passwordDeptCode; }
    void setPasswordDeptCode(const QString &code) { m_passwordDeptCode = code; }

    // Shows the login and returns once the user has logged in or given up.
    void ShowMain();

    // True after a login, false after Cancel; Null while nothing was decided (a login window
    // closed without an answer).
    ado::Variant Connected() const { return m_connected; }

    // The same open connection object on every read.
    std::shared_ptr<ado::Connection> SQLConnection() const { return m_connection; }
    QString EmployeeCode() const { return m_employeeCode; }
    QString employeename() const { return m_employeeName; }
    QString ServerName() const { return m_serverName; }

private:
    QString check(const QString &employeeCode, const QByteArray &password);
    QString openConnection();

    QString m_passwordDeptCode;
    ado::Variant m_connected;
    std::shared_ptr<ado::Connection> m_connection;
    QString m_employeeCode;
    QString m_employeeName;
    QString m_serverName;
};

} // namespace his
