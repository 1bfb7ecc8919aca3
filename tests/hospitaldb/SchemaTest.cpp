/*
 * Checks how the hospital databases are created, upgraded and diagnosed, on the engine given as
 * the test parameter. Tests that need only a current schema use the fixture's db(); those that
 * start from an empty, older or damaged state build their own TempDatabase. An older state is made
 * by running the upgrader with a shortened list of steps, after which the program's full list is
 * applied to the same place. The state lives in the place and not in a connection, so one
 * connection can prepare it and another can check it.
 */
#include "HospitalDbTest.h"

#include "hospitaldb/Ddl.h"
#include "hospitaldb/HospitalDatabases.h"
#include "hospitaldb/SchemaUpgrader.h"

#include "platform/base/Error.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <functional>
#include <latch>
#include <string>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

class SchemaTest : public HospitalDbTest
{
};

// The program's schema with one database left at an earlier version.
QList<hospitaldb::SchemaModule> modulesUpTo(const QString &database, int version)
{
    // Works on a local list, which is cut and returned. Step n leads to version n, so keeping the
    // first n steps stops the database there: modulesUpTo(CLINICAL_AREA, 1) keeps one step of that
    // database and all steps of the others.
    QList<hospitaldb::SchemaModule> modules = hospitaldb::schemaModules();
    // A name that matches no module changes nothing and raises no error; the result is then the
    // full current schema. A version above the number of steps also keeps them all, because mid()
    // stops at the end of the list.
    for (hospitaldb::SchemaModule &module : modules)
        if (module.database == database)
            module.steps = module.steps.mid(0, version);
    return modules;
}

// Every table the program and the outside components read.
const QStringList tables{
    u"PATIENT_DATA.tbHospitalInfo"_s, u"PATIENT_DATA.tbMaster"_s,       u"PATIENT_DATA.tbPatient"_s,
    u"PATIENT_DATA.tbOutPatient"_s,   u"CLINICAL_AREA.tbVEKUPatient"_s, u"CLINICAL_AREA.tbVEKULogBook"_s,
    u"CLINICAL_AREA.tbVEKUCounter"_s, u"BILLING.tbItemMaster"_s,        u"BILLING.tbLocation"_s,
    u"BILLING.tbItemLocation"_s,      u"BILLING.tbStockCard"_s,         u"CLINICAL_AREA.tbVEKUCharges"_s};

TEST_P(SchemaTest, CreatesEveryDatabaseAtItsVersion)
{
    // The version table holds one row for each applied step, so its row count must equal the
    // version: a database at version 3 has three rows.
    for (const QString &database : ado::Connection::hospitalDatabases()) {
        const int current = hospitaldb::currentVersion(database);
        EXPECT_GE(current, 1) << database.toStdString();
        EXPECT_EQ(hospitaldb::schemaVersion(connection(), database), current) << database.toStdString();
        EXPECT_EQ(db().count(database + u".tbSchemaVersion"_s), current) << database.toStdString();
    }
    // Counting serves only to touch the table; the number does not matter, but a table that does
    // not exist makes the query throw.
    for (const QString &table : tables)
        EXPECT_NO_THROW(db().count(table)) << table.toStdString();
}

TEST_P(SchemaTest, RunningAgainChangesNothing)
{
    // This row is the witness that running again keeps existing data.
    db().addPatient({.hospNum = u"1"_s, .lastName = u"Reyes"_s});
    hospitaldb::createOrUpgrade(connection());
    // Once more over a new connection, so that the outcome cannot depend on something the first
    // connection remembers.
    hospitaldb::createOrUpgrade(*db().connectAgain());
    for (const QString &database : ado::Connection::hospitalDatabases()) {
        EXPECT_EQ(hospitaldb::schemaVersion(connection(), database), hospitaldb::currentVersion(database));
        // A step applied twice would show here as a surplus row even where the version number
        // stays the same.
        EXPECT_EQ(db().count(database + u".tbSchemaVersion"_s), hospitaldb::currentVersion(database));
    }
    EXPECT_EQ(db().count(u"PATIENT_DATA.tbMaster"_s), 1);
    // The counter row is put in when the schema is created; a second one would mean that step had
    // run again.
    EXPECT_EQ(db().count(u"CLINICAL_AREA.tbVEKUCounter"_s), 1);
}

