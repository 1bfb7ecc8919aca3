// The patient list's search on a generated hospital of 1,000,000 patients (SQLite): by last-name
// prefix, by hospital number and by admission number. The hospital is generated once into the
// build's cache folder and reused.
#include "hospitaldb/HospitalDatabases.h"
#include "hospitaldb/PatientGenerator.h"

#include "platform/ado/Connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace {

// Times one stored procedure, sp_VEKU_Patientsearch, under different search types and boxes. The
// BENCHMARK lines register the functions before main starts; main then opens the shared
// connection, runs them and closes it. Each function only chooses a type and a way to fill the
// boxes for call i, and search() does the timing. No benchmark may run before openHospital() has
// set the connection.
constexpr qint64 Patients = 1000000;
constexpr int Variants = 64; // a different patient on each of these calls, in turn

std::unique_ptr<ado::Connection> hospital;

// Leaves the shared connection open on a complete hospital, or throws when the marker cannot be
// written.
void openHospital()
{
    const QString folder = QStringLiteral(VEKU_BENCH_CACHE);
    const QString done = folder + u"/generated"_s;
    // The marker is written last, so its presence means an earlier generation ran to the end. It
    // does not record the population: after a change to Patients the folder has to be deleted by
    // hand.
    const bool ready = QFile::exists(done);
    if (!ready) {
        // Without the marker the folder may hold a half-generated hospital, so it is emptied
        // before the connection opens its files there.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
    }
    hospitaldb::registerProcedures();
    hospital = std::make_unique<ado::Connection>();
    hospital->Open(u"Engine=SQLite;Data Folder="_s + folder);
    hospital->setDefaultDatabase(u"CLINICAL_AREA"_s);
    if (!ready) {
        std::fprintf(stderr, "Generating %lld patients into %s ...\n", static_cast<long long>(Patients),
                     qPrintable(folder));
        QElapsedTimer timer;
        timer.start();
        hospitaldb::createOrUpgrade(*hospital);
        hospitaldb::PatientGenerator::generate(*hospital, Patients);
        // Opening for writing is enough to create the file; it stays empty. Without it the next
        // run would throw this hospital away and generate it again.
        QFile marker(done);
        if (!marker.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot mark the cache as complete");
        std::fprintf(stderr, "... in %.1f s\n", static_cast<double>(timer.elapsed()) / 1000.0);
    }
}

// The patient of call i, spread over the whole population.
qint64 patient(int i)
{
    // Call 0 gives 101, call 1 gives 15720 and call 63 gives 984098, so the 64 variants are all
    // different and reach across the population without wrapping. The same i gives the same
    // patient on every run, which keeps timings comparable.
    return (static_cast<qint64>(i) * 15619 + 101) % Patients;
}

// boxes(i) returns what follows the type in the argument list: hospital number, admission number,
// last name, with an empty string for a box not used.
void search(benchmark::State &state, const QString &type,
            const std::function<QList<ado::Variant>(int)> &boxes)
{
    // Built before the loop so that making names and numbers is not timed.
    QList<QList<ado::Variant>> calls;
    for (int i = 0; i < Variants; ++i)
        calls << (QList<ado::Variant>{type} + boxes(i));
    qint64 rows = 0;
    int i = 0;
    for (auto _ : state) {
        const ado::Recordset rs =
            hospital->ExecuteProcedure(u"CLINICAL_AREA..sp_VEKU_Patientsearch"_s, calls.at(i++ % Variants));
        rows += rs.RecordCount();
        benchmark::DoNotOptimize(rs);
    }
    state.counters["rows_per_search"] =
        benchmark::Counter(static_cast<double>(rows) / static_cast<double>(state.iterations()));
}

void BM_LastNamePrefix_AllOutPatients(benchmark::State &state)
{
    search(state, u"2"_s, [](int i) {
        return QList<ado::Variant>{u""_s, u""_s, hospitaldb::PatientGenerator::lastName(patient(i))};
    });
}

void BM_LastNamePrefix_CurrentOutPatients(benchmark::State &state)
{
    search(state, u"1"_s, [](int i) {
        return QList<ado::Variant>{u""_s, u""_s, hospitaldb::PatientGenerator::lastName(patient(i))};
    });
}

void BM_LastNamePrefix_VekuPatients(benchmark::State &state)
{
    search(state, u"4"_s, [](int i) {
        // Only the first five letters are searched, where the two benchmarks above pass the whole
        // generated name.
        return QList<ado::Variant>{u""_s, u""_s, hospitaldb::PatientGenerator::lastName(patient(i)).left(5)};
    });
}

void BM_HospitalNumber(benchmark::State &state)
{
    search(state, u"2"_s, [](int i) {
        // The number is worked out here, 10000101 for call 0, and has to agree with the
        // generator's numbering; rows_per_search near 0 would show that it no longer does.
        return QList<ado::Variant>{QString::number(10000000 + patient(i)), u""_s, u""_s};
    });
}

void BM_AdmissionNumber_OutPatient(benchmark::State &state)
{
    search(state, u"2"_s, [](int i) {
        // Built the same way with a letter at the end: call 0 asks for 50000101B.
        return QList<ado::Variant>{u""_s, QString::number(50000000 + patient(i)) + u"B"_s, u""_s};
    });
}

void BM_AdmissionNumber_InPatient(benchmark::State &state)
{
    // Current admissions, as the in-patient list shows only those.
    const ado::Recordset current = hospital->Execute(
        u"SELECT IdNum FROM PATIENT_DATA.tbPatient WHERE DischargeDate IS NULL ORDER BY IdNum"_s);
    // Steps of 97 through the ordered list: with 1,000 admissions call 11 takes row 1067 % 1000 =
    // 67. The count is the divisor, so at least one current admission is needed. Capturing by
    // reference is enough, as search() uses the lambda only before it returns.
    search(state, u"6"_s, [&](int i) {
        return QList<ado::Variant>{u""_s, current.rows().at(i * 97 % current.RecordCount()).at(0), u""_s};
    });
}

// Three letters on a million patients: tens of thousands share them, few of them are here now.
void shortPrefix(benchmark::State &state, const QString &type)
{
    // The four callers differ only in type, so they search the same 64 prefixes and their times
    // can be compared.
    search(state, type, [](int i) {
        return QList<ado::Variant>{u""_s, u""_s, hospitaldb::PatientGenerator::lastName(patient(i)).left(3)};
    });
}

void BM_ShortLastNamePrefix_CurrentOutPatients(benchmark::State &state)
{
    shortPrefix(state, u"1"_s);
}

void BM_ShortLastNamePrefix_CurrentEmergencies(benchmark::State &state)
{
    shortPrefix(state, u"5"_s);
}

void BM_ShortLastNamePrefix_CurrentInPatients(benchmark::State &state)
{
    shortPrefix(state, u"6"_s);
}

void BM_ShortLastNamePrefix_CurrentVekuPatients(benchmark::State &state)
{
    shortPrefix(state, u"3"_s);
}

BENCHMARK(BM_LastNamePrefix_AllOutPatients)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LastNamePrefix_CurrentOutPatients)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LastNamePrefix_VekuPatients)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HospitalNumber)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdmissionNumber_OutPatient)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdmissionNumber_InPatient)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShortLastNamePrefix_CurrentOutPatients)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShortLastNamePrefix_CurrentEmergencies)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShortLastNamePrefix_CurrentInPatients)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShortLastNamePrefix_CurrentVekuPatients)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // After Initialize, which takes the benchmark flags out of the arguments, and before the run,
    // whose functions use the connection unchecked.
    openHospital();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Closed here while app still exists; left to itself, the global would be destroyed only after
    // main has returned.
    hospital.reset();
    return 0;
}
