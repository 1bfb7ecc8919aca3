/*
 * Fills an empty patient master with a repeatable, made-up population. The entry point refuses a
 * master that holds rows, then walks the patient indexes inside one transaction, draws field
 * values from a seeded number stream and queues rows in one batch per table. Registration numbers
 * are computed from the index, and remainders of the index decide who also gets an emergency,
 * admission or unit row, so rows refer to each other without being read back. Afterwards one fixed
 * patient receives long lists, the number counter is moved on, the transaction commits and the
 * planner statistics are refreshed.
 */
#include "PatientGenerator.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Transaction.h"
#include "platform/base/Error.h"

#include <QStringList>

#include <map>

using namespace Qt::StringLiterals;

namespace hospitaldb {

namespace {

// SplitMix64: the same numbers on every machine and compiler.
class Random
{
public:
    explicit Random(quint64 seed) : m_state(seed) {}
    // Adds a constant to the state and scrambles a copy of it, relying on unsigned overflow to
    // wrap. Each call moves the state, so adding or removing a draw changes the values drawn after
    // it.
    quint64 next()
    {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Yields 0 to bound - 1 by remainder. The bound must be positive: zero would divide by zero.
    int below(int bound) { return static_cast<int>(next() % static_cast<quint64>(bound)); }

private:
    quint64 m_state;
};

// One entry from each of the three syllable lists makes a last name: 26 * 20 * 12 gives at most
// 6240 names, so large populations share them. Changing the length or order of a list renames
// patients.
const QStringList firstSyllables{u"Ba"_s,  u"Ca"_s,  u"Da"_s,  u"Ga"_s,  u"La"_s,  u"Ma"_s,  u"Na"_s,
                                 u"Pa"_s,  u"Ra"_s,  u"Sa"_s,  u"Ta"_s,  u"Va"_s,  u"Bel"_s, u"Cor"_s,
                                 u"Del"_s, u"Fer"_s, u"Gon"_s, u"Her"_s, u"Lor"_s, u"Mon"_s, u"Nav"_s,
                                 u"Per"_s, u"Ros"_s, u"San"_s, u"Ten"_s, u"Vil"_s};
const QStringList middleSyllables{u"ba"_s,  u"co"_s,  u"di"_s,  u"fe"_s,  u"gu"_s,   u"la"_s, u"me"_s,
                                  u"ni"_s,  u"po"_s,  u"ra"_s,  u"si"_s,  u"tu"_s,   u"ve"_s, u"yo"_s,
                                  u"zan"_s, u"mar"_s, u"rin"_s, u"lon"_s, u"quin"_s, u"ter"_s};
const QStringList endings{u"o"_s,   u"a"_s,   u"ez"_s,   u"es"_s,   u"ino"_s, u"ada"_s,
                          u"ura"_s, u"ero"_s, u"illa"_s, u"anda"_s, u"on"_s,  u"ar"_s};
const QStringList firstNames{u"Maria"_s,  u"Jose"_s,    u"Ana"_s,   u"Pedro"_s,   u"Luz"_s,    u"Ramon"_s,
                             u"Carmen"_s, u"Eduardo"_s, u"Rosa"_s,  u"Benigno"_s, u"Elena"_s,  u"Miguel"_s,
                             u"Teresa"_s, u"Carlo"_s,   u"Lorna"_s, u"Andres"_s,  u"Gloria"_s, u"Felipe"_s};
const QStringList towns{u"Eastport"_s, u"Westbay"_s, u"Northhill"_s, u"Southfield"_s, u"Riverside"_s};
const QStringList provinces{u"Laguna"_s, u"Batangas"_s, u"Cavite"_s, u"Quezon"_s};
const QStringList barangays{u"Poblacion"_s, u"San Roque"_s, u"Mabini"_s, u"Santa Cruz"_s, u"San Antonio"_s};

// Multi-row inserts, one statement text per row count, all on the open transaction.
class BatchInsert
{
public:
    BatchInsert(ado::Connection &connection, QString table, QStringList columns)
        : m_connection(connection), m_table(std::move(table)), m_columns(std::move(columns))
    {
    }