TEST_P(SchemaTest, EmptyPlaceHasVersionZero)
{
    // A place of its own, because the fixture's databases already have their tables.
    testsupport::TempDatabase place(GetParam());
    const auto connection = place.connect();
    // Without any tables the answer has to be 0 and not an error.
    for (const QString &database : ado::Connection::hospitalDatabases())
        EXPECT_EQ(hospitaldb::schemaVersion(*connection, database), 0);
}

TEST_P(SchemaTest, LastNameKeyFollowsTheLastName)
{
    db().addPatient({.hospNum = u"1"_s, .lastName = u"dela Cruz"_s});
    // Changes the name by plain SQL that does not mention the key. The key can then only become
    // "REYES" if the database derives it from LastName itself.
    connection().Execute(u"UPDATE PATIENT_DATA.tbMaster SET LastName = ? WHERE HospNum = ?"_s,
                         {u"Reyes"_s, u"1"_s});
    EXPECT_EQ(
        connection().Execute(u"SELECT LastNameKey FROM PATIENT_DATA..tbMaster"_s).Fields(0).Value().toText(),
        u"REYES"_s);
}

TEST_P(SchemaTest, RegistrationsNeedAPatientOfTheMaster)
{
    EXPECT_THROW(db().addOutPatient({.idNum = u"1B"_s, .hospNum = u"missing"_s}), base::Error);
    // With the patient now present, the second registration can fail only for its patient type
    // "X", and no longer for a missing master row.
    db().addPatient({.hospNum = u"1"_s, .lastName = u"Reyes"_s});
    EXPECT_THROW(db().addOutPatient({.idNum = u"1B"_s, .hospNum = u"1"_s, .patientType = u"X"_s}),
                 base::Error);
}

TEST_P(SchemaTest, UpgradesAUnitDatabaseOfTheFirstVersionWithItsRowsKept)
{
    testsupport::TempDatabase place(GetParam());
    const auto connection = place.connect();
    // Leaves CLINICAL_AREA at version 1 while the other databases are brought to their current
    // versions.
    hospitaldb::SchemaUpgrader::upgrade(*connection, modulesUpTo(u"CLINICAL_AREA"_s, 1),
                                        hospitaldb::SchemaCheck::Intent::Create);
    // 42 is the mark to look for after the upgrade: a counter table made anew would not hold it.
    connection->Execute(u"UPDATE CLINICAL_AREA.tbVEKUCounter SET NextValue = ? WHERE CounterName = ?"_s,
                        {42, u"VEKUNum"_s});
    // Stops the test if the start is not the first version, since the upgrade below would then
    // prove nothing. The charges table must not be there yet, as a later step brings it.
    ASSERT_EQ(hospitaldb::schemaVersion(*connection, u"CLINICAL_AREA"_s), 1);
    EXPECT_THROW(connection->Execute(u"SELECT COUNT(*) FROM CLINICAL_AREA.tbVEKUCharges"_s), base::Error);

    hospitaldb::createOrUpgrade(*connection);
    EXPECT_EQ(hospitaldb::schemaVersion(*connection, u"CLINICAL_AREA"_s),
              hospitaldb::currentVersion(u"CLINICAL_AREA"_s));
    EXPECT_EQ(
        connection->Execute(u"SELECT NextValue FROM CLINICAL_AREA.tbVEKUCounter"_s).Fields(0).Value().toInt(),
        42);
    // The table now exists and is empty: the upgrade adds it without inventing charges.
    EXPECT_EQ(
        connection->Execute(u"SELECT COUNT(*) FROM CLINICAL_AREA.tbVEKUCharges"_s).Fields(0).Value().toInt(),
        0);
}

