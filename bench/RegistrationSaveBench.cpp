// The registration save on SQLite from several workstations at once: each workstation is a
// process of its own with its own connection, all saving new registrations at the same time.
// Time is the wall time from the start signal until the last process has saved its share.
#include "hospitaldb/HospitalDatabases.h"
#include "hospitaldb/PatientGenerator.h"

#include "platform/ado/Connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int SavesPerProcess = 25;
constexpr int Rounds = 6;
constexpr int MostProcesses = 8;
// Enough admissions for every round to register patients not yet registered.
constexpr qint64 Patients = 20000;

QString connectionString(const QString &folder)
{
    return u"Engine=SQLite;Data Folder="_s + folder;
}

// The 29 values of the registration window for one admission.
QList<ado::Variant> registration(const QString &hospNum, const QString &idNum)
{
    return {hospNum,         idNum,
            u""_s,           u"CIPD-C"_s,
            u""_s,           u"Juan (husband)"_s,
            u"ESRD"_s,       u"03/01/2024"_s,
            u"04/15/2024"_s, u"CIPD-C"_s,
            u"Tenckhoff"_s,  u"58 kg"_s,
            u""_s,           u"Low salt"_s,
            u"130/80"_s,     u"1 L"_s,
            u"05/01/2024"_s, u"O+"_s,
            u"Negative"_s,   u""_s,
            u""_s,           u""_s,
            u""_s,           u""_s,
            u"Stable"_s,     u"Active"_s,
            u"1001"_s,       u"Prescription"_s,
            u"Y"_s};
}

// A workstation: opens its connection, says "ready", waits for a line on standard input, saves
// the registrations of admissions first..first+count-1 (in admission number order), says "done".
int worker(const QString &folder, int first, int count)
{
    hospitaldb::registerProcedures();
    ado::Connection connection;
    connection.Open(connectionString(folder));
    connection.setDefaultDatabase(u"CLINICAL_AREA"_s);
    const ado::Recordset rs = connection.Execute(
        u"SELECT HospNum, IdNum FROM PATIENT_DATA.tbPatient ORDER BY IdNum LIMIT ? OFFSET ?"_s,
        {count, first});
    std::printf("ready\n");
    std::fflush(stdout);
    char go[8];
    if (!std::fgets(go, sizeof go, stdin))
        return 1;
    for (const QList<ado::Variant> &row : rs.rows())
        connection.ExecuteProcedure(u"sp_VEKU_RegisterPatient"_s,
                                    registration(row.at(0).toText(), row.at(1).toText()));
    std::printf("done\n");
    std::fflush(stdout);
    return 0;
}

struct Hospital
{
    // On the build's own disk, not a memory file system: the syncs are what is measured.
    QTemporaryDir folder{QDir::currentPath() + u"/veku-bench-registration-XXXXXX"_s};
    int nextAdmission = 0;

    Hospital()
    {
        if (!folder.isValid())
            throw std::runtime_error("cannot make the benchmark's data folder");
        hospitaldb::registerProcedures();
        ado::Connection connection;
        connection.Open(connectionString(folder.path()));
        hospitaldb::createOrUpgrade(connection);
        hospitaldb::PatientGenerator::generate(connection, Patients);
    }
};

Hospital &hospital()
{
    static Hospital instance;
    return instance;
}

void RegistrationSave(benchmark::State &state)
{
    const int processes = static_cast<int>(state.range(0));
    Hospital &place = hospital();
    double seconds = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<QProcess>> workers;
        for (int i = 0; i < processes; ++i) {
            auto process = std::make_unique<QProcess>();
            process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process->start(QCoreApplication::applicationFilePath(),
                           {u"--worker"_s, place.folder.path(), QString::number(place.nextAdmission),
                            QString::number(SavesPerProcess)});
            place.nextAdmission += SavesPerProcess;
            workers.push_back(std::move(process));
        }
        for (auto &process : workers) {
            if (!process->waitForReadyRead(60000) || !process->readLine().startsWith("ready")) {
                state.SkipWithError("a workstation did not start");
                return;
            }
        }
        QElapsedTimer timer;
        timer.start();
        for (auto &process : workers)
            process->write("go\n");
        for (auto &process : workers) {
            if (!process->waitForFinished(300000) || process->exitCode() != 0 ||
                !process->readAll().contains("done")) {
                state.SkipWithError("a workstation's saves failed");
                return;
            }
        }
        const double elapsed = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(elapsed);
        seconds += elapsed;
    }
    if (seconds > 0)
        state.counters["saves/s"] =
            static_cast<double>(state.iterations()) * processes * SavesPerProcess / seconds;
}

BENCHMARK(RegistrationSave)
    ->Arg(1)
    ->Arg(MostProcesses)
    ->Iterations(Rounds)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 5 && std::strcmp(argv[1], "--worker") == 0) {
        try {
            return worker(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
        } catch (const std::exception &error) {
            std::fprintf(stderr, "%s\n", error.what());
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
