// Opening the services window for a patient with 1,000 requests and 500 results of each kind,
// and bringing each tab to the front, on SQLite: every step the user waits for.
#include "fixture/HospitalDatabase.h"

#include "his/CurrentUserComponent.h"
#include "his/NursingRequestComponent.h"
#include "his/NursingResultsComponent.h"
#include "his/RadiologySearchComponent.h"
#include "platform/ado/Connection.h"
#include "platform/forms/DefaultInstances.h"
#include "platform/forms/MsgBox.h"
#include "program/modGlobals.h"
#include "workspace/frmFinal.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace modGlobals;

namespace {

constexpr int Requests = 1000;
constexpr int Results = 500;
// The trailing letter keeps this number from reading as numeric, the form the charging code looks
// up among outpatients, and it matches the row addOutPatient writes below.
const QString idNum = u"0001B"_s;
const QString hospNum = u"H001"_s;

// Gives one patient 1000 requests, then runs 500 passes that each add six results (X-ray, two
// kinds of imaging, heart, therapy and laboratory), 3000 results in all.
void addPatientData(fixture::HospitalDatabase &db)
{
    db.addHospitalInfo();
    db.addPatient({.hospNum = hospNum, .lastName = u"ABAD"_s, .firstName = u"Ana"_s});
    db.addOutPatient({.idNum = idNum, .hospNum = hospNum});
    // One transaction around the 4000 adds spares SQLite a separate commit for each, which would
    // make the set-up far slower.
    db.connection()->BeginTrans();
    for (int i = 0; i < Requests; ++i) {
        fixture::NurseRequest request{.hospNum = hospNum,
                                      .idNum = idNum,
                                      .itemCode = u"D%1"_s.arg(i),
                                      .description = u"ITEM %1"_s.arg(i)};
        // Even numbers get a process date and odd ones stay without, so 1000 requests split into
        // 500 and 500. The row check in BM_OpenServicesWindow rests on this split.
        if (i % 2 == 0)
            request.processDate = u"2025-01-06 10:00:00"_s;
        db.addRequest(request);
    }
    for (int i = 0; i < Results; ++i) {
        const fixture::RadiologyResult result{.transNo = QString::number(i),
                                              .idNum = idNum,
                                              .hospNum = hospNum,
                                              .examName = u"EXAM %1"_s.arg(i),
                                              .doctorLastName = u"REYES"_s,
                                              .interpretation = u"Normal study."_s};
        db.addXrayResult(result);
        db.addImagingResult(u"2"_s, result);
        db.addImagingResult(u"3"_s, result);
        db.addHeartResult(
            {.requestNo = QString::number(i), .idNum = idNum, .hospNum = hospNum, .examName = u"ECG"_s});
        db.addPTResult({.refNo = QString::number(i),
                        .requestNo = QString::number(i),
                        .idNum = idNum,
                        .hospNum = hospNum,
                        .examName = u"THERAPY"_s});
        db.addLabExam({.hospNum = hospNum,
                       .idNum = idNum,
                       .requestNum = QString::number(i),
                       .labExamId = u"FBS"_s,
                       .labExam = u"FASTING BLOOD SUGAR"_s});
    }
    db.connection()->CommitTrans();
}

// Fills the shared globals with session objects. Some are handed the database's connection, so db
// has to outlive them, which Fixture arranges.
void startSession(fixture::HospitalDatabase &db)
{
    gCurrentUser =
        his::CurrentUserComponent::forSession(db.connection(), u"1001"_s, u"Bench Nurse"_s, u"localhost"_s);
    gRadiologySearch = std::make_shared<his::RadiologySearchComponent>();
    gRadiologySearch->setInitConnection(db.connection());
    gNursingRequest = std::make_shared<his::NursingRequestComponent>();
    gNursingResults = std::make_shared<his::NursingResultsComponent>();
}

// Both benchmarks call this with the timer paused, so that each timed pass starts from the same
// flags whatever the pass before did to them.
void raiseLoadFlags()
{
    gLoadUltrasound = gLoadCT = gLoadLab = gLoadXray = gLoadSpare = gLoadRequests = gLoadClinical =
        gLoadNuclear = true;
}

// As the patient list hands the patient over.
void open(frmFinal &w)
{
    w.setIdNum(idNum);
    w.txtHospNum->setText(hospNum);
    w.txtIDNum->setText(idNum);
    w.Show();
}

// Ties the data and the session globals to one benchmark run. The db member is destroyed after the
// destructor's body, so the connection still exists while windows and globals are torn down.
struct Fixture
{
    Fixture() : db(ado::ConnectionString::Engine::Sqlite)
    {
        addPatientData(db);
        startSession(db);
    }
    ~Fixture()
    {
        // Windows go before the globals, so that a window being destroyed can still reach the
        // session objects.
        forms::DefaultInstances::destroyAll();
        modGlobals::reset();
    }
    fixture::HospitalDatabase db;
};

void BM_OpenServicesWindow(benchmark::State &state)
{
    // Built outside the timed loop. The library may call this function several times to settle on
    // an iteration count, and each call gets a fresh database.
    const Fixture fixture;
    frmFinal &w = frmFinal::instance();
    for (auto _ : state) {
        state.PauseTiming();
        // Unloading first makes each pass open the window anew instead of showing one that is
        // already loaded.
        w.Unload();
        raiseLoadFlags();
        state.ResumeTiming();
        open(w);
    }
    // Guards against timing a window that failed to fill: 1000 / 2 + 1 = 501 rows, the 500
    // requests without a process date and one row more.
    if (w.mshflexProcessed->Item(1)->Rows() != Requests / 2 + 1)
        state.SkipWithError("the pending list lacks rows");
}
BENCHMARK(BM_OpenServicesWindow)->Unit(benchmark::kMillisecond);

// Brings the tab to the front for a freshly picked patient: the tab's list is fetched.
void BM_SwitchToTab(benchmark::State &state)
{
    const int main = static_cast<int>(state.range(0));
    const int sub = static_cast<int>(state.range(1));
    const Fixture fixture;
    frmFinal &w = frmFinal::instance();
    raiseLoadFlags();
    open(w);
    for (auto _ : state) {
        state.PauseTiming();
        // Moves both tab controls off their targets, so that the timed setTab is a real change:
        // for {1, 3} they rest on 0 and 0, for {0, 0} on 2 and 1.
        w.tabSSTab1->setTab(main == 0 ? 2 : 0);
        w.tabSSTab2->setTab(sub == 0 ? 1 : 0);
        // Raised after the tabs have moved away, so that anything those untimed switches do to the
        // flags is undone before the timer resumes.
        raiseLoadFlags();
        w.setIdNum(idNum);
        state.ResumeTiming();
        w.tabSSTab1->setTab(main);
        if (main == 1)
            w.tabSSTab2->setTab(sub);
    }
}
// (main tab, result sub-tab): requests, then X-ray, ultrasound, heart, laboratory, CT, rehab, nuclear.
BENCHMARK(BM_SwitchToTab)
    ->ArgNames({"tab", "sub"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({1, 2})
    ->Args({1, 3})
    ->Args({1, 4})
    ->Args({1, 5})
    ->Args({1, 6})
    ->Args({2, 0})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Has to precede QApplication, which picks its platform plugin on construction; with
    // "offscreen" no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    forms::MsgBoxScript::enable();
    // QApplication has by now taken the Qt options out of argc and argv, which leaves the rest for
    // the benchmark library.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
