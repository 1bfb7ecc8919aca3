/*
 * Runs the procedure sp_VEKU_RegisterPatient against a test database and checks what it returns,
 * stores and refuses. The builders at the top make complete sets of named values, call() turns a
 * set into a procedure call, and the fixture sends it on its shared connection or, for races, from
 * threads with connections of their own. Registrations and visits go through the same procedure; a
 * visit leaves out Purpose and WithPeritonitis. Effects are read back through the patient search,
 * the visit list and direct queries on tbVEKUPatient and tbVEKULogBook. The tests build on the
 * patients and admissions that SetUp adds, and the suites are instantiated at the end of the file.
 */
#include "HospitalDbTest.h"

#include "platform/ado/ProcedureCall.h"
#include "platform/base/Error.h"

#include <QDate>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QHash>
#include <QSet>

#include <sqlite3.h>

#include <atomic>
#include <latch>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

using Values = QHash<QString, ado::Variant>;
// Used by call() for named values and directly by the refusal test, which also sends values by
// place.
const QString registerPatientName = u"CLINICAL_AREA..sp_VEKU_RegisterPatient"_s;

// The registration window's 29 values, by name.
Values registration(const QString &hospNum, const QString &idNum, const QString &vekuNum,
                    const QString &diagnosis = u"End-stage renal disease"_s)
{
    // The leading blanks are deliberate input: "  Tenckhoff" and " Presciption" are expected back
    // as "Tenckhoff" and "Presciption". Dates go out as MM/dd/yyyy and come back in ISO order, so
    // 03/01/2024 is read as 2024-03-01, and an empty TransplantDate is read as null.
    return {{u"HospNum"_s, hospNum},
            {u"IdNum"_s, idNum},
            {u"VEKUNum"_s, vekuNum},
            {u"ChronicPDType"_s, u"CIPD-C"_s},
            {u"Spare1"_s, u""_s},
            {u"NextKin"_s, u"Juan (husband)"_s},
            {u"Diagnosis"_s, diagnosis},
            {u"AcutePDStartDate"_s, u"03/01/2024"_s},
            {u"ChronicPDStartDate"_s, u"04/15/2024"_s},
            {u"ChronicPDCaption"_s, u"  CIPD-C"_s},
            {u"Catheter"_s, u"  Tenckhoff"_s},
            {u"Weight"_s, u"58 kg"_s},
            {u"Spare2"_s, u""_s},
            {u"Diet"_s, u"Low salt"_s},
            {u"BP"_s, u"130/80"_s},
            {u"FluidRestriction"_s, u"1 L"_s},
            {u"DialysisShiftDate"_s, u"05/01/2024"_s},
            {u"BloodType"_s, u"O+"_s},
            {u"HBsAg"_s, u"Negative"_s},
            {u"Dialysis"_s, u""_s},
            {u"ShiftReason"_s, u""_s},
            {u"ShiftBackDate"_s, u""_s},
            {u"TransplantDate"_s, u""_s},
            {u"RejectionDate"_s, u""_s},
            {u"Remarks"_s, u"Stable"_s},
            {u"Status"_s, u"Active"_s},
            {u"UserID"_s, u"1001"_s},
            {u"Purpose"_s, u" Presciption"_s},
            {u"WithPeritonitis"_s, u"Y"_s}};
}

// The visit window's 27 values, by name: no purpose, no peritonitis.
Values visit(const QString &hospNum, const QString &idNum, const QString &vekuNum)
{
    // Starting from a registration keeps the names in step: 29 less the two removed gives 27, and
    // the insert below replaces values under names that are already there, so the count stays 27.
    Values values = registration(hospNum, idNum, vekuNum, u"Peritonitis"_s);
    values.remove(u"Purpose"_s);
    values.remove(u"WithPeritonitis"_s);
    // ChronicPDType is emptied while the caption says "  CCPD", so the type that
    // VisitIsLoggedAndListed finds in the log must come from the caption. "  Silatic " is the
    // other catheter spelling, which that test expects to be stored as "Silastic".
    values.insert({{u"ChronicPDType"_s, u""_s},
                   {u"NextKin"_s, u""_s},
                   {u"AcutePDStartDate"_s, u"03/01/2024"_s},
                   {u"ChronicPDCaption"_s, u"  CCPD"_s},
                   {u"Catheter"_s, u"  Silatic "_s},
                   {u"Weight"_s, u"60 kg"_s},
                   {u"Diet"_s, u"Renal diet"_s},
                   {u"BP"_s, u"140/90"_s},
                   {u"FluidRestriction"_s, u"800 mL"_s},
                   {u"DialysisShiftDate"_s, u""_s},
                   {u"Remarks"_s, u"Cloudy effluent"_s},
                   {u"Status"_s, u""_s},
                   {u"UserID"_s, u"1002"_s}});
    return values;
}

