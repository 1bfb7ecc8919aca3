#pragma once

#include <QString>
#include <QStringList>

namespace ado {
class Connection;
}

namespace hospitaldb {

// Users of the hospital system: employee code, name, the department codes each may log in
// to, and an Argon2id password hash. The password itself is never stored.
class Users
{
public:
    // Adds the user or replaces its name, departments and password.
    static void add(ado::Connection &connection, const QString &employeeCode, const QString &name,
                    const QStringList &departments, const QByteArray &password);
    // The libsodium hash string (crypto_pwhash_str, Argon2id, at least 19 MiB and 2 passes).
    static QByteArray hashPassword(const QByteArray &password);
};

} // namespace hospitaldb
