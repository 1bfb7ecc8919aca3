// The patient list's opening search (every current out-patient) on a generated hospital of
// 1,000,000 patients, on SQLite (generated once into the build's cache folder) and on a
// throw-away PostgreSQL cluster (generated at start, VEKU_BENCH_PG_PATIENTS patients when set,
// since a million take long to generate there): the bare statement beneath it, the
// procedure, the window until its first screen is shown and until every row is in the list,
// with the process's memory without the window and at its peak; and the unit-patient searches
// by five letters and of the current stays.
#include "fixture/HospitalDatabase.h"
#include "his/CurrentUserComponent.h"
#include "hospitaldb/HospitalDatabases.h"
#include "hospitaldb/PatientGenerator.h"

#include "platform/ado/Connection.h"
#include "platform/controls/ListItems.h"
#include "platform/controls/ListView.h"
#include "platform/forms/DefaultInstances.h"
#include "platform/forms/MsgBox.h"
#include "program/modGlobals.h"
#include "shell/frmPatientList.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using hospitaldb::PatientGenerator;

namespace {

constexpr qint64 Patients = 1000000;
constexpr int Variants = 64;

struct Hospital
{
    std::unique_ptr<fixture::HospitalDatabase> db; // PostgreSQL only
    std::shared_ptr<ado::Connection> connection;
    qint64 patients = Patients;
};

std::unique_ptr<Hospital> sqliteHospital()
{
    const QString folder = QStringLiteral(VEKU_BENCH_CACHE);
    const QString done = folder + u"/generated"_s;
    const bool ready = QFile::exists(done);
    if (!ready) {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
    }
    auto hospital = std::make_unique<Hospital>();
    hospital->connection = std::make_shared<ado::Connection>();
    hospital->connection->Open(u"Engine=SQLite;Data Folder="_s + folder);
    hospital->connection->setDefaultDatabase(u"CLINICAL_AREA"_s);
    // A cache made by an older build takes the schema's later steps.
    hospitaldb::createOrUpgrade(*hospital->connection);
    if (!ready) {
        std::fprintf(stderr, "Generating %lld patients on SQLite into %s ...\n",
                     static_cast<long long>(Patients), qPrintable(folder));
        PatientGenerator::generate(*hospital->connection, Patients);
        QFile marker(done);
        if (!marker.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot mark the cache as complete");
    }
    return hospital;
}

qint64 postgresPatients()
{
    bool ok = false;
    const qint64 given = qEnvironmentVariable("VEKU_BENCH_PG_PATIENTS").toLongLong(&ok);
    return ok && given > 0 ? given : Patients;
}

// What the server's autovacuum does to new rows: marks them visible to every transaction, so
// that an index holding every column the list needs is read without its table. The throw-away
// cluster commits without waiting for its log (synchronous_commit off), and rows whose commit
// is not yet on disk stay unmarked: one transaction that waits puts the generation's on disk.
void vacuum(ado::Connection &connection)
{
    connection.Execute(u"SET synchronous_commit = on"_s);
    connection.Execute(u"SELECT txid_current()"_s);
    for (const QString &table : {u"PATIENT_DATA.tbMaster"_s, u"PATIENT_DATA.tbOutPatient"_s,
                                 u"PATIENT_DATA.tbPatient"_s, u"CLINICAL_AREA.tbVEKUPatient"_s})
        connection.Execute(u"VACUUM ANALYZE "_s + table);
}

std::unique_ptr<Hospital> postgresHospital()
{
    auto hospital = std::make_unique<Hospital>();
    hospital->db = std::make_unique<fixture::HospitalDatabase>(ado::ConnectionString::Engine::Postgres);
    hospital->connection = hospital->db->connection();
    const qint64 patients = postgresPatients();
    std::fprintf(stderr, "Generating %lld patients on PostgreSQL ...\n", static_cast<long long>(patients));
    QElapsedTimer timer;
    timer.start();
    PatientGenerator::generate(*hospital->connection, patients);
    vacuum(*hospital->connection);
    hospital->patients = patients;
    std::fprintf(stderr, "... in %.1f s\n", static_cast<double>(timer.elapsed()) / 1000.0);
    return hospital;
}

// The process's memory from /proc, in MB; "VmHWM" is the peak since the last reset.
double statusMegabytes(const char *field)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

void resetPeakMemory()
{
    QFile clear(u"/proc/self/clear_refs"_s);
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

void perCall(benchmark::State &state, const char *name, qint64 total)
{
    state.counters[name] =
        benchmark::Counter(static_cast<double>(total) / static_cast<double>(state.iterations()));
}

const QList<ado::Variant> openingArguments{u"1"_s, u""_s, u"A"_s, u""_s};

// What the procedure stands on: the current out-patients with their names and unit numbers,
// every column read, in no order.
void statement(benchmark::State &state, Hospital *hospital)
{
    const QString sql = u"SELECT r.IdNum, r.HospNum, r.AdmDate, m.LastName, m.FirstName, m.MiddleName, "
                        u"v.VEKUNum, r.PatientType, m.HouseStreet, m.Barangay, m.Town, m.Province "
                        u"FROM PATIENT_DATA.tbOutPatient r JOIN PATIENT_DATA.tbMaster m ON m.HospNum = "
                        u"r.HospNum LEFT JOIN CLINICAL_AREA.tbVEKUPatient v ON v.HospNum = r.HospNum "
                        u"WHERE r.PatientType = 'O' AND r.DischargeDate IS NULL"_s;
    qint64 rows = 0;
    for (auto _ : state) {
        const ado::Recordset rs = hospital->connection->Execute(sql);
        rows += rs.RecordCount();
    }
    perCall(state, "rows", rows);
}

// The engine's floor beneath the statement: the sqlite3 C API reading the same rows and keeping
// every column as a QString, the least any Qt list of them needs, their freeing left out.
void statementFloor(benchmark::State &state)
{
    const QString folder = QStringLiteral(VEKU_BENCH_CACHE);
    sqlite3 *c = nullptr;
    sqlite3_open_v2(QFile::encodeName(folder + u"/PATIENT_DATA.sqlite"_s).constData(), &c,
                    SQLITE_OPEN_READONLY, nullptr);
    const QByteArray attach =
        "ATTACH '" + QFile::encodeName(folder + u"/CLINICAL_AREA.sqlite"_s) + "' AS CLINICAL_AREA";
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_exec(c, attach.constData(), nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(c,
                           "SELECT r.IdNum, r.HospNum, r.AdmDate, m.LastName, m.FirstName, m.MiddleName, "
                           "v.VEKUNum, r.PatientType, m.HouseStreet, m.Barangay, m.Town, m.Province "
                           "FROM tbOutPatient r JOIN tbMaster m ON m.HospNum = r.HospNum LEFT JOIN "
                           "CLINICAL_AREA.tbVEKUPatient v ON v.HospNum = r.HospNum "
                           "WHERE r.PatientType = 'O' AND r.DischargeDate IS NULL",
                           -1, &statement, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(c));
        sqlite3_close(c);
        return;
    }
    constexpr int Columns = 12;
    qint64 rows = 0;
    for (auto _ : state) {
        std::vector<std::array<QString, Columns>> kept;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::array<QString, Columns> &row = kept.emplace_back();
            for (int i = 0; i < Columns; ++i)
                row[std::size_t(i)] =
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, i)),
                                      sqlite3_column_bytes(statement, i));
        }
        sqlite3_reset(statement);
        rows += qint64(kept.size());
        // Kept, as a list keeps them: their freeing is not part of the reading.
        state.PauseTiming();
        kept = {};
        state.ResumeTiming();
    }
    sqlite3_finalize(statement);
    sqlite3_close(c);
    perCall(state, "rows", rows);
}