// Works on its own copy, so the set passed in stays as it was. A name already present gets the new
// value and an unknown one is added; the refusal test uses both, to spoil AcutePDStartDate and to
// add Height as a thirtieth name.
Values with(Values values, const QString &name, const ado::Variant &value)
{
    values.insert(name, value);
    return values;
}

// QHash yields its entries in no fixed order, so the values are attached in arbitrary order. That
// works because each goes with its name; a call by place cannot be built from a Values set.
ado::ProcedureCall call(const Values &values)
{
    // From here on the name means the local object, which hides the function.
    ado::ProcedureCall call(registerPatientName);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        call.set(it.key(), it.value());
    return call;
}

// Registers on a connection of its own, as another workstation would; the error's text when
// it is refused.
struct Outcome
{
    // Stays empty when the registration is refused.
    QString vekuNum;
    // Empty means accepted; the race tests tell winners from losers by this field.
    QString refusal;
};

// Turns a refusal into a value, because an exception that leaves a thread's function ends the
// whole test program through std::terminate. Errors of other types than base::Error still get out.
Outcome registerOn(ado::Connection &connection, const Values &values)
{
    try {
        // Takes the number from the first column, where registerPatient() asks for it by the name
        // VEKUNum.
        return {connection.ExecuteProcedure(call(values)).Fields(0).Value().toText(), {}};
    } catch (const base::Error &error) {
        return {{}, error.description()};
    }
}

// Gives the tests two patients who are not yet registered. Patient 1000001 has two out-patient
// admissions, so a test can register under 500001B and log a visit under 500009B on the same day;
// patient 1000002 has the single admission 300002.
class RegistrationTest : public HospitalDbTest
{
protected:
    void SetUp() override
    {
        // Comes first because the lines below already use db().
        HospitalDbTest::SetUp();
        db().addPatient({.hospNum = u"1000001"_s, .lastName = u"Dela Cruz"_s, .firstName = u"Maria"_s});
        db().addPatient({.hospNum = u"1000002"_s, .lastName = u"Reyes"_s, .firstName = u"Jose"_s});
        db().addOutPatient({.idNum = u"500001B"_s, .hospNum = u"1000001"_s});
        db().addOutPatient({.idNum = u"500009B"_s, .hospNum = u"1000001"_s});
        db().addAdmission({.idNum = u"300002"_s, .hospNum = u"1000002"_s});
    }

