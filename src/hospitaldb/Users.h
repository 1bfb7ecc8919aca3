#pragma once

#include "platform/ado/ConnectionString.h"
#include "platform/ado/Recordset.h"
#include "platform/ado/Variant.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ado {
class Catalogue;
class Connection;
} // namespace ado

namespace hospitaldb {

// Users of the hospital system: employee code, name, the department codes each may log in
// to, and an Argon2id password hash. The password itself is never stored. On PostgreSQL the
// users live in a schema no workstation role may use; a login reads one user's row through
// a function that runs with the owner's rights.
class Users
{
public:
    static void registerIn(ado::Catalogue &catalogue);

    // Adds the user or replaces its name, departments and password.
    static void add(ado::Connection &connection, const QString &employeeCode, const QString &name,
                    const QStringList &departments, const QByteArray &password);
    // The libsodium hash string (crypto_pwhash_str, Argon2id, at least 19 MiB and 2 passes).
    static QByteArray hashPassword(const QByteArray &password);

    // PATIENT_DATA..sp_CheckLogin (employee code, password, department code): one row of
    // Result, "OK", "REFUSED" (an unknown code and a wrong password alike) or "NO ACCESS"
    // (right password, not that department), and EmployeeName, empty unless the result is OK.
    static ado::Recordset checkLogin(ado::Connection &connection, const QList<ado::Variant> &arguments);

    // Where the tables are on each engine ("PATIENT_DATA.tbUsers" on SQLite).
    static QString usersTable(ado::ConnectionString::Engine engine);
    static QString departmentsTable(ado::ConnectionString::Engine engine);
};

} // namespace hospitaldb