void procedure(benchmark::State &state, Hospital *hospital,
               const std::function<QList<ado::Variant>(int)> &arguments)
{
    qint64 rows = 0;
    int i = 0;
    for (auto _ : state) {
        const ado::Recordset rs = hospital->connection->ExecuteProcedure(
            u"CLINICAL_AREA..sp_VEKU_Patientsearch"_s, arguments(i++ % Variants));
        rows += rs.RecordCount();
    }
    perCall(state, "rows", rows);
}

void logOn(Hospital *hospital)
{
    forms::DefaultInstances::destroyAll();
    modGlobals::reset();
    modGlobals::gCurrentUser = his::CurrentUserComponent::forSession(hospital->connection, u"1001"_s,
                                                                     u"Bench Nurse"_s, u"localhost"_s);
}

// The rows the opening search finds, which a filled list holds.
qint64 openingCount(Hospital *hospital)
{
    return hospital->connection->ExecuteProcedure(u"CLINICAL_AREA..sp_VEKU_Patientsearch"_s, openingArguments)
        .RecordCount();
}

frmPatientList &openList(Hospital *hospital)
{
    logOn(hospital);
    frmPatientList &list = frmPatientList::instance();
    list.Show();
    QApplication::processEvents();
    return list;
}

bool listFilled(frmPatientList &list, qint64 rows)
{
    return list.lvwSearchPatient->model()->rowCount() == rows &&
           list.lvwSearchPatient->ListItems().Count() == rows;
}

