#include "HospitalDbTest.h"

#include "hospitaldb/HospitalDatabases.h"

#include "platform/ado/Error.h"

using namespace Qt::StringLiterals;

namespace {

class SchemaTest : public HospitalDbTest
{
};

// Every table the program and the outside components read.
const QStringList tables{
    u"PATIENT_DATA.tbHospitalInfo"_s, u"PATIENT_DATA.tbUsers"_s,        u"PATIENT_DATA.tbUserDepartments"_s,
    u"PATIENT_DATA.tbMaster"_s,       u"PATIENT_DATA.tbPatient"_s,      u"PATIENT_DATA.tbOutPatient"_s,
    u"CLINICAL_AREA.tbVEKUPatient"_s, u"CLINICAL_AREA.tbVEKULogBook"_s, u"CLINICAL_AREA.tbVEKUCounter"_s,
    u"BILLING.tbItemMaster"_s,        u"BILLING.tbLocation"_s,          u"BILLING.tbItemLocation"_s,
    u"BILLING.tbStockCard"_s};

TEST_P(SchemaTest, CreatesEveryDatabaseAtItsVersion)
{
    for (const QString &database : ado::Connection::hospitalDatabases()) {
        EXPECT_EQ(hospitaldb::schemaVersion(connection(), database), 1) << database.toStdString();
        EXPECT_EQ(db().count(database + u".tbSchemaVersion"_s), 1) << database.toStdString();
    }
    for (const QString &table : tables)
        EXPECT_NO_THROW(db().count(table)) << table.toStdString();
}

TEST_P(SchemaTest, RunningAgainChangesNothing)
{
    db().addPatient({.hospNum = u"1"_s, .lastName = u"Reyes"_s});
    hospitaldb::createOrUpgrade(connection());
    hospitaldb::createOrUpgrade(*db().connectAgain());
    for (const QString &database : ado::Connection::hospitalDatabases()) {
        EXPECT_EQ(hospitaldb::schemaVersion(connection(), database), 1);
        EXPECT_EQ(db().count(database + u".tbSchemaVersion"_s), 1);
    }
    EXPECT_EQ(db().count(u"PATIENT_DATA.tbMaster"_s), 1);
    EXPECT_EQ(db().count(u"CLINICAL_AREA.tbVEKUCounter"_s), 1);
}

TEST_P(SchemaTest, EmptyPlaceHasVersionZero)
{
    testsupport::TempDatabase place(GetParam());
    const auto connection = place.connect();
    for (const QString &database : ado::Connection::hospitalDatabases())
        EXPECT_EQ(hospitaldb::schemaVersion(*connection, database), 0);
}

TEST_P(SchemaTest, LastNameKeyFollowsTheLastName)
{
    db().addPatient({.hospNum = u"1"_s, .lastName = u"dela Cruz"_s});
    connection().Execute(u"UPDATE PATIENT_DATA.tbMaster SET LastName = ? WHERE HospNum = ?"_s,
                         {u"Reyes"_s, u"1"_s});
    EXPECT_EQ(
        connection().Execute(u"SELECT LastNameKey FROM PATIENT_DATA..tbMaster"_s).Fields(0).Value().toText(),
        u"REYES"_s);
}

TEST_P(SchemaTest, RegistrationsNeedAPatientOfTheMaster)
{
    EXPECT_THROW(db().addOutPatient({.idNum = u"1B"_s, .hospNum = u"missing"_s}), ado::Error);
    db().addPatient({.hospNum = u"1"_s, .lastName = u"Reyes"_s});
    EXPECT_THROW(db().addOutPatient({.idNum = u"1B"_s, .hospNum = u"1"_s, .patientType = u"X"_s}),
                 ado::Error);
}

VEKU_ON_BOTH_ENGINES(SchemaTest);

} // namespace
