#include "HospitalDbTest.h"

#include "platform/base/Error.h"

#include <QDate>
#include <QDateTime>

#include <chrono>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

using Values = QList<ado::Variant>;

// The 29 values of the registration window, in its order.
Values registration(const QString &hospNum, const QString &idNum, const QString &vekuNum,
                    const QString &diagnosis = u"End-stage renal disease"_s)
{
    return {hospNum,
            idNum,
            vekuNum,
            u"CIPD-C"_s,
            u""_s,
            u"Juan (husband)"_s,
            diagnosis,
            u"03/01/2024"_s,
            u"04/15/2024"_s,
            u"  CIPD-C"_s,
            u"  Tenckhoff"_s,
            u"58 kg"_s,
            u""_s,
            u"Low salt"_s,
            u"130/80"_s,
            u"1 L"_s,
            u"05/01/2024"_s,
            u"O+"_s,
            u"Negative"_s,
            u""_s,
            u""_s,
            u""_s,
            u""_s,
            u""_s,
            u"Stable"_s,
            u"Active"_s,
            u"1001"_s,
            u" Presciption"_s,
            u"Y"_s};
}

// The 27 values of the visit window, in its order.
Values visit(const QString &hospNum, const QString &idNum, const QString &vekuNum)
{
    return {hospNum,
            idNum,
            vekuNum,
            u""_s,
            u""_s,
            u""_s,
            u"Peritonitis"_s,
            u"03/01/2024"_s,
            u"04/15/2024"_s,
            u"  CCPD"_s,
            u"  Silatic "_s,
            u"60 kg"_s,
            u""_s,
            u"Renal diet"_s,
            u"140/90"_s,
            u"800 mL"_s,
            u""_s,
            u"O+"_s,
            u"Negative"_s,
            u""_s,
            u""_s,
            u""_s,
            u""_s,
            u""_s,
            u"Cloudy effluent"_s,
            u""_s,
            u"1002"_s};
}

class RegistrationTest : public HospitalDbTest
{
protected:
    void SetUp() override
    {
        HospitalDbTest::SetUp();
        db().addPatient({.hospNum = u"1000001"_s, .lastName = u"Dela Cruz"_s, .firstName = u"Maria"_s});
        db().addPatient({.hospNum = u"1000002"_s, .lastName = u"Reyes"_s, .firstName = u"Jose"_s});
        db().addOutPatient({.idNum = u"500001B"_s, .hospNum = u"1000001"_s});
        db().addOutPatient({.idNum = u"500009B"_s, .hospNum = u"1000001"_s});
        db().addAdmission({.idNum = u"300002"_s, .hospNum = u"1000002"_s});
    }

    QString registerPatient(const Values &values)
    {
        return connection()
            .ExecuteProcedure(u"CLINICAL_AREA..sp_VEKU_RegisterPatient"_s, values)
            .Fields(u"VEKUNum"_s)
            .Value()
            .toText();
    }
    ado::Recordset patientData(const QString &hospNum)
    {
        return connection().ExecuteProcedure(u"CLINICAL_AREA..sp_VEKU_SearchPatientData"_s, {hospNum});
    }
    QString serverNow() { return connection().ExecuteFunction(u"CLINICAL_AREA..fn_ServerNow"_s).toText(); }
    // What the visit window asks before saving.
    int visitsToday(const QString &idNum)
    {
        const QString now = serverNow();
        return static_cast<int>(
            connection()
                .Execute(u"SELECT COUNT(*) FROM CLINICAL_AREA..tbVEKULogBook WHERE IdNum = ? "
                         u"AND TransDate BETWEEN ? AND ?"_s,
                         {idNum, now.left(10) + u" 00:00:00"_s, now})
                .Fields(0)
                .Value()
                .toInt());
    }
};