TEST_P(SchemaTest, ChargesKeepEveryColumnTheChargeSaveWrites)
{
    // No net amount is passed in, yet it is expected when read back: 4160 less the discount of
    // 832.5 is 3327.5.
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
    // An assertion and not an expectation, because the fields below are read from the current row
    // and need one to be there.
    ASSERT_EQ(rs.RecordCount(), 1);
    QStringList values;
    // 12 is the number of columns in the SELECT; the query, this bound and the expected list have
    // to change together.
    for (int i = 0; i < 12; ++i)
        values << rs.Fields(i).Value().toText();
    EXPECT_EQ(values,
              (QStringList{u"C17D"_s, u"500101B"_s, u"1000001"_s, u"CS"_s, u"S0001"_s, u"PD solution"_s,
                           u"8"_s, u"4160"_s, u"832.5"_s, u"3327.5"_s, u"1002"_s, u"2025-01-06 09:05:00"_s}));
}

// One state of the databases and what must follow from it. The two flags tell whether create() and
// createOrUpgrade() have to succeed on that state or throw base::Error.
struct CheckCase
{
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores and
    // must be unique in the table.
    const char *name;
    // Leaves the place in the state of the case; the databases are current before.
    std::function<void(testsupport::TempDatabase &)> prepare;
    QStringList words; // in the check's message; none: no problem
    bool createWorks;
    bool upgradeWorks;
};

// GoogleTest finds this by argument type and prints the case by its name; otherwise it would dump
// the bytes of the struct.
void PrintTo(const CheckCase &c, std::ostream *out)
{
    *out << c.name;
}

// Takes a pair of engine and case as its parameter, so it cannot derive from HospitalDbTest and
// has to register the procedures itself before a test calls one by name.
class SchemaCheckTest : public testing::TestWithParam<std::tuple<ado::ConnectionString::Engine, CheckCase>>
{
protected:
    void SetUp() override { hospitaldb::registerProcedures(); }
};

void upgradeTo(testsupport::TempDatabase &place, const QString &database, int version)
{
    hospitaldb::SchemaUpgrader::upgrade(*place.connect(), modulesUpTo(database, version),
                                        hospitaldb::SchemaCheck::Intent::Create);
}

// The known versions are computed, so that a new schema step does not break the expected messages.
// They must stay above checkCases, which copies them: objects of one file are initialised in the
// order of their definition.
const QString knownStation = QString::number(hospitaldb::currentVersion(u"STATION"_s));
const QString knownPatientData = QString::number(hospitaldb::currentVersion(u"PATIENT_DATA"_s));

// A place starts out empty, so a case that needs tables creates them in its prepare function;
// NotCreated does nothing. An older place may be upgraded but not created over, while a newer or a
// damaged one is refused by both calls.
const CheckCase checkCases[] = {
    {"Current",
     [](testsupport::TempDatabase &place) { hospitaldb::createOrUpgrade(*place.connect()); },
     {},
     true,
     true},
    {"NotCreated", [](testsupport::TempDatabase &) {}, {u"do not exist"_s, u"vekudb create"_s}, true, true},
    {"Newer",
     [](testsupport::TempDatabase &place) {
         // Records a version on top of a current STATION. The case holds only while the program's
         // own version of STATION is below 9.
         hospitaldb::createOrUpgrade(*place.connect());
         place.connect()->Execute(
             u"INSERT INTO STATION.tbSchemaVersion (Version, AppliedAt) VALUES (9, '')"_s);
     },
     {u"STATION"_s, u"version 9"_s, u"version "_s + knownStation},
     false,
     false},
    {"Older",
     [](testsupport::TempDatabase &place) { upgradeTo(place, u"PATIENT_DATA"_s, 1); },
     {u"PATIENT_DATA"_s, u"version 1"_s, u"version "_s + knownPatientData, u"vekudb upgrade"_s},
     false,
     true},
    {"SomeMissing",
     [](testsupport::TempDatabase &place) {
         // Creates everything and then takes BILLING away alone, so that the rest still looks
         // complete.
         hospitaldb::createOrUpgrade(*place.connect());
         // With SQLite each database is a file, and one cut to zero bytes opens as an empty
         // database. With PostgreSQL it is a schema, and CASCADE drops its tables along with it.
         if (place.engine() == ado::ConnectionString::Engine::Sqlite)
             QFile::resize(QDir(place.settings().dataFolder).filePath(u"BILLING.sqlite"_s), 0);
         else
             place.connect()->Execute(u"DROP SCHEMA billing CASCADE"_s);
     },
     {u"damaged"_s, u"BILLING"_s},
     false,
     false},
};

