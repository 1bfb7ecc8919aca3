/*
 * Runs the login and keeps its outcome: the connection, the user's code and name, and the server
 * name. ShowMain gives the window a callback to check, which opens the connection on demand and
 * then asks the database about the employee. Empty text from check or openConnection means
 * success; other text says why it failed. The department code has to be set before ShowMain,
 * because each login query sends it along.
 */
#include "his/CurrentUserComponent.h"

#include "his/LoginWindow.h"
#include "platform/ado/Connection.h"
#include "platform/ado/ProcedureCall.h"
#include "platform/base/Error.h"
#include "platform/forms/ModalRunner.h"
#include "platform/settings/HisSettings.h"

namespace his {

CurrentUserComponent::CurrentUserComponent() = default;
CurrentUserComponent::~CurrentUserComponent() = default;

// Fills the members a successful login would fill and sets the connected flag itself, as neither
// check nor ShowMain has run.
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
    // The callback works on this object directly, which holds because the window is a local and
    // gone before ShowMain returns.
    LoginWindow window(
        [this](const QString &code, const QByteArray &password) { return check(code, password); });
    forms::ModalRunner::run(window);
    switch (window.outcome()) {
    case LoginWindow::Outcome::LoggedIn:
        m_connected = true;
        break;
    case LoginWindow::Outcome::Cancelled:
        m_connected = false;
        // With our share dropped, a later ShowMain opens and checks the database afresh.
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
    // Another attempt after a wrong password reuses the connection the first one opened, without
    // loading the settings or testing the schema again.
    if (m_connection && m_connection->isOpen())
        return {};
    settings::HisSettings settings;
    try {
        settings = settings::HisSettings::load();
    } catch (const base::Error &error) {
        return error.description();
    }
    // Kept in a local until the tests below have passed: a failure leaves the members as they
    // were, and the next attempt starts over.
    auto connection = std::make_shared<ado::Connection>();
    try {
        connection->Open(settings.connectionString);
        // A schema older or newer than this program's, or databases missing, would fail later.
        const QString schema =
            connection->ExecuteFunction(QStringLiteral("CLINICAL_AREA..fn_SchemaCheck")).toText();
        if (!schema.isEmpty())
            return schema;
        // An empty or foreign database has no hospital identity table: we cannot use it.
        connection->Execute(QStringLiteral("SELECT 1 FROM PATIENT_DATA..tbHospitalInfo WHERE 1 = 0"));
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

    const ado::Recordset login =
        m_connection->ExecuteProcedure(ado::ProcedureCall(QStringLiteral("PATIENT_DATA..sp_CheckLogin"))
                                           .set(QStringLiteral("EmployeeCode"), employeeCode)
                                           .set(QStringLiteral("Password"), QVariant(password))
                                           .set(QStringLiteral("DeptCode"), m_passwordDeptCode));
    const QString result = login.Fields(QStringLiteral("Result")).Value().toText();
    // The result selects the answer: "NO ACCESS" names the department, "OK" passes, and anything
    // else, empty text included, counts as wrong credentials.
    if (result == QLatin1String("NO ACCESS"))
        return QStringLiteral("You have no access to this department (%1).").arg(m_passwordDeptCode);
    if (result != QLatin1String("OK"))
        return QStringLiteral("Wrong employee code or password.");

    // Reached only on "OK", so a rejected attempt does not replace the identity held.
    m_employeeCode = employeeCode;
    m_employeeName = login.Fields(QStringLiteral("EmployeeName")).Value().toText();
    return {};
}

} // namespace his