TEST_P(RegistrationTest, NewPatientsGetTheNextVekuNumbers)
{
    EXPECT_EQ(registerPatient(registration(u"1000001"_s, u"500001B"_s, u""_s)), u"000001"_s);
    EXPECT_EQ(registerPatient(registration(u"1000002"_s, u"300002"_s, u""_s)), u"000002"_s);
    EXPECT_EQ(db().count(u"CLINICAL_AREA.tbVEKUPatient"_s), 2);

    ado::Recordset rs = patientData(u"1000001"_s);
    EXPECT_EQ(rs.Fields(u"VEKUNum"_s).Value().toText(), u"000001"_s);
    EXPECT_EQ(rs.Fields(u"diagnosis"_s).Value().toText(), u"End-stage renal disease"_s);
    EXPECT_EQ(rs.Fields(u"nextKin"_s).Value().toText(), u"Juan (husband)"_s);
    EXPECT_EQ(rs.Fields(u"acutepdstartdate"_s).Value().toText(), u"2024-03-01"_s);
    EXPECT_EQ(rs.Fields(u"dialysisshiftdate"_s).Value().toText(), u"2024-05-01"_s);
    EXPECT_TRUE(rs.Fields(u"transplantdate"_s).Value().isNull());
    EXPECT_EQ(rs.Fields(u"Status"_s).Value().toText(), u"Active"_s);
    EXPECT_EQ(rs.Fields(u"Purpose"_s).Value().toText(), u"Presciption"_s);
    EXPECT_EQ(rs.Fields(u"WithPeritonitis"_s).Value().toText(), u"Y"_s);
    EXPECT_EQ(rs.Fields(u"ChronicPDType"_s).Value().toText(), u"CIPD-C"_s);
    EXPECT_EQ(rs.Fields(u"Catheter"_s).Value().toText(), u"Tenckhoff"_s);
}

TEST_P(RegistrationTest, NumbersGivenByHandArePassedOver)
{
    db().addPatient({.hospNum = u"1000003"_s, .lastName = u"Santos"_s});
    db().addVekuPatient(u"000001"_s, u"1000003"_s, u""_s);
    EXPECT_EQ(registerPatient(registration(u"1000001"_s, u"500001B"_s, u""_s)), u"000002"_s);
}

TEST_P(RegistrationTest, RegisteringAKnownPatientUpdatesTheRecord)
{
    const QString number = registerPatient(registration(u"1000001"_s, u"500001B"_s, u""_s));
    EXPECT_EQ(registerPatient(registration(u"1000001"_s, u"500009B"_s, number, u"Diabetic nephropathy"_s)),
              number);
    // Without the number the patient is still recognised by the hospital number.
    EXPECT_EQ(registerPatient(registration(u"1000001"_s, u"500009B"_s, u""_s, u"Diabetic nephropathy"_s)),
              number);
    EXPECT_EQ(db().count(u"CLINICAL_AREA.tbVEKUPatient"_s), 1);
    EXPECT_EQ(patientData(u"1000001"_s).Fields(u"diagnosis"_s).Value().toText(), u"Diabetic nephropathy"_s);
    EXPECT_EQ(patientData(u"1000001"_s).Fields(u"IdNum"_s).Value().toText(), u"500009B"_s);
}

TEST_P(RegistrationTest, RegistrationLogsOneVisitPerAdmissionAndDay)
{
    registerPatient(registration(u"1000001"_s, u"500001B"_s, u""_s));
    EXPECT_EQ(visitsToday(u"500001B"_s), 1);
    registerPatient(registration(u"1000001"_s, u"500001B"_s, u"000001"_s, u"Corrected diagnosis"_s));
    EXPECT_EQ(db().count(u"CLINICAL_AREA.tbVEKULogBook"_s), 1);
    EXPECT_EQ(connection()
                  .Execute(u"SELECT Diagnosis FROM CLINICAL_AREA..tbVEKULogBook"_s)
                  .Fields(0)
                  .Value()
                  .toText(),
              u"Corrected diagnosis"_s);
}