    // Lets base::Error through, so a refusal that a test does not expect makes it fail. The result
    // is the newly given number or, for a known patient, the number that was sent.
    QString registerPatient(const Values &values)
    {
        return connection().ExecuteProcedure(call(values)).Fields(u"VEKUNum"_s).Value().toText();
    }
    // Each writer on its own connection, all started together; waits until all are done.
    QList<Outcome> registerAtOnce(const QList<Values> &writers)
    {
        // Read once before the threads start, so that they share a plain string and need not call
        // into the fixture.
        const QString connectionString = db().connectionString();
        // Sized before any thread runs: each thread then writes its own element, and the list
        // never grows while others write to it.
        QList<Outcome> outcomes(writers.size());
        // Holds the writers back until all connections are open. Without it the first thread could
        // finish registering while the last is still connecting, and the race would not take
        // place.
        std::latch ready(writers.size());
        std::vector<std::thread> threads;
        for (qsizetype i = 0; i < writers.size(); ++i) {
            // The index is captured by value because the loop goes on changing it. The rest is
            // captured by reference, which holds because the threads are joined before these
            // locals go away.
            threads.emplace_back([&, i] {
                ado::Connection own;
                own.Open(connectionString);
                ready.arrive_and_wait();
                outcomes[i] = registerOn(own, writers.at(i));
            });
        }
        // The outcomes may be read only after the joins, and a std::thread destroyed while still
        // joinable would end the program.
        for (std::thread &thread : threads)
            thread.join();
        return outcomes;
    }
    ado::Recordset patientData(const QString &hospNum)
    {
        return connection().ExecuteProcedure(u"CLINICAL_AREA..sp_VEKU_SearchPatientData"_s, {hospNum});
    }
    // The database's clock as text that starts with yyyy-MM-dd. Tests derive today and yesterday
    // from it, so they agree with the procedure even where the test machine's clock differs.
    QString serverNow() { return connection().ExecuteFunction(u"CLINICAL_AREA..fn_ServerNow"_s).toText(); }
    // What the visit window asks before saving.
    int visitsToday(const QString &idNum)
    {
        // One reading supplies both ends of the range. At 2025-01-05 14:30:00 it runs from
        // 2025-01-05 00:00:00 to 2025-01-05 14:30:00, and since BETWEEN includes its ends, an
        // entry written in this very second counts.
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
    // With no VEKU patient stored yet, numbering starts at 000001, padded to six digits.
    EXPECT_EQ(registerPatient(registration(u"1000001"_s, u"500001B"_s, u""_s)), u"000001"_s);
    EXPECT_EQ(registerPatient(registration(u"1000002"_s, u"300002"_s, u""_s)), u"000002"_s);
    EXPECT_EQ(db().count(u"CLINICAL_AREA.tbVEKUPatient"_s), 2);

    ado::Recordset rs = patientData(u"1000001"_s);
    EXPECT_EQ(rs.Fields(u"VEKUNum"_s).Value().toText(), u"000001"_s);
    EXPECT_EQ(rs.Fields(u"diagnosis"_s).Value().toText(), u"End-stage renal disease"_s);
    EXPECT_EQ(rs.Fields(u"nextKin"_s).Value().toText(), u"Juan (husband)"_s);
    EXPECT_EQ(rs.Fields(u"acutepdstartdate"_s).Value().toText(), u"2024-03-01"_s);
    EXPECT_EQ(rs.Fields(u"dialysisshiftdate"_s).Value().toText(), u"2024-05-01"_s);
    // Sent as an empty text; it must be stored as no date at all.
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
    // Puts 000001 into the table without the procedure, so the next number to be given has to be
    // checked against the numbers already in use.
    db().addVekuPatient(u"000001"_s, u"1000003"_s, u""_s);
    EXPECT_EQ(registerPatient(registration(u"1000001"_s, u"500001B"_s, u""_s)), u"000002"_s);
}

TEST_P(RegistrationTest, RegisteringAKnownPatientByItsNumberUpdatesTheRecord)
{
    const QString number = registerPatient(registration(u"1000001"_s, u"500001B"_s, u""_s));
    // Sending the number back is what makes this an update. The other admission and diagnosis show
    // that both fields are replaced while the count of patients stays at one.
    EXPECT_EQ(registerPatient(registration(u"1000001"_s, u"500009B"_s, number, u"Diabetic nephropathy"_s)),
              number);
    EXPECT_EQ(db().count(u"CLINICAL_AREA.tbVEKUPatient"_s), 1);
    EXPECT_EQ(patientData(u"1000001"_s).Fields(u"diagnosis"_s).Value().toText(), u"Diabetic nephropathy"_s);
    EXPECT_EQ(patientData(u"1000001"_s).Fields(u"IdNum"_s).Value().toText(), u"500009B"_s);
}

// Covers a window that was opened before somebody else registered the patient: it still sends an
// empty VEKUNum. The procedure must refuse this instead of treating it as an update, and must name
// the number already given.
TEST_P(RegistrationTest, RegisteringAsNewAPatientWhoWasJustRegisteredOverwritesNothing)
{
    const QString number = registerPatient(registration(u"1000001"_s, u"500001B"_s, u""_s));
    try {
        // Differs from the first call in admission and diagnosis, so a partial overwrite would
        // show in the checks below.
        registerPatient(registration(u"1000001"_s, u"500009B"_s, u""_s, u"Diabetic nephropathy"_s));
        // FAIL() returns from the test, so the checks after the catch run only when the call was
        // refused.
        FAIL() << "registered twice";
    } catch (const base::Error &error) {
        EXPECT_EQ(error.description(),
                  u"This patient was just registered with the VEKU unit as VEKU No. "_s + number +
                      u". Nothing was saved: open the registration again to change it."_s);
    }
    EXPECT_EQ(patientData(u"1000001"_s).Fields(u"diagnosis"_s).Value().toText(),
              u"End-stage renal disease"_s);
    EXPECT_EQ(patientData(u"1000001"_s).Fields(u"IdNum"_s).Value().toText(), u"500001B"_s);
    // The one entry is from the first registration; the refused call must not have left a second.
    EXPECT_EQ(db().count(u"CLINICAL_AREA.tbVEKULogBook"_s), 1);
}

TEST_P(RegistrationTest, OnePatientRegisteredFromEightWorkstationsAtOnceIsRegisteredOnce)
{
    QList<Values> writers;
    // A diagnosis of its own for each writer lets the stored record be traced to the writer that
    // reported success.
    for (int i = 0; i < 8; ++i)
        writers << registration(u"1000001"_s, u"500001B"_s, u""_s, u"Diagnosis of workstation %1"_s.arg(i));
    const QList<Outcome> outcomes = registerAtOnce(writers);

    qsizetype winner = -1;
    for (qsizetype i = 0; i < outcomes.size(); ++i) {
        if (outcomes.at(i).refusal.isEmpty()) {
            // Once a winner is set, a second accepted outcome fails here and both indexes are
            // printed.
            EXPECT_EQ(winner, -1) << "workstations " << winner << " and " << i << " both registered";
            winner = i;
        } else {
            EXPECT_TRUE(outcomes.at(i).refusal.startsWith(u"This patient was just registered"_s))
                << outcomes.at(i).refusal.toStdString();
        }
    }
    // Has to stop the test, because winner is used as an index below and -1 would be out of range.
    ASSERT_NE(winner, -1);
    EXPECT_EQ(db().count(u"CLINICAL_AREA.tbVEKUPatient"_s), 1);
    EXPECT_EQ(db().count(u"CLINICAL_AREA.tbVEKULogBook"_s), 1);
    EXPECT_EQ(patientData(u"1000001"_s).Fields(u"diagnosis"_s).Value().toText(),
              u"Diagnosis of workstation %1"_s.arg(winner));
    EXPECT_EQ(patientData(u"1000001"_s).Fields(u"VEKUNum"_s).Value().toText(), outcomes.at(winner).vekuNum);
}

// Saving the same admission again on the same day must rewrite the day's log entry, not add
// another: the count stays at one and the entry shows the corrected diagnosis.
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
    // An entry of an earlier day under the same admission: it must neither count as today's visit
    // nor block one, but it must appear in the list.
    db().addVisit(u"500009B"_s, u"1000001"_s, number, u"2024-12-01 09:00:00"_s);
    EXPECT_EQ(visitsToday(u"500009B"_s), 0);
    registerPatient(visit(u"1000001"_s, u"500009B"_s, number));
    EXPECT_EQ(visitsToday(u"500009B"_s), 1);

