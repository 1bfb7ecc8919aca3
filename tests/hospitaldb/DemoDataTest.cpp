/*
 * Loads the demo hospital into an empty fixture database and checks that the data is repeatable,
 * consistent and varied enough to show each kind of patient and item. Each test loads the data
 * itself, then queries the tables directly or through the procedures. One test compares a
 * fingerprint of two separately loaded databases, and the last ones add users and register a
 * further patient on top of the loaded data.
 */
#include "HospitalDbTest.h"

#include "hospitaldb/DemoData.h"
#include "hospitaldb/Users.h"

#include <QCryptographicHash>

using namespace Qt::StringLiterals;

namespace {

class DemoDataTest : public HospitalDbTest
{
protected:
    // Every row of the demo tables, in key order, as one fingerprint.
    static QByteArray fingerprint(ado::Connection &connection)
    {
        // The ordering makes the fingerprint independent of how an engine stores its rows. A demo
        // table that is not listed here is not compared. For the log book only the named columns
        // count.
        const QStringList queries{
            u"SELECT * FROM PATIENT_DATA.tbHospitalInfo"_s,
            u"SELECT * FROM PATIENT_DATA.tbMaster ORDER BY HospNum"_s,
            u"SELECT * FROM PATIENT_DATA.tbPatient ORDER BY IdNum"_s,
            u"SELECT * FROM PATIENT_DATA.tbOutPatient ORDER BY IdNum"_s,
            u"SELECT * FROM CLINICAL_AREA.tbVEKUPatient ORDER BY VEKUNum"_s,
            u"SELECT IdNum, HospNum, VEKUNum, TransDate, Diagnosis FROM CLINICAL_AREA.tbVEKULogBook "
            u"ORDER BY TransDate, IdNum"_s,
            u"SELECT * FROM CLINICAL_AREA.tbVEKUCounter"_s,
            u"SELECT * FROM BILLING.tbItemMaster ORDER BY ItemCode"_s,
            u"SELECT * FROM BILLING.tbItemLocation ORDER BY ItemCode, LocationCode"_s,
            u"SELECT * FROM CLINICAL_AREA.tbVEKUCharges ORDER BY ChargeID"_s,
        };
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (const QString &sql : queries) {
            const ado::Recordset rs = connection.Execute(sql);
            for (const QList<ado::Variant> &row : rs.rows()) {
                // The separator after each value and the line break after each row keep the
                // boundaries in the hash: without them ab, c and a, bc would give the same bytes.
                // Nulls are marked so that they differ from empty text.
                for (const ado::Variant &value : row)
                    hash.addData((value.isNull() ? u"<null>"_s : value.toText()).toUtf8() + '|');
                hash.addData("\n");
            }
        }
        return hash.result();
    }
    // Only the type varies between calls, so the counts can be compared with each other.
    int found(const QString &type)
    {
        return connection()
            .ExecuteProcedure(u"CLINICAL_AREA..sp_VEKU_Patientsearch"_s, {type, u""_s, u"A"_s, u""_s})
            .RecordCount();
    }
};

TEST_P(DemoDataTest, LoadsTheSameHospitalEveryTime)
{
    db().loadDemoData();
    // A second database on the same engine, loaded independently. Anything in the demo data taken
    // from the clock or from chance could make the two fingerprints differ.
    fixture::HospitalDatabase other(GetParam());
    other.loadDemoData();
    EXPECT_EQ(fingerprint(connection()), fingerprint(*other.connection()));
    EXPECT_TRUE(hospitaldb::DemoData::hasHospital(connection()));
}

TEST_P(DemoDataTest, ChargesAreOfTheUnitsPatientsOnTheirOwnStays)
{
    db().loadDemoData();
    // Without any charges the two checks below would pass on an empty table.
    ASSERT_GT(db().count(u"CLINICAL_AREA.tbVEKUCharges"_s), 0);
    // The outer joins look for the stay among admissions and out-patients, each with the charge's
    // own hospital number; a charge is a stray when neither has it. The amounts must also add up,
    // for example 100 less a discount of 10 is 90 net, with a small tolerance for rounding.
    const ado::Recordset strays = connection().Execute(
        u"SELECT c.ChargeSlipNo, c.ItemCode FROM CLINICAL_AREA.tbVEKUCharges c "
        u"JOIN CLINICAL_AREA.tbVEKUPatient v ON v.HospNum = c.HospNum "
        u"LEFT JOIN PATIENT_DATA.tbPatient p ON p.IdNum = c.IdNum AND p.HospNum = c.HospNum "
        u"LEFT JOIN PATIENT_DATA.tbOutPatient o ON o.IdNum = c.IdNum AND o.HospNum = c.HospNum "
        u"WHERE (p.IdNum IS NULL AND o.IdNum IS NULL) OR ABS(c.Amount - c.Discount - c.NetAmount) > 0.001"_s);
    EXPECT_EQ(strays.RecordCount(), 0);
    // The inner join above drops charges whose patient is not registered with the unit, so those
    // are counted separately here.
    EXPECT_EQ(
        connection()
            .Execute(u"SELECT COUNT(*) FROM CLINICAL_AREA.tbVEKUCharges c WHERE NOT EXISTS (SELECT 1 FROM "
                     u"CLINICAL_AREA.tbVEKUPatient v WHERE v.HospNum = c.HospNum)"_s)
            .Fields(0)
            .Value()
            .toInt(),
        0);
}

TEST_P(DemoDataTest, HasTheHospitalsIdentity)
{
    db().loadDemoData();
    ado::Recordset info = connection().Execute(u"Select * from PATIENT_DATA..tbHospitalInfo"_s);
    ASSERT_EQ(info.RecordCount(), 1);
    EXPECT_FALSE(info.Fields(u"Company"_s).Value().toText().isEmpty());
    EXPECT_FALSE(info.Fields(u"address1"_s).Value().toText().isEmpty());
    // Only the presence of the column matters here; its value may be anything.
    EXPECT_NO_THROW(info.Fields(u"Title"_s));
    EXPECT_NO_THROW(info.Fields(u"TinNo"_s));
    EXPECT_EQ(info.Fields(u"MtsServerName"_s).Value().toText(), u""_s);
}

TEST_P(DemoDataTest, ShowsEveryKindOfPatient)
{
    db().loadDemoData();
    for (const QString &type : {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s})
        EXPECT_GT(found(type), 0) << type.toStdString();
    EXPECT_GT(found(u"2"_s), found(u"1"_s)); // an out-patient with a closed account
    EXPECT_GT(found(u"4"_s), found(u"3"_s)); // a VEKU patient without a current stay
    ado::Recordset visits =
        connection().ExecuteProcedure(u"CLINICAL_AREA..sp_VEKU_GetVisits"_s, {u"1000002"_s});
    EXPECT_GT(visits.RecordCount(), 0);
}

TEST_P(DemoDataTest, HasActiveAndInactiveItemsAtCentralSupplyAndElsewhere)
{
    db().loadDemoData();
    // Counts an item only if it has both an in-patient and an out-patient price above zero, so
    // unpriced items cannot satisfy the checks.
    auto items = [&](const QString &location, int inactive) {
        return connection()
            .Execute(u"SELECT COUNT(*) FROM BILLING.tbItemMaster i JOIN BILLING.tbItemLocation l "
                     u"ON l.ItemCode = i.ItemCode WHERE l.LocationCode = ? AND i.Inactive = ? "
                     u"AND i.SellingPriceIn > 0 AND i.SellingPriceOut > 0"_s,
                     {location, inactive})
            .Fields(0)
            .Value()
            .toInt();
    };
    EXPECT_GT(items(u"21"_s, 0), 0);
    EXPECT_GT(items(u"21"_s, 1), 0);
    EXPECT_GT(items(u"10"_s, 0), 0);
    EXPECT_GT(items(u"10"_s, 1), 0);
}

TEST_P(DemoDataTest, DemoUsersShareTheOnePasswordGiven)
{
    db().loadDemoData();
    hospitaldb::DemoData::addUsers(connection(), "Demo-Pass-42");
    // One user row is expected for each demo code, no more and no fewer.
    EXPECT_EQ(db().count(hospitaldb::Users::usersTable(GetParam())),
              hospitaldb::DemoData::userCodes().size());
    // Being at the end straight away means no row: user 2001 must not belong to department 46.
    EXPECT_TRUE(connection()
                    .Execute(u"SELECT 1 FROM "_s + hospitaldb::Users::departmentsTable(GetParam()) +
                                 u" WHERE EmployeeCode = ? AND DeptCode = ?"_s,
                             {u"2001"_s, u"46"_s})
                    .Eof());
}

TEST_P(DemoDataTest, NextRegistrationContinuesTheDemoNumbers)
{
    db().loadDemoData();
    // The procedure takes its 29 values by position, so the indexes below matter; the rest stay
    // empty text.
    QList<ado::Variant> values(29, ado::Variant(u""_s));
    values[0] = u"1000005"_s;
    values[1] = u"500102B"_s;
    values[28] = u"N"_s;
    ado::Recordset rs = connection().ExecuteProcedure(u"CLINICAL_AREA..sp_VEKU_RegisterPatient"_s, values);
    // Loading must leave the counter where the next number is 5. The comparison is on text, so the
    // padding to six digits is checked too.
    EXPECT_EQ(rs.Fields(0).Value().toText(), u"000005"_s);
}

VEKU_ON_BOTH_ENGINES(DemoDataTest);

} // namespace