TEST_P(SchemaCheckTest, TellsWhyTheDatabasesCannotBeUsed)
{
    const CheckCase &c = std::get<1>(GetParam());
    testsupport::TempDatabase place(std::get<0>(GetParam()));
    c.prepare(place);
    const auto connection = place.connect();
    // The function returns the problem as text; an empty text means that the databases can be
    // used.
    const QString problem = connection->ExecuteFunction(u"CLINICAL_AREA..fn_SchemaCheck"_s).toText();
    for (const QString &word : c.words)
        EXPECT_TRUE(problem.contains(word)) << problem.toStdString() << " lacks " << word.toStdString();
    // Checks both directions: a case with words needs a message, and a case without words must get
    // none.
    EXPECT_EQ(problem.isEmpty(), c.words.isEmpty()) << problem.toStdString();

    // Reads the versions afresh at each call. The list taken before the attempts is compared after
    // a refused one, to show that it left no step half applied.
    const auto versions = [&connection] {
        QList<int> found;
        for (const QString &database : ado::Connection::hospitalDatabases())
            found << hospitaldb::schemaVersion(*connection, database);
        return found;
    };
    const QList<int> before = versions();
    // Both calls run on the same place, create() first. For NotCreated the upgrade therefore meets
    // databases that create() has just made, and for Older it relies on the refused create()
    // having changed nothing.
    if (c.createWorks) {
        EXPECT_NO_THROW(hospitaldb::create(*connection));
    } else {
        EXPECT_THROW(hospitaldb::create(*connection), base::Error);
        EXPECT_EQ(versions(), before);
    }
    if (c.upgradeWorks) {
        EXPECT_NO_THROW(hospitaldb::createOrUpgrade(*connection));
        EXPECT_EQ(connection->ExecuteFunction(u"CLINICAL_AREA..fn_SchemaCheck"_s).toText(), QString());
    } else {
        EXPECT_THROW(hospitaldb::createOrUpgrade(*connection), base::Error);
        // The earlier list still fits here because in the table a case that refuses the upgrade
        // refuses create() as well.
        EXPECT_EQ(versions(), before);
    }
}

// Crosses every engine with every case. The generated names must differ, hence the engine in
// front, as in SQLite_Newer and PostgreSQL_Newer.
INSTANTIATE_TEST_SUITE_P(Cases, SchemaCheckTest,
                         testing::Combine(testsupport::allEngines(), testing::ValuesIn(checkCases)),
                         [](const auto &test) {
                             return (std::get<0>(test.param) == ado::ConnectionString::Engine::Sqlite
                                         ? std::string("SQLite_")
                                         : std::string("PostgreSQL_")) +
                                    std::get<1>(test.param).name;
                         });