    ado::Recordset visits = connection().ExecuteProcedure(
        ado::ProcedureCall(u"CLINICAL_AREA..sp_VEKU_GetVisits"_s).set(u"HospNum"_s, u"1000001"_s));
    EXPECT_EQ(visits.fieldNames(), (QStringList{u"Visit Date"_s, u"Diagnosis"_s, u"BP"_s, u"Remarks"_s}));
    // The three are today's registration under 500001B, today's visit under 500009B and the entry
    // from December 2024.
    ASSERT_EQ(visits.RecordCount(), 3);
    // The list shows dates as MM/dd/yyyy while the server clock gives them in ISO order, so today
    // is converted before it is compared.
    const QString today = QDate::fromString(serverNow().left(10), Qt::ISODate).toString(u"MM/dd/yyyy"_s);
    EXPECT_EQ(visits.Fields(u"Visit Date"_s).Value().toText(), today);
    // Registration and visit may fall in the same second, so this also checks that the later entry
    // comes first when times are equal: 140/90 is the visit's value, 130/80 the registration's.
    EXPECT_EQ(visits.Fields(u"BP"_s).Value().toText(), u"140/90"_s);
    EXPECT_EQ(visits.Fields(u"Remarks"_s).Value().toText(), u"Cloudy effluent"_s);
    // Two steps lead past both of today's entries to the oldest one.
    visits.MoveNext();
    visits.MoveNext();
    EXPECT_EQ(visits.Fields(u"Visit Date"_s).Value().toText(), u"12/01/2024"_s);

