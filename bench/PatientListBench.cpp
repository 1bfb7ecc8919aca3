// Filling the patient list with 1,000 found rows: the search button's whole work, from the
// procedure call to the last list item, on SQLite.
#include "fixture/HospitalDatabase.h"

#include "his/CurrentUserComponent.h"
#include "platform/ado/Connection.h"
#include "platform/controls/ListItems.h"
#include "platform/controls/ListView.h"
#include "platform/forms/DefaultInstances.h"
#include "platform/forms/MsgBox.h"
#include "program/modGlobals.h"
#include "shell/frmPatientList.h"

#include <QApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int FoundRows = 1000;

void BM_FillPatientList(benchmark::State &state)
{
    fixture::HospitalDatabase db(ado::ConnectionString::Engine::Sqlite);
    db.addHospitalInfo();
    db.connection()->BeginTrans();
    for (int i = 0; i < FoundRows; ++i) {
        const QString hospNum = QString::number(2000000 + i);
        db.addPatient({.hospNum = hospNum, .lastName = u"Santos"_s, .firstName = u"Patient %1"_s.arg(i)});
        db.addOutPatient({.idNum = QString::number(800000 + i) + u'B', .hospNum = hospNum});
    }
    db.connection()->CommitTrans();
    modGlobals::gCurrentUser =
        his::CurrentUserComponent::forSession(db.connection(), u"1001"_s, u"Bench Nurse"_s, u"localhost"_s);

    frmPatientList &list = frmPatientList::instance();
    list.txtLastName->setText(u"SANTOS"_s);
    for (auto _ : state) {
        list.cmdSearch_Click();
        // Every row in the list: the rows after the first screen come from the event loop.
        while (list.lvwSearchPatient->itemsPending())
            QApplication::processEvents();
        if (list.lvwSearchPatient->ListItems().Count() != FoundRows)
            state.SkipWithError("the search did not find every row");
    }
    forms::DefaultInstances::destroyAll();
    modGlobals::reset();
}
BENCHMARK(BM_FillPatientList)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    forms::MsgBoxScript::enable();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