TEST_P(RegistrationTest, VisitIsLoggedAndListed)
{
    const QString number = registerPatient(registration(u"1000001"_s, u"500001B"_s, u""_s));
    db().addVisit(u"500009B"_s, u"1000001"_s, number, u"2024-12-01 09:00:00"_s);
    EXPECT_EQ(visitsToday(u"500009B"_s), 0);
    registerPatient(visit(u"1000001"_s, u"500009B"_s, number));
    EXPECT_EQ(visitsToday(u"500009B"_s), 1);

    ado::Recordset visits =
        connection().ExecuteProcedure(u"CLINICAL_AREA..sp_VEKU_GetVisits"_s, {u"1000001"_s});
    EXPECT_EQ(visits.fieldNames(), (QStringList{u"Visit Date"_s, u"Diagnosis"_s, u"BP"_s, u"Remarks"_s}));
    ASSERT_EQ(visits.RecordCount(), 3);
    const QString today = QDate::fromString(serverNow().left(10), Qt::ISODate).toString(u"MM/dd/yyyy"_s);
    EXPECT_EQ(visits.Fields(u"Visit Date"_s).Value().toText(), today);
    EXPECT_EQ(visits.Fields(u"BP"_s).Value().toText(), u"140/90"_s);
    EXPECT_EQ(visits.Fields(u"Remarks"_s).Value().toText(), u"Cloudy effluent"_s);
    visits.MoveNext();
    visits.MoveNext();
    EXPECT_EQ(visits.Fields(u"Visit Date"_s).Value().toText(), u"12/01/2024"_s);

    // The visit's own record: both catheter spellings count as one, no purpose is sent.
    ado::Recordset logged = connection().Execute(
        u"SELECT EntryType, Catheter, ChronicPDType, Purpose, UserID FROM CLINICAL_AREA..tbVEKULogBook "
        u"WHERE IdNum = ? AND EntryType = ? ORDER BY LogID"_s,
        {u"500009B"_s, u"V"_s});
    ASSERT_EQ(logged.RecordCount(), 2);
    logged.MoveNext();
    EXPECT_EQ(logged.Fields(u"Catheter"_s).Value().toText(), u"Silastic"_s);
    EXPECT_EQ(logged.Fields(u"ChronicPDType"_s).Value().toText(), u"CCPD"_s);
    EXPECT_TRUE(logged.Fields(u"Purpose"_s).Value().isNull());
    EXPECT_EQ(logged.Fields(u"UserID"_s).Value().toText(), u"1002"_s);
    // A visit leaves the registration as it was.
    EXPECT_EQ(patientData(u"1000001"_s).Fields(u"nextKin"_s).Value().toText(), u"Juan (husband)"_s);
}

TEST_P(RegistrationTest, SecondVisitOfTheDayIsRefusedOtherPatientsAreNot)
{
    const QString first = registerPatient(registration(u"1000001"_s, u"500001B"_s, u""_s));
    const QString second = registerPatient(registration(u"1000002"_s, u"300002"_s, u""_s));
    registerPatient(visit(u"1000001"_s, u"500009B"_s, first));
    try {
        registerPatient(visit(u"1000001"_s, u"500009B"_s, first));
        FAIL() << "second visit accepted";
    } catch (const base::Error &error) {
        EXPECT_EQ(error.description(), u"Patient's visit for this day is already registered."_s);
    }
    EXPECT_THROW(registerPatient(visit(u"1000002"_s, u"300002"_s, second)), base::Error);
    EXPECT_EQ(db().count(u"CLINICAL_AREA.tbVEKULogBook"_s), 3);
}

