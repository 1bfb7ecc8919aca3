/*
 * Checks the patient generator by running it on a fresh database and comparing its reported
 * counts, its repeatability and its refusal to run with what the tables then hold. The generated
 * rows also serve as bulk data: the search procedure has to find them, and the query plans for
 * current stays have to use the intended indexes.
 */
#include "HospitalDbTest.h"

#include "hospitaldb/PatientGenerator.h"

#include "platform/base/Error.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

class PatientGeneratorTest : public HospitalDbTest
{
protected:
    int search(const QString &type, const QString &hospNum, const QString &idNum, const QString &lastName)
    {
        // The arguments are matched by position, so their order here is part of the call.
        return connection()
            .ExecuteProcedure(u"CLINICAL_AREA..sp_VEKU_Patientsearch"_s, {type, hospNum, idNum, lastName})
            .RecordCount();
    }
};

TEST_P(PatientGeneratorTest, GeneratesTheSamePopulationEveryTime)
{
    const auto counts = hospitaldb::PatientGenerator::generate(connection(), 2000);
    EXPECT_EQ(counts.patients, 2000);
    EXPECT_EQ(db().count(u"PATIENT_DATA.tbMaster"_s), 2000);
    // Emergencies share a table with the out-patients, so the two counts are added before
    // comparing.
    EXPECT_EQ(db().count(u"PATIENT_DATA.tbOutPatient"_s), counts.outPatients + counts.emergencies);
    EXPECT_EQ(db().count(u"PATIENT_DATA.tbPatient"_s), counts.admissions);
    EXPECT_EQ(db().count(u"CLINICAL_AREA.tbVEKUPatient"_s), counts.vekuPatients);

    // A second database of the same engine gets the same call. Three rows stand for the whole: the
    // first, one in between and the last of 2000, whose numbers run from 10000000 to 10001999.
    fixture::HospitalDatabase other(GetParam());
    hospitaldb::PatientGenerator::generate(*other.connection(), 2000);
    const QString sql = u"SELECT HospNum, LastName, FirstName, BirthDate FROM PATIENT_DATA.tbMaster "
                        u"WHERE HospNum IN (?, ?, ?) ORDER BY HospNum"_s;
    const QList<ado::Variant> some{u"10000000"_s, u"10000777"_s, u"10001999"_s};
    EXPECT_EQ(connection().Execute(sql, some).rows(), other.connection()->Execute(sql, some).rows());
    // The query orders by HospNum, so the current row is 10000000, the patient with index 0.
    EXPECT_EQ(connection().Execute(sql, some).Fields(u"LastName"_s).Value().toText(),
              hospitaldb::PatientGenerator::lastName(0));
}

TEST_P(PatientGeneratorTest, GeneratedPatientsAreFoundByEverySearch)
{
    hospitaldb::PatientGenerator::generate(connection(), 1000);
    EXPECT_EQ(search(u"2"_s, u"10000005"_s, u""_s, u""_s), 1);
    EXPECT_EQ(search(u"2"_s, u""_s, u"50000001B"_s, u""_s), 1);
    const int current = static_cast<int>(
        connection()
            .Execute(u"SELECT COUNT(*) FROM PATIENT_DATA.tbPatient WHERE DischargeDate IS NULL"_s)
            .Fields(0)
            .Value()
            .toInt());
    // Without this, a population with no current in-patients would let the next comparison pass as
    // 0 equals 0.
    EXPECT_GT(current, 0);
    EXPECT_EQ(search(u"6"_s, u""_s, u"A"_s, u""_s), current);
    EXPECT_GT(search(u"2"_s, u""_s, u""_s, hospitaldb::PatientGenerator::lastName(42)), 0);
    EXPECT_GT(search(u"4"_s, u""_s, u"A"_s, u""_s), 0);
}

TEST_P(PatientGeneratorTest, RefusesAMasterThatHoldsPatients)
{
    db().addPatient({.hospNum = u"1"_s, .lastName = u"Reyes"_s});
    EXPECT_THROW(hospitaldb::PatientGenerator::generate(connection(), 10), base::Error);
    // The refusal must come before anything is written: the one patient is still alone.
    EXPECT_EQ(db().count(u"PATIENT_DATA.tbMaster"_s), 1);
}

// The patient list's current stays, once the generated tables are analyzed: read from the
// registrations' list index alone, not looked up through the name index row by row.
TEST_P(PatientGeneratorTest, CurrentStaysAreReadFromTheListIndexAlone)
{
    hospitaldb::PatientGenerator::generate(connection(), 2000);
    const bool sqlite = GetParam() == ado::ConnectionString::Engine::Sqlite;
    if (!sqlite) // the tables are small: what is asked is which index serves, not whether one does
        connection().Execute(u"SET enable_seqscan = off"_s);
    const struct
    {
        QString table;
        QString room; // the column the list's room comes from
        // Only the out-patient table needs this condition, because it holds emergencies as well.
        QString kind;
        QString index;
    } cases[] = {
        {u"tbOutPatient"_s, u"r.PatientType"_s, u" AND r.PatientType = 'O'"_s, u"ixOutPatientCurrentList"_s},
        {u"tbPatient"_s, u"r.RoomID"_s, QString(), u"ixPatientCurrentList"_s}};
    for (const auto &c : cases) {
        // SQLite gives a readable plan only for EXPLAIN QUERY PLAN; its plain EXPLAIN lists
        // bytecode. PostgreSQL takes EXPLAIN alone.
        const ado::Recordset plan = connection().Execute(
            u"EXPLAIN "_s + (sqlite ? u"QUERY PLAN "_s : QString()) +
            u"SELECT r.IdNum, r.HospNum, r.AdmDate, "_s + c.room + u", m.LastName FROM PATIENT_DATA."_s +
            c.table +
            u" r JOIN PATIENT_DATA.tbMaster m ON m.HospNum = r.HospNum WHERE r.DischargeDate IS NULL"_s +
            c.kind);
        QStringList lines;
        // The plan text is the last column on both engines: PostgreSQL returns a single column,
        // SQLite puts numeric ones before the text.
        for (const QList<ado::Variant> &row : plan.rows())
            lines << row.constLast().toText();
        // Both phrases mean that the index holds every column the query needs from that table. If
        // a selected column were dropped from the index, the plan would name the index without
        // this wording.
        const QString expected =
            sqlite ? u"COVERING INDEX "_s + c.index : u"Index Only Scan using "_s + c.index;
        EXPECT_TRUE(lines.join(u'\n').contains(expected, Qt::CaseInsensitive))
            << c.table.toStdString() << ":\n"
            << lines.join(u'\n').toStdString();
    }
}

VEKU_ON_BOTH_ENGINES(PatientGeneratorTest);

} // namespace