    // Values are kept flat, row after row, so a row must hold exactly one value per column, in
    // column order; nothing here checks it.
    void add(const QVariantList &row)
    {
        for (const QVariant &value : row)
            m_pending.append(ado::Variant(value));
        ++m_rows;
    }
    int pendingRows() const { return m_rows; }
    // Nothing is written until this is called, and the destructor does not call it, so rows still
    // pending at the end of the batch's life are lost.
    void flush()
    {
        if (m_rows == 0)
            return;
        // The text depends only on the row count, so full batches reuse one text and only a new
        // count builds another.
        QString &text = m_texts[m_rows];
        if (text.isEmpty())
            text = sql(m_rows);
        m_connection.Execute(text, m_pending);
        m_pending.clear();
        m_rows = 0;
    }

private:
    QString sql(int rows) const
    {
        // Two columns and two rows give "(a, b) VALUES (?, ?), (?, ?)", which matches the flat
        // order of the pending values.
        QStringList marks(m_columns.size(), u"?"_s);
        const QString one = u'(' + marks.join(u", "_s) + u')';
        return u"INSERT INTO "_s + m_table + u" ("_s + m_columns.join(u", "_s) + u") VALUES "_s +
               QStringList(rows, one).join(u", "_s);
    }

    ado::Connection &m_connection;
    QString m_table;
    QStringList m_columns;
    QList<ado::Variant> m_pending;
    int m_rows = 0;
    std::map<int, QString> m_texts;
};

// Rows per statement, which also bounds its parameters: 200 request rows of 13 columns bind 2600
// values.
constexpr int batchRows = 200;

// The year lies in fromYear to fromYear + years - 1. Days stop at 28 so that the date exists in
// every month, February included.
QString dateTime(Random &random, int fromYear, int years)
{
    const int year = fromYear + random.below(years);
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:00", year, 1 + random.below(12), 1 + random.below(28),
                             random.below(24), random.below(60));
}

// Keeps the date and the space after it, 11 characters, so "2021-03-05 14:20:00" becomes
// "2021-03-05 23:59:00". A stay thus ends on its first day and never before it began.
QString dischargeOf(const QString &admitted)
{
    return admitted.left(11) + u"23:59:00"_s;
}

constexpr qint64 busyIndex = 7; // the first VEKU patient

// Index 7 gives "10000007". The fixed base keeps the numbers at eight digits for indexes below 90
// million.
QString hospNumOf(qint64 index)
{
    return QString::number(10000000 + index);
}

// Index 7 gives "50000007B". The closing B matters: the request rows read it to tell an
// out-patient number from an admission number.
QString opdNumOf(qint64 index)
{
    return QString::number(50000000 + index) + u"B"_s;
}

// The result and request tables, filled alongside the registrations.
class ResultRows
{
public:
    explicit ResultRows(ado::Connection &connection)
        : m_radiology(connection, u"STATION.tbRadiologyResult"_s,
                      {u"TransNo"_s, u"Modality"_s, u"IdNum"_s, u"HospNum"_s, u"ExamName"_s, u"TransDate"_s,
                       u"ResultDate"_s, u"DoctorLastName"_s, u"DoctorFirstName"_s, u"DoctorMiddleName"_s,
                       u"Interpretation"_s}),
          m_heart(connection, u"CLINICAL_AREA.tbHeartResult"_s,
                  {u"RequestNo"_s, u"IdNum"_s, u"HospNum"_s, u"ExamName"_s, u"TransDate"_s, u"ResultDate"_s,
                   u"Form"_s, u"AttendingDoctor"_s, u"Cardiologist"_s}),
          m_rehab(connection, u"CLINICAL_AREA.tbRehabResult"_s,
                  {u"RefNo"_s, u"RequestNo"_s, u"IdNum"_s, u"HospNum"_s, u"ExamName"_s, u"ResultDate"_s,
                   u"Result"_s, u"Code"_s}),
          m_lab(connection, u"PATIENT_DATA.tbLabExam"_s,
                {u"HospNum"_s, u"IdNum"_s, u"RequestNum"_s, u"LabExamID"_s, u"LabExam"_s, u"SectionName"_s,
                 u"RefNum"_s, u"RequestDate"_s, u"ResultDate"_s}),
          m_requests(connection, u"STATION.tbNurseLogBook"_s,
                     {u"HospNum"_s, u"IdNum"_s, u"PatientType"_s, u"ItemCode"_s, u"Quantity"_s,
                      u"RequestDate"_s, u"DeptCode"_s, u"RequestedBy"_s, u"Description"_s,
                      u"RequestingUnit"_s, u"Flag"_s, u"ProcessDate"_s, u"ProcessedBy"_s})
    {
    }

