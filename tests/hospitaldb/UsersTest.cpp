/*
 * Checks how user accounts are stored and how the login check answers. Accounts are added through
 * db().addUser and then looked at from two sides: straight in the tables by SQL, for the hash and
 * the departments, and through the login procedure, which returns a result word and a name.
 * Password hashes are verified with libsodium, independently of the code that made them. Together
 * the tests fix that a login needs the right password first and the right department second.
 */
#include "HospitalDbTest.h"

#include "hospitaldb/Users.h"

#include "platform/base/Error.h"

#include <sodium.h>

using namespace Qt::StringLiterals;

namespace {

class UsersTest : public HospitalDbTest
{
protected:
    // Gives a null string when the code has no row, so callers test for an empty hash before they
    // compare it.
    QString storedHash(const QString &code)
    {
        ado::Recordset rs = connection().Execute(
            u"SELECT PasswordHash FROM "_s + users() + u" WHERE EmployeeCode = ?"_s, {code});
        return rs.Eof() ? QString() : rs.Fields(u"PasswordHash"_s).Value().toText();
    }
    // Looks only for the pair of code and department, without a password and without trimming. The
    // table name depends on the engine and is joined into the text, while the values are bound.
    bool mayLogIn(const QString &code, const QString &department)
    {
        return !connection()
                    .Execute(u"SELECT 1 FROM "_s + hospitaldb::Users::departmentsTable(GetParam()) +
                                 u" WHERE EmployeeCode = ? AND DeptCode = ?"_s,
                             {code, department})
                    .Eof();
    }
    QString users() const { return hospitaldb::Users::usersTable(GetParam()); }
    // The login check as the login component calls it: by name on the connection.
    std::pair<QString, QString> checkLogin(const QString &code, const QByteArray &password,
                                           const QString &department)
    {
        // The password travels as bytes and not as text, so that a zero byte within it reaches the
        // check.
        ado::Recordset rs = connection().ExecuteProcedure(u"PATIENT_DATA..sp_CheckLogin"_s,
                                                          {code, QVariant(password), department});
        // A refused login also yields exactly one row: the answer lies in Result, not in a missing
        // row or an exception.
        EXPECT_EQ(rs.RecordCount(), 1);
        EXPECT_EQ(rs.fieldNames(), (QStringList{u"Result"_s, u"EmployeeName"_s}));
        return {rs.Fields(u"Result"_s).Value().toText(), rs.Fields(u"EmployeeName"_s).Value().toText()};
    }
};

bool verifies(const QString &hash, const QByteArray &password)
{
    // The stored text is plain ASCII and carries the algorithm, its parameters and the salt, so
    // the password is all that is needed besides. The library returns 0 for a match.
    const QByteArray text = hash.toLatin1();
    return crypto_pwhash_str_verify(text.constData(), password.constData(),
                                    static_cast<unsigned long long>(password.size())) == 0;
}

TEST(PasswordHash, IsArgon2idOfAtLeast19MiBAndTwoPasses)
{
    const QByteArray hash = hospitaldb::Users::hashPassword("correct horse");
    // Must hold before the split below, which relies on this layout: the text begins with "$", so
    // part 0 is empty, 1 is the algorithm, 2 its version and 3 the parameters.
    ASSERT_TRUE(hash.startsWith("$argon2id$")) << hash.constData();
    const QByteArray parameters = hash.split('$').at(3); // "m=65536,t=2,p=1"
    // Starting from zero makes a parameter that is absent from the hash fail the minimum below.
    int memoryKiB = 0;
    int passes = 0;
    for (const QByteArray &pair : parameters.split(',')) {
        if (pair.startsWith("m="))
            memoryKiB = pair.mid(2).toInt();
        if (pair.startsWith("t="))
            passes = pair.mid(2).toInt();
    }
    // The memory parameter counts KiB, so the bound is 19 * 1024 = 19456; m=65536 passes.
    EXPECT_GE(memoryKiB, 19 * 1024);
    EXPECT_GE(passes, 2);
    EXPECT_FALSE(hash.contains("correct horse"));
    // Salted: the same password never hashes the same twice.
    EXPECT_NE(hospitaldb::Users::hashPassword("correct horse"), hash);
}

TEST_P(UsersTest, StoresAHashThatVerifiesOnlyTheRightPassword)
{
    db().addUser(u"1001"_s, u"Lorna Bautista"_s, {u"46"_s}, "pd-unit-2025");
    const QString hash = storedHash(u"1001"_s);
    ASSERT_FALSE(hash.isEmpty());
    EXPECT_NE(hash, u"pd-unit-2025"_s);
    EXPECT_FALSE(hash.contains(u"pd-unit-2025"_s));
    EXPECT_TRUE(verifies(hash, "pd-unit-2025"));
    EXPECT_FALSE(verifies(hash, "pd-unit-2024"));
    EXPECT_FALSE(verifies(hash, ""));
}

TEST_P(UsersTest, DepartmentsDecideWhereAUserMayLogIn)
{
    // Department " 12 " is given with spaces, yet the exact lookup for "12" below must find it, so
    // it has to be trimmed when stored.
    db().addUser(u"1001"_s, u"Lorna Bautista"_s, {u"46"_s, u" 12 "_s}, "pd-unit-2025");
    db().addUser(u"2001"_s, u"Teresa Ramos"_s, {u"12"_s}, "radiology-1");
    EXPECT_TRUE(mayLogIn(u"1001"_s, u"46"_s));
    EXPECT_TRUE(mayLogIn(u"1001"_s, u"12"_s));
    EXPECT_FALSE(mayLogIn(u"2001"_s, u"46"_s));
    EXPECT_FALSE(mayLogIn(u"9999"_s, u"46"_s));
}

TEST_P(UsersTest, AddingAgainReplacesNameDepartmentsAndPassword)
{
    db().addUser(u"1001"_s, u"Lorna Bautista"_s, {u"46"_s, u"12"_s}, "first-password");
    // The same code again, now without department 12. The old departments must be replaced and not
    // added to, so the login at 12 ends.
    db().addUser(u"1001"_s, u"Lorna B. Santos"_s, {u"46"_s}, "second-password");
    EXPECT_EQ(db().count(users()), 1);
    EXPECT_EQ(connection().Execute(u"SELECT EmployeeName FROM "_s + users()).Fields(0).Value().toText(),
              u"Lorna B. Santos"_s);
    EXPECT_FALSE(mayLogIn(u"1001"_s, u"12"_s));
    EXPECT_TRUE(verifies(storedHash(u"1001"_s), "second-password"));
    EXPECT_FALSE(verifies(storedHash(u"1001"_s), "first-password"));
}

TEST_P(UsersTest, RefusesUsersWithoutCodeNameOrPassword)
{
    // A code of blanks counts as none. Each of the three calls lacks exactly one thing, so each
    // refusal has a single cause, and none may leave a row behind.
    EXPECT_THROW(db().addUser(u" "_s, u"Name"_s, {u"46"_s}, "password1"), base::Error);
    EXPECT_THROW(db().addUser(u"1001"_s, u""_s, {u"46"_s}, "password1"), base::Error);
    EXPECT_THROW(db().addUser(u"1001"_s, u"Name"_s, {u"46"_s}, ""), base::Error);
    EXPECT_EQ(db().count(users()), 0);
}

TEST_P(UsersTest, TheLoginCheckAnswersAnUnknownCodeAsAWrongPassword)
{
    db().addUser(u"1001"_s, u"Lorna Bautista"_s, {u"46"_s}, "pd-unit-2025");
    db().addUser(u"2001"_s, u"Teresa Ramos"_s, {u"12"_s}, "radiology-1");
    struct Case
    {
        const char *code;
        QByteArray password;
        const char *department;
        const char *result;
        const char *name;
    };
    // The code is trimmed, the password is not: with length 13 the array keeps a zero byte after
    // the 12 characters and must be refused. User 2001 at department 46 gets NO ACCESS only with
    // the right password and REFUSED with a wrong one, so the department is revealed only after
    // the password fits. A name comes back only with OK.
    const Case cases[] = {
        {"1001", "pd-unit-2025", "46", "OK", "Lorna Bautista"},
        {" 1001 ", "pd-unit-2025", "46", "OK", "Lorna Bautista"},
        {"1001", "pd-unit-2024", "46", "REFUSED", ""},
        {"1001", "", "46", "REFUSED", ""},
        {"1001", QByteArray("pd-unit-2025\0", 13), "46", "REFUSED", ""},
        {"9999", "pd-unit-2025", "46", "REFUSED", ""},
        {"", "pd-unit-2025", "46", "REFUSED", ""},
        {"2001", "radiology-1", "46", "NO ACCESS", ""},
        {"2001", "radiology-2", "46", "REFUSED", ""},
        {"2001", "radiology-1", "12", "OK", "Teresa Ramos"},
        {"1001", "pd-unit-2025", "12", "NO ACCESS", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.password.toStdString() + " " + c.department);
        const auto [result, name] =
            checkLogin(QString::fromLatin1(c.code), c.password, QString::fromLatin1(c.department));
        EXPECT_EQ(result, QString::fromLatin1(c.result));
        EXPECT_EQ(name, QString::fromLatin1(c.name));
    }
}

TEST_P(UsersTest, TheLoginCheckTakesItsThreeValues)
{
    // Leaves out the department: a call with two values has to throw and must not be answered as a
    // refused login.
    EXPECT_THROW(connection().ExecuteProcedure(u"PATIENT_DATA..sp_CheckLogin"_s, {u"1001"_s, u"x"_s}),
                 base::Error);
}

// Applies to the TEST_P cases; the hash test above is a plain TEST, needs no database and runs
// once.
VEKU_ON_BOTH_ENGINES(UsersTest);

} // namespace