TEST_P(RegistrationTest, TwoWorkstationsLoggingOneAdmissionsDayAtOnceGetOneEntry)
{
    const QString number = registerPatient(registration(u"1000001"_s, u"500001B"_s, u""_s));
    const QString connectionString = db().connectionString();

    // The first workstation's visit is written but not yet committed when the second saves.
    connection().BeginTrans();
    registerPatient(visit(u"1000001"_s, u"500009B"_s, number));
    QString secondOutcome;
    std::thread second([&] {
        ado::Connection other;
        other.Open(connectionString);
        other.setDefaultDatabase(u"CLINICAL_AREA"_s);
        try {
            other.ExecuteProcedure(u"CLINICAL_AREA..sp_VEKU_RegisterPatient"_s,
                                   visit(u"1000001"_s, u"500009B"_s, number));
            secondOutcome = u"accepted"_s;
        } catch (const base::Error &error) {
            secondOutcome = error.description();
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    connection().CommitTrans();
    second.join();

    EXPECT_EQ(secondOutcome, u"Patient's visit for this day is already registered."_s);
    EXPECT_EQ(visitsToday(u"500009B"_s), 1);
}

TEST_P(RegistrationTest, VisitJustBeforeMidnightDoesNotCountForTheNextDay)
{
    const QString number = registerPatient(registration(u"1000001"_s, u"500001B"_s, u""_s));
    const QString yesterday =
        QDate::fromString(serverNow().left(10), Qt::ISODate).addDays(-1).toString(Qt::ISODate) +
        u" 23:59:59"_s;
    db().addVisit(u"500009B"_s, u"1000001"_s, number, yesterday);
    EXPECT_EQ(visitsToday(u"500009B"_s), 0);
    EXPECT_NO_THROW(registerPatient(visit(u"1000001"_s, u"500009B"_s, number)));
}

struct RefusedCase
{
    const char *name;
    Values values;
};

class RegistrationRefusedTest : public RegistrationTest
{
};

TEST_P(RegistrationRefusedTest, WritesNothing)
{
    db().addPatient({.hospNum = u"1000003"_s, .lastName = u"Santos"_s});
    db().addOutPatient({.idNum = u"500003B"_s, .hospNum = u"1000003"_s});
    db().addVekuPatient(u"000007"_s, u"1000003"_s, u"500003B"_s);
    const QList<RefusedCase> cases{
        {"no hospital number", registration(u""_s, u"500001B"_s, u""_s)},
        {"no admission number", registration(u"1000001"_s, u" "_s, u""_s)},
        {"unknown patient", registration(u"404"_s, u"500001B"_s, u""_s)},
        {"admission of another patient", registration(u"1000001"_s, u"300002"_s, u""_s)},
        {"unknown VEKU number", registration(u"1000001"_s, u"500001B"_s, u"999999"_s)},
        {"VEKU number of another patient", registration(u"1000001"_s, u"500001B"_s, u"000007"_s)},
        {"visit before registration", visit(u"1000001"_s, u"500001B"_s, u""_s)},
        {"too few values", Values(26, ado::Variant(u""_s))},
        {"too many values", registration(u"1000001"_s, u"500001B"_s, u""_s) + Values{u"extra"_s}},
        {"a date that is none",
         [] {
             Values values = registration(u"1000001"_s, u"500001B"_s, u""_s);
             values[7] = u"31/31/2024"_s;
             return values;
         }()},
    };
    for (const RefusedCase &c : cases) {
        EXPECT_THROW(connection().ExecuteProcedure(u"CLINICAL_AREA..sp_VEKU_RegisterPatient"_s, c.values),
                     base::Error)
            << c.name;
        EXPECT_EQ(db().count(u"CLINICAL_AREA.tbVEKUPatient"_s), 1) << c.name;
        EXPECT_EQ(db().count(u"CLINICAL_AREA.tbVEKULogBook"_s), 0) << c.name;
    }
    // A refused registration gives its number back.
    EXPECT_EQ(registerPatient(registration(u"1000001"_s, u"500001B"_s, u""_s)), u"000001"_s);
}

TEST_P(RegistrationTest, NoOptionChosenStoresNull)
{
    Values values = registration(u"1000001"_s, u"500001B"_s, u""_s);
    values[3] = u""_s;
    values[9] = u""_s;
    values[10] = u""_s;
    values[27] = u""_s;
    registerPatient(values);
    ado::Recordset rs = patientData(u"1000001"_s);
    EXPECT_TRUE(rs.Fields(u"ChronicPDType"_s).Value().isNull());
    EXPECT_TRUE(rs.Fields(u"Catheter"_s).Value().isNull());
    EXPECT_TRUE(rs.Fields(u"Purpose"_s).Value().isNull());
}

TEST_P(RegistrationTest, ReSavingWithoutTreatmentTypeAndCatheterKeepsTheStoredOnes)
{
    // The registration window does not read these two back, so its re-save sends them empty.
    const QString number = registerPatient(registration(u"1000001"_s, u"500001B"_s, u""_s));
    Values again = registration(u"1000001"_s, u"500001B"_s, number, u"Diabetic nephropathy"_s);
    again[3] = u""_s;
    again[9] = u""_s;
    again[10] = u""_s;
    registerPatient(again);
    ado::Recordset rs = patientData(u"1000001"_s);
    EXPECT_EQ(rs.Fields(u"ChronicPDType"_s).Value().toText(), u"CIPD-C"_s);
    EXPECT_EQ(rs.Fields(u"Catheter"_s).Value().toText(), u"Tenckhoff"_s);
    EXPECT_EQ(rs.Fields(u"diagnosis"_s).Value().toText(), u"Diabetic nephropathy"_s);
}

TEST_P(RegistrationTest, TwoWorkstationsNeverShareANumber)
{
    const auto other = db().connectAgain();
    const QString first = registerPatient(registration(u"1000001"_s, u"500001B"_s, u""_s));
    const QString second = other
                               ->ExecuteProcedure(u"CLINICAL_AREA..sp_VEKU_RegisterPatient"_s,
                                                  registration(u"1000002"_s, u"300002"_s, u""_s))
                               .Fields(0)
                               .Value()
                               .toText();
    EXPECT_NE(first, second);
}

TEST_P(RegistrationTest, ServerClockGivesTheStoredFormat)
{
    const QDateTime now = QDateTime::fromString(serverNow(), u"yyyy-MM-dd HH:mm:ss"_s);
    ASSERT_TRUE(now.isValid()) << serverNow().toStdString();
    EXPECT_LT(qAbs(now.secsTo(QDateTime::currentDateTime())), 120);
}

VEKU_ON_BOTH_ENGINES(RegistrationTest);
VEKU_ON_BOTH_ENGINES(RegistrationRefusedTest);

} // namespace