    // The exam name follows the modality: X gets the chest exam, any other code the abdomen one.
    // The one date serves as both transaction and result date.
    void radiology(const QString &modality, const QString &idNum, const QString &hospNum, const QString &date)
    {
        m_radiology.add({modality + u'-' + QString::number(++m_serial), modality, idNum, hospNum,
                         modality == u"X"_s ? u"CHEST PA"_s : u"WHOLE ABDOMEN"_s, date, date, u"Bautista"_s,
                         u"Ramon"_s, u"Cruz"_s, u"No acute findings."_s});
        ++counts.results;
    }
    void heart(const QString &idNum, const QString &hospNum, const QString &date)
    {
        m_heart.add({u"HS-"_s + QString::number(++m_serial), idNum, hospNum, u"12-LEAD ECG"_s, date, date,
                     u"ECG"_s, u"Dr. Navarro"_s, u"Dr. Herrera"_s});
        ++counts.results;
    }
    void rehabilitation(const QString &idNum, const QString &hospNum, const QString &date)
    {
        // Taken once because the reference and request numbers of a row share it; two increments
        // would make them differ.
        const QString number = QString::number(++m_serial);
        m_rehab.add({u"PT-"_s + number, u"RM-"_s + number, idNum, hospNum, u"EXERCISE TOLERANCE"_s, date,
                     u"Improving"_s, u"PT04"_s});
        ++counts.results;
    }
    void lab(const QString &idNum, const QString &hospNum, const QString &date)
    {
        m_lab.add({hospNum, idNum, u"LB-"_s + QString::number(++m_serial), u"CREA"_s, u"CREATININE"_s,
                   u"CHEMISTRY"_s, u"C1D"_s, date, date});
        ++counts.results;
    }
    // The patient type is read off the registration number: "50000007B" gives O, "30000001" gives
    // I. An unprocessed request leaves both the processing date and the processor null.
    void request(const QString &idNum, const QString &hospNum, const QString &date, bool processed)
    {
        const QVariant null;
        m_requests.add({hospNum, idNum, idNum.endsWith(u'B') ? u"O"_s : u"I"_s, u"D0001"_s, 1.0, date,
                        u"PH"_s, u"1001"_s, u"Paracetamol 500 mg tablet"_s, u"VEKU"_s, u"Y"_s,
                        processed ? QVariant(date) : null, processed ? QVariant(u"2001"_s) : null});
        ++counts.requests;
    }
    // Only these two batches are tested because the others never grow faster than radiology: each
    // heart, rehabilitation or lab row is queued alongside at least one radiology row.
    bool full() const
    {
        return m_radiology.pendingRows() >= batchRows || m_requests.pendingRows() >= batchRows;
    }
    void flush()
    {
        m_radiology.flush();
        m_heart.flush();
        m_rehab.flush();
        m_lab.flush();
        m_requests.flush();
    }

