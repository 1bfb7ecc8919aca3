// The services window's data on a generated hospital of 1,000,000 patients, on SQLite and on a
// throw-away PostgreSQL cluster: one busy patient's 1,000 requests (pending and processed) and
// 500 results of each kind, fetched through the nursing components and procedures the window
// calls. Both hospitals are generated afresh at start.
#include "fixture/HospitalDatabase.h"
#include "his/LabResultLine.h"
#include "his/NursingRequestComponent.h"
#include "his/NursingResultsComponent.h"
#include "hospitaldb/PatientGenerator.h"

#include "platform/ado/Connection.h"
#include "platform/ado/ProcedureCall.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using hospitaldb::PatientGenerator;

namespace {

// Times the nursing data calls once per engine. main builds a Hospital for SQLite and one for
// PostgreSQL, and registerFor puts the same eight benchmarks on each, the engine's name closing
// the benchmark's name. Registration only stores lambdas holding a raw Hospital pointer; they run
// later, inside RunSpecifiedBenchmarks, so both hospitals must live until that returns. Each
// benchmark adds up the rows it fetched and leaves the average to rowsPerCall, which shows whether
// a time belongs to the expected amount of data.
constexpr qint64 Patients = 1000000;

// One engine's database with the components timed against it. The components are given a
// connection or connection string on each call, so db must be set before any benchmark uses them;
// generated() does that.
struct Hospital
{
    std::unique_ptr<fixture::HospitalDatabase> db;
    his::NursingRequestComponent requests;
    his::NursingResultsComponent results;
};

std::unique_ptr<Hospital> generated(ado::ConnectionString::Engine engine, const char *name)
{
    auto hospital = std::make_unique<Hospital>();
    hospital->db = std::make_unique<fixture::HospitalDatabase>(engine);
    std::fprintf(stderr, "Generating %lld patients on %s ...\n", static_cast<long long>(Patients), name);
    // Started after the database object exists, so the printed time covers the generation alone.
    QElapsedTimer timer;
    timer.start();
    PatientGenerator::generate(*hospital->db->connection(), Patients);
    std::fprintf(stderr, "... in %.1f s\n", static_cast<double>(timer.elapsed()) / 1000.0);
    return hospital;
}

// Called after the timing loop, when iterations() is the number of passes made: 3 passes of 500
// rows give 1500 / 3 = 500. A figure other than the one in the benchmark's name means the data or
// the query has changed.
void rowsPerCall(benchmark::State &state, qint64 rows)
{
    state.counters["rows_per_call"] =
        benchmark::Counter(static_cast<double>(rows) / static_cast<double>(state.iterations()));
}

// Both request lists, as the window's reload fetches them.
void requestLists(benchmark::State &state, Hospital *hospital)
{
    const QString connectionString = hospital->db->connectionString();
    QString idNum = PatientGenerator::busyIdNum();
    qint64 rows = 0;
    for (auto _ : state) {
        // One iteration fetches both types, so the time and rows_per_call are for the two lists
        // together.
        for (const QString &type : {u"2"_s, u"1"_s}) {
            ado::Recordset rs = hospital->requests.GetRequests(connectionString, idNum, type);
            // Walking the rows and reading a field puts the cost of reaching the values into the
            // timing; DoNotOptimize keeps the compiler from dropping the unused value.
            for (; !rs.Eof(); rs.MoveNext())
                benchmark::DoNotOptimize(rs.Fields(u"ITEM DESCRIPTION"_s).Value());
            rows += rs.RecordCount();
        }
    }
    rowsPerCall(state, rows);
}

// Passes the connection string, where imagingByConnection passes the open connection, so the two
// overloads of GetResults are both timed.
void xrayByConnectionString(benchmark::State &state, Hospital *hospital)
{
    const QString connectionString = hospital->db->connectionString();
    qint64 rows = 0;
    for (auto _ : state) {
        const ado::Recordset rs =
            hospital->results.GetResults(connectionString, PatientGenerator::busyIdNum(), u"1"_s);
        rows += rs.RecordCount();
    }
    rowsPerCall(state, rows);
}

void imagingByConnection(benchmark::State &state, Hospital *hospital, const QString &type)
{
    qint64 rows = 0;
    for (auto _ : state) {
        const ado::Recordset rs =
            hospital->results.GetResults(hospital->db->connection(), PatientGenerator::busyIdNum(), type);
        rows += rs.RecordCount();
    }
    rowsPerCall(state, rows);
}

// The caller builds the call before the loop starts, so only its execution and the row count are
// timed.
void procedure(benchmark::State &state, Hospital *hospital, const ado::ProcedureCall &call)
{
    qint64 rows = 0;
    for (auto _ : state)
        rows += hospital->db->connection()->ExecuteProcedure(call).RecordCount();
    rowsPerCall(state, rows);
}

void labRequestValues(benchmark::State &state, Hospital *hospital)
{
    // Looked up once, outside the timing. The request number comes from the row the recordset
    // stands on when opened, so the busy patient needs at least one lab exam.
    const ado::Recordset exams = hospital->db->connection()->ExecuteProcedure(
        ado::ProcedureCall(u"PATIENT_DATA..sp_AOPD_ViewLabExams"_s)
            .set(u"HospNum"_s, PatientGenerator::busyHospNum())
            .set(u"IdNum"_s, PatientGenerator::busyIdNum()));
    const QString requestNum = exams.Fields(u"RequestNum"_s).Value().toText();
    qint64 rows = 0;
    for (auto _ : state)
        rows += his::LabResultLine::ofRequest(*hospital->db->connection(), PatientGenerator::busyIdNum(),
                                              requestNum)
                    .size();
    rowsPerCall(state, rows);
}

// The hospital stays owned by the caller. The lambdas capture by value because this function has
// returned by the time they run.
void registerFor(const char *engine, Hospital *hospital)
{
    const QString idNum = PatientGenerator::busyIdNum();
    const auto add = [engine](const char *what, std::function<void(benchmark::State &)> run) {
        // For example "BM_Heart_500/SQLite", so a filter can pick an engine by its ending.
        const std::string name = std::string(what) + "/" + engine;
        benchmark::RegisterBenchmark(name.c_str(), [run](benchmark::State &state) {
            run(state);
        })->Unit(benchmark::kMillisecond);
    };
    add("BM_RequestLists_1000", [=](benchmark::State &s) { requestLists(s, hospital); });
    add("BM_Xray_500_ByConnectionString", [=](benchmark::State &s) { xrayByConnectionString(s, hospital); });
    add("BM_Ultrasound_500_ByConnection",
        [=](benchmark::State &s) { imagingByConnection(s, hospital, u"2"_s); });
    add("BM_CT_500_ByConnection", [=](benchmark::State &s) { imagingByConnection(s, hospital, u"3"_s); });
    add("BM_Heart_500", [=](benchmark::State &s) {
        procedure(s, hospital, ado::ProcedureCall(u"Nurse_GetHrt"_s).set(u"IdNum"_s, idNum));
    });
    add("BM_Rehab_500", [=](benchmark::State &s) {
        procedure(s, hospital, ado::ProcedureCall(u"Nurse_GetPT"_s).set(u"IdNum"_s, idNum));
    });
    add("BM_LabExams_500", [=](benchmark::State &s) {
        procedure(s, hospital,
                  ado::ProcedureCall(u"PATIENT_DATA..sp_AOPD_ViewLabExams"_s)
                      .set(u"HospNum"_s, PatientGenerator::busyHospNum())
                      .set(u"IdNum"_s, idNum));
    });
    add("BM_LabViewerValues", [=](benchmark::State &s) { labRequestValues(s, hospital); });
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QApplication is constructed, which picks its platform plugin then;
    // offscreen lets the program run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Both are generated before anything is registered, so a benchmark filter shortens the runs
    // but not this wait. Declared after app, they are also destroyed before it.
    std::unique_ptr<Hospital> sqlite = generated(ado::ConnectionString::Engine::Sqlite, "SQLite");
    std::unique_ptr<Hospital> postgres = generated(ado::ConnectionString::Engine::Postgres, "PostgreSQL");
    registerFor("SQLite", sqlite.get());
    registerFor("PostgreSQL", postgres.get());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
