#include "his/CurrentUserComponent.h"

#include "his/HisSettings.h"
#include "his/LoginWindow.h"
#include "platform/ado/Connection.h"
#include "platform/base/Error.h"
#include "platform/forms/ModalRunner.h"

#include <sodium.h>

namespace his {

CurrentUserComponent::CurrentUserComponent() = default;
CurrentUserComponent::~CurrentUserComponent() = default;

std::unique_ptr<CurrentUserComponent>
CurrentUserComponent::forSession(std::shared_ptr<ado::Connection> connection, const QString &employeeCode,
                                 const QString &employeeName, const QString &serverName)
{
    auto component = std::make_unique<CurrentUserComponent>();
    component->m_connection = std::move(connection);
    component->m_employeeCode = employeeCode;
    component->m_employeeName = employeeName;
    component->m_serverName = serverName;
    component->m_connected = true;
    return component;
}

void CurrentUserComponent::ShowMain()
{
    LoginWindow window(
        [this](const QString &code, const QByteArray &password) { return check(code, password); });
    forms::ModalRunner::run(window);
    switch (window.outcome()) {
    case LoginWindow::Outcome::LoggedIn:
        m_connected = true;
        break;
    case LoginWindow::Outcome::Cancelled:
        m_connected = false;
        m_connection.reset();
        break;
    case LoginWindow::Outcome::Undecided:
        m_connected = ado::Variant::null();
        m_connection.reset();
        break;
    }
}

QString CurrentUserComponent::openConnection()
{
    if (m_connection && m_connection->isOpen())
        return {};
    const HisSettings settings = HisSettings::load();
    auto connection = std::make_shared<ado::Connection>();
    try {
        connection->Open(settings.connectionString);
        // A schema older or newer than this program's, or databases missing, would fail later.
        const QString schema =
            connection->ExecuteFunction(QStringLiteral("CLINICAL_AREA..fn_SchemaCheck")).toText();
        if (!schema.isEmpty())
            return schema;
        // An empty or foreign database has no users table: that is a database we cannot use.
        connection->Execute(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbUsers"));
    } catch (const base::Error &error) {
        return QStringLiteral("The hospital database cannot be opened: %1").arg(error.description());
    }
    m_connection = std::move(connection);
    m_serverName = settings.serverName;
    return {};
}

QString CurrentUserComponent::check(const QString &employeeCode, const QByteArray &password)
{
    if (employeeCode.isEmpty())
        return QStringLiteral("Enter your employee code.");
    if (const QString failure = openConnection(); !failure.isEmpty())
        return failure;

    const QString wrong = QStringLiteral("Wrong employee code or password.");
    ado::Recordset user = m_connection->Execute(
        QStringLiteral("SELECT EmployeeName, PasswordHash FROM PATIENT_DATA..tbUsers WHERE EmployeeCode = ?"),
        {employeeCode});
    if (user.Eof())
        return wrong;
    const QByteArray hash = user.Fields(QStringLiteral("PasswordHash")).Value().toText().toLatin1();
    if (sodium_init() < 0 || crypto_pwhash_str_verify(hash.constData(), password.constData(),
                                                      static_cast<unsigned long long>(password.size())) != 0)
        return wrong;

    const ado::Recordset access = m_connection->Execute(
        QStringLiteral(
            "SELECT 1 FROM PATIENT_DATA..tbUserDepartments WHERE EmployeeCode = ? AND DeptCode = ?"),
        {employeeCode, m_passwordDeptCode});
    if (access.Eof())
        return QStringLiteral("You have no access to this department (%1).").arg(m_passwordDeptCode);

    m_employeeCode = employeeCode;
    m_employeeName = user.Fields(QStringLiteral("EmployeeName")).Value().toText();
    return {};
}

} // namespace his