    // Only the results and requests members are counted here; the generator copies them into its
    // own counts at the end.
    PatientGenerator::Counts counts;

private:
    BatchInsert m_radiology;
    BatchInsert m_heart;
    BatchInsert m_rehab;
    BatchInsert m_lab;
    BatchInsert m_requests;
    // One sequence for all result kinds, so numbers are unique across the tables but have gaps
    // within one: patients 1 and 5 get X-1 and X-2, then patient 7 gets U-3 and LB-4.
    qint64 m_serial = 0;
};

// The busy patient's long lists, on dates a minute apart.
void addBusyPatient(ResultRows &rows)
{
    // These must be the numbers the main loop gave this patient, so both come from the same
    // functions and the same index.
    const QString idNum = opdNumOf(busyIndex);
    const QString hospNum = hospNumOf(busyIndex);
    const auto date = [](int i) {
        return QString::asprintf("2024-%02d-%02d %02d:%02d:00", 1 + i / 1440 % 12, 1 + i / 60 % 24 % 28,
                                 i / 60 % 24, i % 60);
    };
    // Each round queues three radiology rows, so the batch goes from 198 to 201 and fills in round
    // 67. The fullness test therefore has to be "at least", not "equal to".
    for (int i = 0; i < PatientGenerator::BusyResultsPerKind; ++i) {
        rows.radiology(u"X"_s, idNum, hospNum, date(i));
        rows.radiology(u"U"_s, idNum, hospNum, date(i));
        rows.radiology(u"C"_s, idNum, hospNum, date(i));
        rows.heart(idNum, hospNum, date(i));
        rows.rehabilitation(idNum, hospNum, date(i));
        rows.lab(idNum, hospNum, date(i));
        if (rows.full())
            rows.flush();
    }
    // Odd rounds are processed, which leaves 500 of the 1000 requests pending.
    for (int i = 0; i < PatientGenerator::BusyRequests; ++i) {
        rows.request(idNum, hospNum, date(i), i % 2 == 1);
        if (rows.full())
            rows.flush();
    }
}

} // namespace

QString PatientGenerator::busyHospNum()
{
    return hospNumOf(busyIndex);
}

QString PatientGenerator::busyIdNum()
{
    return opdNumOf(busyIndex);
}

// Uses a stream of its own, seeded by the index, rather than the generator's running one. The name
// therefore depends on the index alone and can be asked for later without generating anybody.
QString PatientGenerator::lastName(qint64 index)
{
    Random random(0x5EED0000ULL + static_cast<quint64>(index));
    return firstSyllables.at(random.below(static_cast<int>(firstSyllables.size()))) +
           middleSyllables.at(random.below(static_cast<int>(middleSyllables.size()))) +
           endings.at(random.below(static_cast<int>(endings.size())));
}

// The emptiness check comes before the transaction opens, so a refusal writes nothing. With zero
// patients no row is inserted, but the counter is still set, to 1.
PatientGenerator::Counts PatientGenerator::generate(ado::Connection &connection, qint64 patients)
{
    if (!connection.Execute(u"SELECT 1 FROM PATIENT_DATA.tbMaster"_s).rows().isEmpty())
        throw base::Error(base::Error::DatabaseFailure,
                          u"The patient master is not empty; nothing was generated."_s);

    Counts counts;
    // A fixed seed, shared by all patients in turn: what a patient gets depends on the draws made
    // for those before.
    Random random(20250106);
    ado::Transaction transaction(connection);
    {
        BatchInsert master(connection, u"PATIENT_DATA.tbMaster"_s,
                           {u"HospNum"_s, u"LastName"_s, u"FirstName"_s, u"MiddleName"_s, u"Sex"_s,
                            u"BirthDate"_s, u"CivilStatus"_s, u"HouseStreet"_s, u"Barangay"_s, u"Town"_s,
                            u"Province"_s});
        const QStringList registration{u"IdNum"_s,   u"HospNum"_s,       u"PatientType"_s,
                                       u"AdmDate"_s, u"DischargeDate"_s, u"Age"_s};
        BatchInsert outPatients(connection, u"PATIENT_DATA.tbOutPatient"_s, registration);
        BatchInsert admissions(connection, u"PATIENT_DATA.tbPatient"_s,
                               {u"IdNum"_s, u"HospNum"_s, u"AdmDate"_s, u"DischargeDate"_s, u"RoomID"_s,
                                u"RoomClassID"_s, u"Age"_s});
        BatchInsert veku(
            connection, u"CLINICAL_AREA.tbVEKUPatient"_s,
            {u"VEKUNum"_s, u"HospNum"_s, u"IdNum"_s, u"Status"_s, u"RegisteredDate"_s, u"UpdatedDate"_s});
        ResultRows results(connection);
        const QVariant null;
        // Patients go in before their registrations, registrations before their results.
        const auto flushAll = [&] {
            master.flush();
            outPatients.flush();
            admissions.flush();
            veku.flush();
            results.flush();
        };

        for (qint64 i = 0; i < patients; ++i) {
            const QString hospNum = hospNumOf(i);
            // Birth years run from 1930 to 2004, so the ages, counted to 2025, run from 21 to 95.
            const int birthYear = 1930 + random.below(75);
            const QString age = QString::number(2025 - birthYear);
            master.add(
                {hospNum, lastName(i), firstNames.at(random.below(static_cast<int>(firstNames.size()))),
                 firstNames.at(random.below(static_cast<int>(firstNames.size()))) + u"s"_s,
                 random.below(2) ? u"F"_s : u"M"_s,
                 QString::asprintf("%04d-%02d-%02d", birthYear, 1 + random.below(12), 1 + random.below(28)),
                 u"M"_s, QString::number(1 + random.below(300)) + u" Rizal Street"_s,
                 barangays.at(random.below(static_cast<int>(barangays.size()))),
                 towns.at(random.below(static_cast<int>(towns.size()))),
                 provinces.at(random.below(static_cast<int>(provinces.size())))});
            ++counts.patients;

            // Every patient has been an out-patient; one in fifty still is.
            const QString visited = dateTime(random, 2020, 5);
            // Drawn before the row is built; a current registration is one whose discharge date is
            // null.
            const bool current = random.below(50) == 0;
            const QString opdNum = opdNumOf(i);
            outPatients.add(
                {opdNum, hospNum, u"O"_s, visited, current ? null : QVariant(dischargeOf(visited)), age});
            ++counts.outPatients;

            // Patients 3, 13, 23 and so on also have an emergency visit. It goes into the
            // out-patient table with type E and a number from 70000000 up, apart from the same
            // patient's out-patient number.
            if (i % 10 == 3) {
                const QString arrived = dateTime(random, 2020, 5);
                outPatients.add({QString::number(70000000 + i) + u"B"_s, hospNum, u"E"_s, arrived,
                                 random.below(20) == 0 ? null : QVariant(dischargeOf(arrived)), age});
                ++counts.emergencies;
            }
            // Every fourth patient, from index 1, is admitted as well. The number has no closing
            // B, and the room is padded to two digits, as in "W3-07".
            if (i % 4 == 1) {
                const QString admitted = dateTime(random, 2020, 5);
                admissions.add({QString::number(30000000 + i), hospNum, admitted,
                                random.below(25) == 0 ? null : QVariant(dischargeOf(admitted)),
                                u"W"_s + QString::number(1 + random.below(9)) + u'-' +
                                    QString::number(1 + random.below(40)).rightJustified(2, u'0'),
                                u"WARD"_s, age});
                ++counts.admissions;
                results.radiology(u"X"_s, QString::number(30000000 + i), hospNum, admitted);
            }
            if (i % 200 == 7) {
                // Counted before use, so numbering starts at "000001", which index 7 receives;
                // index 207 follows with "000002".
                ++counts.vekuPatients;
                veku.add({QString::number(counts.vekuPatients).rightJustified(6, u'0'), hospNum, opdNum,
                          u"Active"_s, visited, visited});
                results.radiology(u"U"_s, opdNum, hospNum, visited);
                results.lab(opdNum, hospNum, visited);
                for (int r = 0; r < 4; ++r)
                    results.request(opdNum, hospNum, visited, r % 2 == 1);
            }
            // The master gains exactly one row per patient and is tested each time, so "equal to"
            // cannot be stepped over. The other batches are flushed with it, even part full, to
            // keep parents ahead of their children.
            if (master.pendingRows() == batchRows || results.full())
                flushAll();
        }
        // Writes the last partial batches. It must precede the busy patient's rows, whose
        // registration may still be pending in a small population.
        flushAll();
        // The busy patient exists only from eight patients up; below that its results would refer
        // to nobody.
        if (patients > busyIndex) {
            addBusyPatient(results);
            results.flush();
        }
        // Copied inside the block because the result rows, and their counts with them, end with
        // it.
        counts.requests = results.counts.requests;
        counts.results = results.counts.results;
    }
    // Moves the counter past the numbers handed out above: 1000 patients make 5 unit patients, so
    // the next number is 6. Being inside the transaction, it commits together with those rows.
    connection.Execute(u"UPDATE CLINICAL_AREA.tbVEKUCounter SET NextValue = ? WHERE CounterName = ?"_s,
                       {counts.vekuPatients + 1, u"VEKUNum"_s});
    transaction.commit();
    // Row counts for the query planner, of the tables written only: a whole-database ANALYZE
    // warns on PostgreSQL about every catalogue a non-owner may not analyze.
    for (const QString &table : {u"PATIENT_DATA.tbMaster"_s, u"PATIENT_DATA.tbOutPatient"_s,
                                 u"PATIENT_DATA.tbPatient"_s, u"CLINICAL_AREA.tbVEKUPatient"_s})
        connection.Execute(u"ANALYZE "_s + table);
    return counts;
}

} // namespace hospitaldb