TEST_P(SchemaTest, EightConnectionsCreatingAtOnceAllSucceed)
{
    testsupport::TempDatabase place(GetParam());
    constexpr int writers = 8;
    // Holds all writers until the eighth has arrived, so that they start creating together and not
    // one after the other as their threads come up.
    std::latch start(writers);
    // Sized before the threads start. Each thread writes only its own element, so no lock is
    // needed; appending from the threads would be a data race.
    std::vector<std::string> failures(writers);
    std::vector<std::thread> threads;
    for (int i = 0; i < writers; ++i) {
        // The index is captured by value because the loop goes on changing it. The rest is
        // captured by reference, which holds since all threads are joined before these locals go
        // away.
        threads.emplace_back([&, i] {
            std::shared_ptr<ado::Connection> connection;
            try {
                connection = place.connect();
            } catch (const std::exception &error) {
                failures[static_cast<size_t>(i)] = error.what();
            }
            // Every writer arrives, also one that could not connect, so that none waits for good.
            start.arrive_and_wait();
            if (!connection)
                return;
            // Even writers call create() and odd ones createOrUpgrade(), four of each, so both
            // calls must cope with databases that another writer is making. An exception is kept
            // as text, since one leaving the thread would end the program.
            try {
                if (i % 2 == 0)
                    hospitaldb::create(*connection);
                else
                    hospitaldb::createOrUpgrade(*connection);
            } catch (const std::exception &error) {
                failures[static_cast<size_t>(i)] = error.what();
            }
        });
    }
    // Joining comes first: only then are the failure texts complete and free to be read here.
    for (std::thread &thread : threads)
        thread.join();
    for (const std::string &failure : failures)
        EXPECT_EQ(failure, std::string());
    const auto connection = place.connect();
    for (const QString &database : ado::Connection::hospitalDatabases()) {
        EXPECT_EQ(hospitaldb::schemaVersion(*connection, database), hospitaldb::currentVersion(database));
        // As many rows as the version means that no two writers recorded the same step.
        EXPECT_EQ(connection->Execute(u"SELECT COUNT(*) FROM "_s + database + u".tbSchemaVersion"_s)
                      .Fields(0)
                      .Value()
                      .toInt(),
                  hospitaldb::currentVersion(database));
    }
}

// upper() as SQLite has it built in, for ASCII letters only.
void asciiUpper(sqlite3_context *context, int, sqlite3_value **values)
{
    QByteArray text(reinterpret_cast<const char *>(sqlite3_value_text(values[0])),
                    sqlite3_value_bytes(values[0]));
    // The bytes of a letter such as "ñ" in UTF-8 all lie outside a to z, so they pass unchanged
    // and "Muñoz" becomes "MUñOZ".
    for (char &c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    // SQLITE_TRANSIENT makes SQLite copy the text at once, which is necessary as the array is
    // destroyed on return.
    sqlite3_result_text(context, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

TEST_P(SchemaTest, UpgradeKeysAgainTheNamesAnOlderProgramKeyedByAsciiLettersOnly)
{
    testsupport::TempDatabase place(GetParam());
    {
        // The program before: its SQLite keyed "Muñoz" as "MUñOZ".
        const auto before = place.connect();
        if (GetParam() == ado::ConnectionString::Engine::Sqlite) {
            ASSERT_EQ(sqlite3_create_function_v2(before->sqliteHandle(), "upper", 1,
                                                 SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, asciiUpper,
                                                 nullptr, nullptr, nullptr),
                      SQLITE_OK);
        }
        // Stops PATIENT_DATA at version 2, so that its later steps meet a row already keyed the
        // old way.
        hospitaldb::SchemaUpgrader::upgrade(*before, modulesUpTo(u"PATIENT_DATA"_s, 2),
                                            hospitaldb::SchemaCheck::Intent::Create);
        before->Execute(u"INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName) VALUES ('1', 'Muñoz')"_s);
        before->Execute(u"INSERT INTO PATIENT_DATA.tbOutPatient (IdNum, HospNum, PatientType, AdmDate) "
                        u"VALUES ('1B', '1', 'O', '2025-01-06 08:00:00')"_s);
    }
    // A new connection, which does not carry the replaced upper() of the block above.
    const auto connection = place.connect();
    hospitaldb::createOrUpgrade(*connection);
    // The search passes the name in full capitals. "MUÑOZ" does not match a key left as "MUñOZ",
    // so a hit under both search types shows that the stored key was made again.
    for (const QString &type : {u"1"_s, u"2"_s})
        EXPECT_EQ(connection
                      ->ExecuteProcedure(u"CLINICAL_AREA..sp_VEKU_Patientsearch"_s,
                                         {type, u""_s, u""_s, u"MUÑOZ"_s})
                      .RecordCount(),
                  1)
            << "type " << type.toStdString();
}

// Covers SchemaTest alone; SchemaCheckTest has its own instantiation because its parameter is a
// pair.
VEKU_ON_BOTH_ENGINES(SchemaTest);

} // namespace
