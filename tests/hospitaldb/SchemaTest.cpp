#include "HospitalDbTest.h"

#include "hospitaldb/ClinicalAreaSchema.h"
#include "hospitaldb/Ddl.h"
#include "hospitaldb/HospitalDatabases.h"
#include "hospitaldb/SchemaUpgrader.h"

#include "platform/base/Error.h"

using namespace Qt::StringLiterals;

namespace {

class SchemaTest : public HospitalDbTest
{
};

// Every table the program and the outside components read.
const QStringList tables{
    u"PATIENT_DATA.tbHospitalInfo"_s, u"PATIENT_DATA.tbMaster"_s,       u"PATIENT_DATA.tbPatient"_s,
    u"PATIENT_DATA.tbOutPatient"_s,   u"CLINICAL_AREA.tbVEKUPatient"_s, u"CLINICAL_AREA.tbVEKULogBook"_s,
    u"CLINICAL_AREA.tbVEKUCounter"_s, u"BILLING.tbItemMaster"_s,        u"BILLING.tbLocation"_s,
    u"BILLING.tbItemLocation"_s,      u"BILLING.tbStockCard"_s,         u"CLINICAL_AREA.tbVEKUCharges"_s};

TEST_P(SchemaTest, CreatesEveryDatabaseAtItsVersion)
{
    for (const QString &database : ado::Connection::hospitalDatabases()) {
        const int current = hospitaldb::currentVersion(database);
        EXPECT_GE(current, 1) << database.toStdString();
        EXPECT_EQ(hospitaldb::schemaVersion(connection(), database), current) << database.toStdString();
        EXPECT_EQ(db().count(database + u".tbSchemaVersion"_s), current) << database.toStdString();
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
        EXPECT_EQ(hospitaldb::schemaVersion(connection(), database), hospitaldb::currentVersion(database));
        EXPECT_EQ(db().count(database + u".tbSchemaVersion"_s), hospitaldb::currentVersion(database));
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
    EXPECT_THROW(db().addOutPatient({.idNum = u"1B"_s, .hospNum = u"missing"_s}), base::Error);
    db().addPatient({.hospNum = u"1"_s, .lastName = u"Reyes"_s});
    EXPECT_THROW(db().addOutPatient({.idNum = u"1B"_s, .hospNum = u"1"_s, .patientType = u"X"_s}),
                 base::Error);
}

TEST_P(SchemaTest, UpgradesAUnitDatabaseOfTheFirstVersionWithItsRowsKept)
{
    testsupport::TempDatabase place(GetParam());
    const auto connection = place.connect();
    hospitaldb::SchemaModule first = hospitaldb::ClinicalAreaSchema::module();
    first.steps = first.steps.mid(0, 1);
    hospitaldb::SchemaUpgrader::upgrade(*connection, first);
    connection->Execute(u"UPDATE CLINICAL_AREA.tbVEKUCounter SET NextValue = ? WHERE CounterName = ?"_s,
                        {42, u"VEKUNum"_s});
    ASSERT_EQ(hospitaldb::schemaVersion(*connection, u"CLINICAL_AREA"_s), 1);
    EXPECT_THROW(connection->Execute(u"SELECT COUNT(*) FROM CLINICAL_AREA.tbVEKUCharges"_s), base::Error);

    hospitaldb::createOrUpgrade(*connection);
    EXPECT_EQ(hospitaldb::schemaVersion(*connection, u"CLINICAL_AREA"_s),
              hospitaldb::currentVersion(u"CLINICAL_AREA"_s));
    EXPECT_EQ(
        connection->Execute(u"SELECT NextValue FROM CLINICAL_AREA.tbVEKUCounter"_s).Fields(0).Value().toInt(),
        42);
    EXPECT_EQ(
        connection->Execute(u"SELECT COUNT(*) FROM CLINICAL_AREA.tbVEKUCharges"_s).Fields(0).Value().toInt(),
        0);
}

TEST_P(SchemaTest, ChargesKeepEveryColumnTheChargeSaveWrites)
{
    db().addCharge({.chargeSlipNo = u"C17D"_s,
                    .idNum = u"500101B"_s,
                    .hospNum = u"1000001"_s,
                    .deptCode = u"CS"_s,
                    .itemCode = u"S0001"_s,
                    .description = u"PD solution"_s,
                    .quantity = 8,
                    .amount = 4160,
                    .discount = 832.5,
                    .userId = u"1002"_s,
                    .transDate = u"2025-01-06 09:05:00"_s});
    const ado::Recordset rs = connection().Execute(
        u"SELECT ChargeSlipNo, IdNum, HospNum, DeptCode, ItemCode, Description, Quantity, Amount, Discount, "
        u"NetAmount, UserID, TransDate FROM CLINICAL_AREA..tbVEKUCharges"_s);
    ASSERT_EQ(rs.RecordCount(), 1);
    QStringList values;
    for (int i = 0; i < 12; ++i)
        values << rs.Fields(i).Value().toText();
    EXPECT_EQ(values,
              (QStringList{u"C17D"_s, u"500101B"_s, u"1000001"_s, u"CS"_s, u"S0001"_s, u"PD solution"_s,
                           u"8"_s, u"4160"_s, u"832.5"_s, u"3327.5"_s, u"1002"_s, u"2025-01-06 09:05:00"_s}));
}

VEKU_ON_BOTH_ENGINES(SchemaTest);

} // namespace
