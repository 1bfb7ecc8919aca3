// The registration save on SQLite from several workstations at once: each workstation is a
// process of its own with its own connection, all saving new registrations at the same time.
// Time is the wall time from the start signal until the last process has saved its share.
// Also one workstation's save on each engine (PostgreSQL over its local socket) with the
// statements it sends, counted on SQLite's connection: a new registration and a re-save.
#include "fixture/HospitalDatabase.h"
#include "hospitaldb/HospitalDatabases.h"
#include "hospitaldb/PatientGenerator.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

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

using Engine = ado::ConnectionString::Engine;

constexpr int OneWorkstationSaves = 400;

// Counts the statements SQLite runs on the connection, not those of triggers.
class StatementCounter
{
public:
    explicit StatementCounter(ado::Connection &connection)
    {
        if (connection.engine() != Engine::Sqlite)
            return;
        m_db = connection.sqliteHandle();
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &StatementCounter::traced, this);
    }
    ~StatementCounter()
    {
        if (m_db)
            sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
    }
    StatementCounter(const StatementCounter &) = delete;
    StatementCounter &operator=(const StatementCounter &) = delete;

    bool counting() const { return m_db != nullptr; }
    qint64 statements() const { return m_statements; }

private:
    static int traced(unsigned, void *context, void *, void *text)
    {
        if (std::strncmp(static_cast<const char *>(text), "--", 2) != 0)
            ++static_cast<StatementCounter *>(context)->m_statements;
        return 0;
    }

    sqlite3 *m_db = nullptr;
    qint64 m_statements = 0;
};

// Admissions of generated patients not registered with the unit yet.
QList<QList<ado::Variant>> unregistered(ado::Connection &connection, int count)
{
    return connection
        .Execute(u"SELECT p.HospNum, p.IdNum FROM PATIENT_DATA.tbPatient p WHERE NOT EXISTS (SELECT 1 FROM "
                 u"CLINICAL_AREA.tbVEKUPatient v WHERE v.HospNum = p.HospNum) ORDER BY p.IdNum LIMIT ?"_s,
                 {count})
        .rows();
}

// kind 0: a new registration each time; kind 1: the same registration saved again by its number.
void OneWorkstation(benchmark::State &state)
{
    const auto engine = static_cast<Engine>(state.range(0));
    const bool resave = state.range(1) == 1;
    std::unique_ptr<fixture::HospitalDatabase> db;
    try {
        db = std::make_unique<fixture::HospitalDatabase>(engine);
    } catch (const std::exception &error) {
        state.SkipWithError(error.what());
        return;
    }
    ado::Connection &connection = *db->connection();
    hospitaldb::PatientGenerator::generate(connection, OneWorkstationSaves * 20);
    const QList<QList<ado::Variant>> admissions = unregistered(connection, OneWorkstationSaves + 1);
    if (admissions.size() <= OneWorkstationSaves) {
        state.SkipWithError("too few admissions to register");
        return;
    }
    QString number;
    if (resave) {
        const QList<ado::Variant> &first = admissions.first();
        number = connection
                     .ExecuteProcedure(u"CLINICAL_AREA..sp_VEKU_RegisterPatient"_s,
                                       registration(first.at(0).toText(), first.at(1).toText()))
                     .Fields(0)
                     .Value()
                     .toText();
    }
    qsizetype next = 1;
    const StatementCounter counter(connection);
    for (auto _ : state) {
        const QList<ado::Variant> &admission = resave ? admissions.first() : admissions.at(next++);
        QList<ado::Variant> values = registration(admission.at(0).toText(), admission.at(1).toText());
        values[2] = number;
        benchmark::DoNotOptimize(
            connection.ExecuteProcedure(u"CLINICAL_AREA..sp_VEKU_RegisterPatient"_s, values));
    }
    if (counter.counting())
        state.counters["statements/save"] =
            static_cast<double>(counter.statements()) / static_cast<double>(state.iterations());
}

BENCHMARK(OneWorkstation)
    ->ArgNames({"engine", "resave"})
    ->ArgsProduct({{static_cast<int>(Engine::Sqlite), static_cast<int>(Engine::Postgres)}, {0, 1}})
    ->Iterations(OneWorkstationSaves)
    ->Unit(benchmark::kMicrosecond);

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