// The search button with the opening search's boxes; whole: until every row is in the list.
void window(benchmark::State &state, Hospital *hospital, bool whole)
{
    const qint64 expected = openingCount(hospital);
    // The process without the window, the heap left by earlier benchmarks given back first.
    malloc_trim(0);
    const double withoutList = statusMegabytes("VmRSS");
    frmPatientList &list = openList(hospital);
    list.txtHospNum->clear();
    list.txtLastName->clear();
    list.txtIDNum->setText(u"A"_s);
    QApplication::processEvents();
    while (!listFilled(list, expected))
        QApplication::processEvents();
    const double before = statusMegabytes("VmRSS");
    resetPeakMemory();
    for (auto _ : state) {
        list.cmdSearch_Click();
        if (whole) {
            while (!listFilled(list, expected))
                QApplication::processEvents();
        } else {
            state.PauseTiming();
            while (!listFilled(list, expected))
                QApplication::processEvents();
            state.ResumeTiming();
        }
    }
    if (!listFilled(list, expected))
        state.SkipWithError("the list does not hold every row");
    state.counters["rows"] = static_cast<double>(expected);
    state.counters["rss_without_list_MB"] = withoutList;
    state.counters["rss_before_MB"] = before;
    state.counters["peak_rss_MB"] = statusMegabytes("VmHWM");
    forms::DefaultInstances::destroyAll();
    modGlobals::reset();
}

// As a user meets it: the window opened, which runs the opening search, until its first screen
// is shown, with the process's memory before and at its peak. The window before is closed
// outside the timing; its heap is reused, as the floor's is.
void windowOpens(benchmark::State &state, Hospital *hospital)
{
    const qint64 expected = openingCount(hospital);
    malloc_trim(0);
    const double withoutList = statusMegabytes("VmRSS");
    resetPeakMemory();
    qint64 shown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        logOn(hospital);
        QApplication::processEvents();
        state.ResumeTiming();
        frmPatientList &list = frmPatientList::instance();
        list.Show();
        shown += list.lvwSearchPatient->model()->rowCount();
    }
    if (shown == 0 || expected == 0)
        state.SkipWithError("the opening search showed nothing");
    state.counters["rows"] = static_cast<double>(expected);
    perCall(state, "rows_shown_at_once", shown);
    state.counters["rss_without_list_MB"] = withoutList;
    state.counters["peak_rss_MB"] = statusMegabytes("VmHWM");
    forms::DefaultInstances::destroyAll();
    modGlobals::reset();
}

qint64 patient(const Hospital &hospital, int i)
{
    return (static_cast<qint64>(i) * 15619 + 101) % hospital.patients;
}

// The hospitals made, closed before the program ends: the benchmarks' own copies go only as
// the process exits, after the connections' process-wide state.
std::vector<std::shared_ptr<std::unique_ptr<Hospital>>> &hospitals()
{
    static std::vector<std::shared_ptr<std::unique_ptr<Hospital>>> made;
    return made;
}

// The hospital is made when the first benchmark of its engine runs, so a filter that leaves the
// engine out spares its generation.
void registerFor(const char *engine, const std::function<std::unique_ptr<Hospital>()> &make)
{
    auto made = std::make_shared<std::unique_ptr<Hospital>>();
    hospitals().push_back(made);
    const auto add = [engine, make, made](const char *what,
                                          std::function<void(benchmark::State &, Hospital *)> run) {
        const std::string name = std::string(what) + "/" + engine;
        benchmark::RegisterBenchmark(name.c_str(), [run, make, made](benchmark::State &state) {
            if (!*made)
                *made = make();
            run(state, made->get());
        })->Unit(benchmark::kMillisecond);
    };
    add("BM_OpeningSearch_Statement",
        [](benchmark::State &s, Hospital *hospital) { statement(s, hospital); });
    add("BM_OpeningSearch_Procedure", [](benchmark::State &s, Hospital *hospital) {
        procedure(s, hospital, [](int) { return openingArguments; });
    });
    add("BM_OpeningSearch_WindowOpens",
        [](benchmark::State &s, Hospital *hospital) { windowOpens(s, hospital); });
    add("BM_OpeningSearch_FirstScreen",
        [](benchmark::State &s, Hospital *hospital) { window(s, hospital, false); });
    add("BM_OpeningSearch_ListFilled",
        [](benchmark::State &s, Hospital *hospital) { window(s, hospital, true); });
    add("BM_VekuPatients_FiveLetters", [](benchmark::State &s, Hospital *hospital) {
        procedure(s, hospital, [hospital](int i) {
            return QList<ado::Variant>{u"4"_s, u""_s, u""_s,
                                       PatientGenerator::lastName(patient(*hospital, i)).left(5)};
        });
    });
    add("BM_VekuPatients_Current", [](benchmark::State &s, Hospital *hospital) {
        procedure(s, hospital, [](int) { return QList<ado::Variant>{u"3"_s, u""_s, u"A"_s, u""_s}; });
    });
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    forms::MsgBoxScript::enable();
    benchmark::Initialize(&argc, argv);
    hospitaldb::registerProcedures();
    registerFor("SQLite", sqliteHospital);
    // After the hospital's own benchmarks, which make the cache it reads.
    benchmark::RegisterBenchmark("BM_OpeningSearch_StatementFloor/SQLite", statementFloor)
        ->Unit(benchmark::kMillisecond);
    registerFor("PostgreSQL", postgresHospital);
    benchmark::RunSpecifiedBenchmarks();
    for (const auto &hospital : hospitals())
        hospital->reset();
    benchmark::Shutdown();
    return 0;
}