    // The visit's own record: both catheter spellings count as one, no purpose is sent.
    ado::Recordset logged = connection().Execute(
        u"SELECT EntryType, Catheter, ChronicPDType, Purpose, UserID FROM CLINICAL_AREA..tbVEKULogBook "
        u"WHERE IdNum = ? AND EntryType = ? ORDER BY LogID"_s,
        {u"500009B"_s, u"V"_s});
    // The entry added by hand has type V as well and the lower LogID, so the visit saved through
    // the procedure is the second row.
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
    // Accepted although the patient was registered today, because the registration was logged
    // under 500001B and this visit belongs to 500009B.
    registerPatient(visit(u"1000001"_s, u"500009B"_s, first));
    try {
        registerPatient(visit(u"1000001"_s, u"500009B"_s, first));
        FAIL() << "second visit accepted";
    } catch (const base::Error &error) {
        EXPECT_EQ(error.description(), u"Patient's visit for this day is already registered."_s);
    }
    // Admission 300002 already has today's entry from its registration, so a visit under it is
    // refused too.
    EXPECT_THROW(registerPatient(visit(u"1000002"_s, u"300002"_s, second)), base::Error);
    // Two registrations and one accepted visit; the two refused visits add nothing.
    EXPECT_EQ(db().count(u"CLINICAL_AREA.tbVEKULogBook"_s), 3);
}

// Forces the overlap instead of hoping for it: the first visit is held in an open transaction, the
// second starts on another thread, and the commit comes once the second is seen waiting. The
// second must then find the committed visit and be refused.
TEST_P(RegistrationTest, TwoWorkstationsLoggingOneAdmissionsDayAtOnceGetOneEntry)
{
    const QString number = registerPatient(registration(u"1000001"_s, u"500001B"_s, u""_s));
    const QString connectionString = db().connectionString();
    const bool sqlite = GetParam() == ado::ConnectionString::Engine::Sqlite;

    // The first workstation's visit is written but not yet committed when the second saves.
    connection().BeginTrans();
    registerPatient(visit(u"1000001"_s, u"500009B"_s, number));
    // Stays 0 until the thread has asked PostgreSQL for its backend's process id; blocked() takes
    // 0 as not yet known.
    std::atomic<int> secondPid = 0;
    std::atomic<bool> secondBusy = false;
    // Lets the waiting loop end early when the second save finishes without ever having been
    // blocked.
    std::atomic<bool> secondDone = false;
    Outcome second;
    std::thread secondWorkstation([&] {
        ado::Connection other;
        other.Open(connectionString);
        if (sqlite) {
            // Its busy handler is entered once it waits for the first one's write lock.
            sqlite3 *handle = other.sqliteHandle();
            // The handler is a plain C callback, so the lambda captures nothing and gets the flag
            // through the pointer argument. It sleeps a millisecond per attempt and returns 0
            // after 30000 attempts, at which point SQLite gives up with a busy error.
            sqlite3_busy_handler(
                handle,
                [](void *busy, int attempts) {
                    static_cast<std::atomic<bool> *>(busy)->store(true);
                    sqlite3_sleep(1);
                    return attempts < 30000 ? 1 : 0;
                },
                &secondBusy);
        } else {
            secondPid =
                static_cast<int>(other.Execute(u"SELECT pg_backend_pid()"_s).Fields(0).Value().toInt());
        }
        second = registerOn(other, visit(u"1000001"_s, u"500009B"_s, number));
        secondDone = true;
    });

    // Until the second workstation really waits for the first.
    const auto monitor = db().connectAgain();
    // On SQLite the flag stays set once the busy handler has run. On PostgreSQL the answer is
    // live: it is true only while the server reports that backend as waiting for a lock.
    const auto blocked = [&] {
        if (sqlite)
            return secondBusy.load();
        return secondPid != 0 &&
               !monitor
                    ->Execute(u"SELECT 1 FROM pg_stat_activity WHERE pid = ? AND wait_event_type = 'Lock'"_s,
                              {secondPid.load()})
                    .rows()
                    .isEmpty();
    };
    const QDeadlineTimer deadline(30000);
    // Ends when the second save is waiting, when it has finished without waiting, or after 30
    // seconds, so a missing lock fails the test instead of hanging it.
    while (!blocked() && !secondDone && !deadline.hasExpired())
        std::this_thread::yield();
    // Sampled before the commit, which releases the lock and so ends the wait that PostgreSQL
    // reports.
    const bool wasBlocked = blocked();
    connection().CommitTrans();
    // second is written by the thread without a lock, so it may be read only after this join.
    secondWorkstation.join();

    // Without this check the test would also pass if the two saves had merely run one after the
    // other.
    EXPECT_TRUE(wasBlocked) << "the second workstation never waited for the first";
    EXPECT_EQ(second.refusal, u"Patient's visit for this day is already registered."_s);
    EXPECT_EQ(visitsToday(u"500009B"_s), 1);
}

