/*
 * Stores the users with their hashed passwords and decides logins. registerIn() offers
 * checkLogin() to the catalogue as a stored procedure, which reads one row through loginRowSql()
 * and compares the password with the stored hash. add() writes the user and the departments in one
 * transaction, into tables whose names depend on the engine. Hashing and verifying both need
 * libsodium started, which hashPassword() and checkLogin() see to through initSodium().
 */
#include "Users.h"

#include "platform/ado/Catalogue.h"
#include "platform/ado/Connection.h"
#include "platform/ado/ProcedureArguments.h"
#include "platform/ado/Transaction.h"
#include "platform/base/Error.h"

#include <QByteArray>

#include <sodium.h>

#include <mutex>

using namespace Qt::StringLiterals;

namespace hospitaldb {

namespace {

using Engine = ado::ConnectionString::Engine;

const QString checkLoginName = u"sp_CheckLogin"_s;
const ado::ProcedureParameters checkLoginParameters({u"EmployeeCode"_s, u"Password"_s, u"DeptCode"_s});

// If the start throws, call_once leaves the flag unset, so the next call tries again instead of
// going on without the library.
void initSodium()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (sodium_init() < 0)
            throw base::Error(base::Error::BadArgument, u"The password library cannot start."_s);
    });
}

// libsodium reads the cost settings and the salt out of the hash string itself, so only the string
// and the password are needed. The hash must end in NUL, which QByteArray's constData() provides.
bool verifies(const QByteArray &hash, const QByteArray &password)
{
    return crypto_pwhash_str_verify(hash.constData(), password.constData(),
                                    static_cast<unsigned long long>(password.size())) == 0;
}

// An unknown code costs a verification too, so that its answer comes no sooner than a wrong
// password's.
const QByteArray &unknownUserHash()
{
    static const QByteArray hash = Users::hashPassword(QByteArray(crypto_pwhash_SALTBYTES, 'x'));
    return hash;
}

// Name, hash and the department's access of one employee code; PostgreSQL answers through
// the owner's function, as the workstation's role may not read the table.
QString loginRowSql(Engine engine)
{
    if (engine == Engine::Postgres)
        return u"SELECT EmployeeName, PasswordHash, MayLogIn FROM patient_data.fnLoginUser(?, ?)"_s;
    // The inner SELECT k names the two parameters, so each is bound once although DeptCode is used
    // inside the EXISTS. An unknown employee code gives no row at all; a known one without the
    // department gives a row with MayLogIn false.
    return u"SELECT u.EmployeeName, u.PasswordHash, EXISTS (SELECT 1 FROM PATIENT_DATA.tbUserDepartments d "
           u"WHERE d.EmployeeCode = u.EmployeeCode AND d.DeptCode = k.DeptCode) AS MayLogIn "
           u"FROM (SELECT ? AS EmployeeCode, ? AS DeptCode) k "
           u"JOIN PATIENT_DATA.tbUsers u ON u.EmployeeCode = k.EmployeeCode"_s;
}

ado::Recordset loginResult(const QString &result, const QString &employeeName = {})
{
    return ado::Recordset({u"Result"_s, u"EmployeeName"_s}, {{result, employeeName}});
}

} // namespace

void Users::registerIn(ado::Catalogue &catalogue)
{
    catalogue.addProcedure(u"PATIENT_DATA"_s, checkLoginName, ado::Catalogue::Writes::No,
                           checkLoginParameters, checkLogin);
}

QString Users::usersTable(Engine engine)
{
    return engine == Engine::Postgres ? u"patient_data_private.tbUsers"_s : u"PATIENT_DATA.tbUsers"_s;
}

QString Users::departmentsTable(Engine engine)
{
    return engine == Engine::Postgres ? u"patient_data_private.tbUserDepartments"_s
                                      : u"PATIENT_DATA.tbUserDepartments"_s;
}

QByteArray Users::hashPassword(const QByteArray &password)
{
    initSodium();
    // The buffer has libsodium's fixed maximum size and the hash string is usually shorter, so it
    // is cut at its first NUL below; otherwise the padding would be stored with it.
    QByteArray hash(crypto_pwhash_STRBYTES, '\0');
    if (crypto_pwhash_str_alg(hash.data(), password.constData(),
                              static_cast<unsigned long long>(password.size()),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw base::Error(base::Error::BadArgument, u"Not enough memory to hash the password."_s);
    hash.truncate(static_cast<qsizetype>(qstrlen(hash.constData())));
    return hash;
}

// Checks all its input before touching the database, and throws BadArgument when the code, name or
// password is empty. Code and name are stored trimmed, the password is taken exactly as given. An
// empty department list is accepted and leaves the user without access to any department.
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

    // Hashing is slow by design, so it is done before the transaction begins and holds no locks
    // meanwhile.
    const QString hash = QString::fromLatin1(hashPassword(password));
    const QString users = usersTable(connection.engine());
    const QString userDepartments = departmentsTable(connection.engine());
    ado::Transaction transaction(connection);
    connection.Execute(u"INSERT INTO "_s + users +
                           u" (EmployeeCode, EmployeeName, PasswordHash) "
                           u"VALUES (?, ?, ?) ON CONFLICT (EmployeeCode) DO UPDATE SET "
                           u"EmployeeName = excluded.EmployeeName, PasswordHash = excluded.PasswordHash"_s,
                       {code, name.trimmed(), hash});
    // The old departments go first so that the new list replaces them: a user with 46 and 12 who
    // is added again with 46 keeps only 46.
    connection.Execute(u"DELETE FROM "_s + userDepartments + u" WHERE EmployeeCode = ?"_s, {code});
    for (const QString &department : departments) {
        const QString dept = department.trimmed();
        if (dept.isEmpty())
            continue;
        // A department listed twice is stored once, as the second insert does nothing.
        connection.Execute(u"INSERT INTO "_s + userDepartments +
                               u" (EmployeeCode, DeptCode) VALUES (?, ?) ON CONFLICT DO NOTHING"_s,
                           {code, dept});
    }
    transaction.commit();
}

// The answer depends on the order of the checks: the user must exist, then the password must
// match, and only then is the department looked at. NO ACCESS is therefore told only to someone
// who gave the right password. The code and department are trimmed, as add() does when storing
// them, but the password is not.
ado::Recordset Users::checkLogin(ado::Connection &connection, const QList<ado::Variant> &arguments)
{
    const ado::ProcedureArguments a(checkLoginName, checkLoginParameters, arguments);
    const QString code = a.text(u"EmployeeCode"_s).trimmed();
    const QByteArray password = a.value(u"Password"_s).toVariant().toByteArray();
    const QString department = a.text(u"DeptCode"_s).trimmed();
    initSodium();

    const ado::Recordset user = connection.Execute(loginRowSql(connection.engine()), {code, department});
    if (user.Eof()) {
        // The outcome is ignored; the call is made for the time it takes.
        verifies(unknownUserHash(), password);
        return loginResult(u"REFUSED"_s);
    }
    if (!verifies(user.Fields(u"PasswordHash"_s).Value().toText().toLatin1(), password))
        return loginResult(u"REFUSED"_s);
    if (!user.Fields(u"MayLogIn"_s).Value().toBool())
        return loginResult(u"NO ACCESS"_s);
    return loginResult(u"OK"_s, user.Fields(u"EmployeeName"_s).Value().toText());
}

} // namespace hospitaldb
