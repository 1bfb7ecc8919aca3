#include "Users.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Transaction.h"
#include "platform/base/Error.h"

#include <QByteArray>

#include <sodium.h>

#include <mutex>

using namespace Qt::StringLiterals;

namespace hospitaldb {

namespace {

void initSodium()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (sodium_init() < 0)
            throw base::Error(base::Error::BadArgument, u"The password library cannot start."_s);
    });
}

} // namespace

QByteArray Users::hashPassword(const QByteArray &password)
{
    initSodium();
    QByteArray hash(crypto_pwhash_STRBYTES, '\0');
    if (crypto_pwhash_str_alg(hash.data(), password.constData(),
                              static_cast<unsigned long long>(password.size()),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw base::Error(base::Error::BadArgument, u"Not enough memory to hash the password."_s);
    hash.truncate(static_cast<qsizetype>(qstrlen(hash.constData())));
    return hash;
}

void Users::add(ado::Connection &connection, const QString &employeeCode, const QString &name,
                const QStringList &departments, const QByteArray &password)
{
    const QString code = employeeCode.trimmed();
    if (code.isEmpty())
        throw base::Error(base::Error::BadArgument, u"A user needs an employee code."_s);
    if (name.trimmed().isEmpty())
        throw base::Error(base::Error::BadArgument, u"A user needs a name."_s);
    if (password.isEmpty())
        throw base::Error(base::Error::BadArgument, u"A user needs a password."_s);

    const QString hash = QString::fromLatin1(hashPassword(password));
    ado::Transaction transaction(connection);
    connection.Execute(u"INSERT INTO PATIENT_DATA.tbUsers (EmployeeCode, EmployeeName, PasswordHash) "
                       u"VALUES (?, ?, ?) ON CONFLICT (EmployeeCode) DO UPDATE SET "
                       u"EmployeeName = excluded.EmployeeName, PasswordHash = excluded.PasswordHash"_s,
                       {code, name.trimmed(), hash});
    connection.Execute(u"DELETE FROM PATIENT_DATA.tbUserDepartments WHERE EmployeeCode = ?"_s, {code});
    for (const QString &department : departments) {
        const QString dept = department.trimmed();
        if (dept.isEmpty())
            continue;
        connection.Execute(
            u"INSERT INTO PATIENT_DATA.tbUserDepartments (EmployeeCode, DeptCode) VALUES (?, ?) "
            u"ON CONFLICT DO NOTHING"_s,
            {code, dept});
    }
    transaction.commit();
}

} // namespace hospitaldb