TEST_P(RegistrationTest, VisitJustBeforeMidnightDoesNotCountForTheNextDay)
{
    const QString number = registerPatient(registration(u"1000001"_s, u"500001B"_s, u""_s));
    // One second before the range of visitsToday() begins, the closest an entry of the day before
    // can come.
    const QString yesterday =
        QDate::fromString(serverNow().left(10), Qt::ISODate).addDays(-1).toString(Qt::ISODate) +
        u" 23:59:59"_s;
    db().addVisit(u"500009B"_s, u"1000001"_s, number, yesterday);
    EXPECT_EQ(visitsToday(u"500009B"_s), 0);
    EXPECT_NO_THROW(registerPatient(visit(u"1000001"_s, u"500009B"_s, number)));
}

// One call that must be refused. It is given either by place in values or by name in named; an
// empty values list selects named.
struct RefusedCase
{
    const char *name;
    QList<ado::Variant> values; // as they come on the wire, when given by place
    Values named;
};

// Adds nothing of its own; SetUp and the helpers apply as they are.
class RegistrationRefusedTest : public RegistrationTest
{
};

TEST_P(RegistrationRefusedTest, WritesNothing)
{
    db().addPatient({.hospNum = u"1000003"_s, .lastName = u"Santos"_s});
    db().addOutPatient({.idNum = u"500003B"_s, .hospNum = u"1000003"_s});
    // Supplies the number 000007 for the case of another patient's number, and is the one row that
    // the counts below expect. It does not push numbering forward: the last check of the test
    // still gets 000001.
    db().addVekuPatient(u"000007"_s, u"1000003"_s, u"500003B"_s);
    // Most cases change one thing in an otherwise valid set; admission 300002, for instance,
    // exists but belongs to patient 1000002. The two lists given by place sit just outside the
    // accepted sizes: 26 is one less than a visit's 27 values and 30 one more than a
    // registration's 29.
    const QList<RefusedCase> cases{
        {"no hospital number", {}, registration(u""_s, u"500001B"_s, u""_s)},
        {"no admission number", {}, registration(u"1000001"_s, u" "_s, u""_s)},
        {"unknown patient", {}, registration(u"404"_s, u"500001B"_s, u""_s)},
        {"admission of another patient", {}, registration(u"1000001"_s, u"300002"_s, u""_s)},
        {"unknown VEKU number", {}, registration(u"1000001"_s, u"500001B"_s, u"999999"_s)},
        {"VEKU number of another patient", {}, registration(u"1000001"_s, u"500001B"_s, u"000007"_s)},
        {"visit before registration", {}, visit(u"1000001"_s, u"500001B"_s, u""_s)},
        {"a date that is none",
         {},
         with(registration(u"1000001"_s, u"500001B"_s, u""_s), u"AcutePDStartDate"_s, u"31/31/2024"_s)},
        {"a name the procedure lacks",
         {},
         with(registration(u"1000001"_s, u"500001B"_s, u""_s), u"Height"_s, u"160 cm"_s)},
        {"too few values", QList<ado::Variant>(26, ado::Variant(u""_s)), {}},
        {"too many values", QList<ado::Variant>(30, ado::Variant(u""_s)), {}},
    };
    for (const RefusedCase &c : cases) {
        EXPECT_THROW(c.values.isEmpty() ? connection().ExecuteProcedure(call(c.named))
                                        : connection().ExecuteProcedure(registerPatientName, c.values),
                     base::Error)
            << c.name;
        // Checked after each case, so a call that threw but still left a row behind is reported
        // under its own name.
        EXPECT_EQ(db().count(u"CLINICAL_AREA.tbVEKUPatient"_s), 1) << c.name;
        EXPECT_EQ(db().count(u"CLINICAL_AREA.tbVEKULogBook"_s), 0) << c.name;
    }
    // A refused registration gives its number back.
    EXPECT_EQ(registerPatient(registration(u"1000001"_s, u"500001B"_s, u""_s)), u"000001"_s);
}

TEST_P(RegistrationTest, NoOptionChosenStoresNull)
{
    Values values = registration(u"1000001"_s, u"500001B"_s, u""_s);
    // The caption is cleared along with the type because a caption alone can supply the type, as
    // the "  CCPD" of a visit does.
    for (const QString &name : {u"ChronicPDType"_s, u"ChronicPDCaption"_s, u"Catheter"_s, u"Purpose"_s})
        values.insert(name, u""_s);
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
    // Here empty means unchanged, unlike in the test above, where nothing was stored before and
    // empty gives null.
    for (const QString &name : {u"ChronicPDType"_s, u"ChronicPDCaption"_s, u"Catheter"_s})
        again.insert(name, u""_s);
    registerPatient(again);
    ado::Recordset rs = patientData(u"1000001"_s);
    EXPECT_EQ(rs.Fields(u"ChronicPDType"_s).Value().toText(), u"CIPD-C"_s);
    EXPECT_EQ(rs.Fields(u"Catheter"_s).Value().toText(), u"Tenckhoff"_s);
    // The new diagnosis shows that the re-save was carried out, so the two kept values are not
    // just the result of a call without effect.
    EXPECT_EQ(rs.Fields(u"diagnosis"_s).Value().toText(), u"Diabetic nephropathy"_s);
}

TEST_P(RegistrationTest, EightWorkstationsRegisteringAtOnceNeverShareANumber)
{
    QList<Values> writers;
    for (int i = 0; i < 8; ++i) {
        // Gives patients 200000 to 200007 with admissions 400000 to 400007, so the writers have
        // nothing in common but the numbering.
        const QString hospNum = u"20000%1"_s.arg(i);
        const QString idNum = u"40000%1"_s.arg(i);
        db().addPatient({.hospNum = hospNum, .lastName = u"Writer"_s});
        db().addAdmission({.idNum = idNum, .hospNum = hospNum});
        writers << registration(hospNum, idNum, u""_s);
    }
    const QList<Outcome> outcomes = registerAtOnce(writers);

    // A set drops duplicates, so a size of 8 means that all eight numbers differ.
    QSet<QString> numbers;
    for (const Outcome &outcome : outcomes) {
        EXPECT_EQ(outcome.refusal, QString());
        numbers.insert(outcome.vekuNum);
    }
    EXPECT_EQ(numbers.size(), 8);
    EXPECT_EQ(db().count(u"CLINICAL_AREA.tbVEKUPatient"_s), 8);
    // Getting 000009 next shows that the eight writers used up 000001 to 000008 without leaving a
    // gap.
    EXPECT_EQ(registerPatient(registration(u"1000001"_s, u"500001B"_s, u""_s)), u"000009"_s);
}

TEST_P(RegistrationTest, ServerClockGivesTheStoredFormat)
{
    // Parsing is strict about the pattern, so a fraction of a second or a time zone suffix would
    // make the result invalid.
    const QDateTime now = QDateTime::fromString(serverNow(), u"yyyy-MM-dd HH:mm:ss"_s);
    ASSERT_TRUE(now.isValid()) << serverNow().toStdString();
    // Compares with the local time of the test machine, in either direction; two minutes leave
    // room for a slow run and small clock differences.
    EXPECT_LT(qAbs(now.secsTo(QDateTime::currentDateTime())), 120);
}

VEKU_ON_BOTH_ENGINES(RegistrationTest);
// The derived suite has to be instantiated separately; the line above covers RegistrationTest
// alone.
VEKU_ON_BOTH_ENGINES(RegistrationRefusedTest);

} // namespace
