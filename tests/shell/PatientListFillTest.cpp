// The patient list with more rows than one batch: the first screen at once, the rest from the
// event loop; what drops the rows still waiting and what adds them first, on both engines.
#include "support/WindowTest.h"

#include "his/PickerWindow.h"
#include "his/RadiologySearchComponent.h"
#include "platform/controls/ListView.h"
#include "platform/forms/ModalRunner.h"
#include "program/modGlobals.h"
#include "shell/frmPatientList.h"

#include <QApplication>
#include <QHeaderView>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using modGlobals::gRadiologySearch;

// Enough rows for several batches after the first screen.
constexpr int manyRows = 5000;

// Padding to five digits makes text order equal row order: row 0 gives F00000 and row 4999 gives
// F04999. Without it F10 would sort before F9, and the sorting test could not expect the last row
// first.
QString idNumOf(int row)
{
    return u"F%1"_s.arg(row, 5, 10, QLatin1Char('0'));
}

// The found rows repeated to many, each with an admission number of its own in the order of
// the rows, so that the highest number comes last.
ado::Recordset repeated(const ado::Recordset &result, int count)
{
    // With no found row there is nothing to repeat, and the modulo below would divide by zero.
    if (result.rows().isEmpty())
        return result;
    const int idNum = static_cast<int>(result.fieldNames().indexOf(u"IdNum"_s));
    QList<QList<ado::Variant>> rows;
    rows.reserve(count);
    for (int row = 0; row < count; ++row) {
        // The found rows are used in rotation, and the row is copied before its number changes.
        // With the fixture's single patient each copy is ABAD with a different IdNum.
        QList<ado::Variant> made = result.rows().at(row % result.rows().size());
        made[idNum] = idNumOf(row);
        rows.append(made);
    }
    return ado::Recordset(result.fieldNames(), rows);
}

// Items are numbered from 1. Count() covers just the rows already added, so the result is partial
// while rows wait.
QStringList itemTexts(controls::ListView &list)
{
    QStringList texts;
    for (int index = 1; index <= list.ListItems().Count(); ++index)
        texts << list.ListItems().Item(index)->Text();
    return texts;
}

QStringList manyIdNums()
{
    QStringList texts;
    for (int row = 0; row < manyRows; ++row)
        texts << idNumOf(row);
    return texts;
}

// Each turn of the event loop adds a batch while rows wait.
void runUntilFilled(controls::ListView &list)
{
    // The assertion also ends the loop: a fill that stalls with rows still pending returns from
    // here instead of spinning for ever.
    while (list.itemsPending()) {
        const int before = list.ListItems().Count();
        QApplication::processEvents();
        ASSERT_GT(list.ListItems().Count(), before) << "a turn of the event loop added nothing";
    }
    // One more turn after nothing is pending, so that rows wrongly left over from an earlier fill
    // would show up before the caller compares.
    QApplication::processEvents();
}

// The database holds one patient with one open registration. The large result is made by the spy's
// filter, which repeats that row on its way to the window, so no test has to insert thousands of
// records.
class PatientListFillTest : public testsupport::WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        fixture::Patient patient;
        patient.hospNum = u"H001"_s;
        patient.lastName = u"ABAD"_s;
        patient.firstName = u"Ana"_s;
        db().addPatient(patient);
        fixture::OutPatient registration;
        registration.idNum = u"0001B"_s;
        registration.hospNum = u"H001"_s;
        registration.patientType = u"O"_s;
        db().addOutPatient(registration);
        // The filter reads m_rows at each call, not when it is set, so a test can switch between
        // the repeated rows and the procedure's real ones from one search to the next.
        spyOn(u"CLINICAL_AREA"_s, u"sp_VEKU_Patientsearch"_s)
            .setResultFilter(
                [this](const ado::Recordset &r) { return m_rows > 0 ? repeated(r, m_rows) : r; });
    }

    // The window shown on the opening search of many rows, the first screen in the list.
    frmPatientList &openOnManyRows()
    {
        frmPatientList &list = frmPatientList::instance();
        list.Show();
        // The total comes from the whole result, so it reads 5000 although the list holds just its
        // first screen. No events may be processed between Show and these checks, or further
        // batches could arrive.
        EXPECT_EQ(list.lblRecCount->text(), u"Total No. of Records: 5000"_s);
        EXPECT_LT(list.lvwSearchPatient->ListItems().Count(), manyRows) << "filled before it was shown";
        EXPECT_TRUE(list.lvwSearchPatient->itemsPending());
        return list;
    }

    int m_rows = manyRows; // 0: the procedure's own rows
};

TEST_P(PatientListFillTest, TheFirstScreenComesAtOnceAndTheEventLoopAddsTheRest)
{
    frmPatientList &list = openOnManyRows();
    controls::ListView &view = *list.lvwSearchPatient;
    EXPECT_EQ(view.ListItems().Count(), controls::ListViewModel::firstScreenRows);
    EXPECT_EQ(view.ListItems().Item(1)->Text(), idNumOf(0));

    runUntilFilled(view);

    EXPECT_EQ(itemTexts(view), manyIdNums());
    EXPECT_EQ(view.model()->rowCount(), manyRows);
    // The last row checks a sub item too, so that rows added from the event loop are shown to be
    // filled beyond their first column.
    EXPECT_EQ(view.ListItems().Item(manyRows)->SubItems(3), u"ABAD"_s);
}

TEST_P(PatientListFillTest, ANewSearchDropsTheRowsStillWaiting)
{
    struct Case
    {
        QString lastName;
        QStringList rows;
    };
    // One search that finds the real registration and one that finds nothing. The second matters
    // because an empty result adds no rows of its own to cover up old ones.
    const QList<Case> cases{{u"abad"_s, {u"0001B"_s}}, {u"zzz"_s, {}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lastName.toStdString());
        // The previous round left this at 0, and the first search of the round needs the many rows
        // again.
        m_rows = manyRows;
        frmPatientList &list = frmPatientList::instance();
        list.txtLastName->clear();
        list.txtIDNum->setText(u"A"_s);
        list.cmdSearch_Click();
        ASSERT_TRUE(list.lvwSearchPatient->itemsPending());

        // From here the procedure's own rows come through. The event loop has not run since the
        // first search, so its remaining rows are still waiting when the second search starts.
        m_rows = 0;
        list.txtIDNum->clear();
        list.txtLastName->setText(c.lastName);
        list.cmdSearch_Click();
        // Old rows that survived the second search would be added here and spoil the comparison
        // below. For zzz nothing should be pending, so just the closing turn runs.
        runUntilFilled(*list.lvwSearchPatient);

        EXPECT_EQ(itemTexts(*list.lvwSearchPatient), c.rows);
        EXPECT_EQ(list.lvwSearchPatient->model()->rowCount(), c.rows.size());
    }
}

TEST_P(PatientListFillTest, ClosingTheWindowDropsTheRowsStillWaiting)
{
    frmPatientList &list = openOnManyRows();
    // A QPointer becomes null if the view is deleted, so the checks below fail cleanly instead of
    // reading a destroyed object.
    const QPointer<controls::ListView> view = list.lvwSearchPatient.get();

    list.Unload();

    ASSERT_FALSE(view.isNull());
    EXPECT_FALSE(view->itemsPending());
    // Unloading may leave the rows already made in place. What counts is that their number does
    // not grow in the next turn of the event loop.
    const int made = view->ListItems().Count();
    QApplication::processEvents();
    ASSERT_FALSE(view.isNull());
    EXPECT_EQ(view->ListItems().Count(), made);
}

TEST_P(PatientListFillTest, SortingByAColumnSortsEveryRow)
{
    frmPatientList &list = openOnManyRows();
    QApplication::processEvents();
    controls::ListView &view = *list.lvwSearchPatient;

    QHeaderView *header = view.header();
    // A click five pixels inside the left edge of the first column. The first click on a header
    // sorts downwards, so F04999 has to come first; it is the last row of the result, which it
    // could not be if just the rows added so far were sorted.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));

    ASSERT_EQ(view.ListItems().Count(), manyRows);
    EXPECT_EQ(view.ListItems().Item(1)->Text(), idNumOf(manyRows - 1)) << "the highest number first";
    EXPECT_EQ(view.ListItems().Item(manyRows)->Text(), idNumOf(0));
}

TEST_P(PatientListFillTest, PickingARowSeesEveryRow)
{
    // The double click looks the patient up; these rows are not in the hospital's listings.
    gRadiologySearch = std::make_shared<his::RadiologySearchComponent>(QString());
    gRadiologySearch->Initialize_Classes();
    gRadiologySearch->setInitConnection(db().connection());
    // The made-up numbers are missing from the listing, so the double click can open its modal
    // picker. Cancelling it by script keeps the test from waiting there.
    forms::ModalRunner::setScript(u"frmRadiologyPatientListing"_s, [](forms::Form &form) {
        dynamic_cast<his::PickerWindow &>(form).cmdCancel_Click();
    });
    enum class Pick { Click, DoubleClick, ArrowKey };
    for (const Pick pick : {Pick::Click, Pick::DoubleClick, Pick::ArrowKey}) {
        SCOPED_TRACE(static_cast<int>(pick));
        frmPatientList &list = frmPatientList::instance();
        list.txtIDNum->setText(u"A"_s);
        // Each round searches again, because the pick in the round before has already added all
        // the rows.
        list.cmdSearch_Click();
        list.Show();
        QApplication::processEvents();
        controls::ListView &view = *list.lvwSearchPatient;
        ASSERT_TRUE(view.itemsPending());

        // Model indexes count from 0, so this is the second row, the one idNumOf(1) names as
        // F00001.
        const QPoint second = view.visualRect(view.model()->index(1, 1)).center();
        switch (pick) {
        case Pick::Click:
            QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, second);
            break;
        case Pick::DoubleClick:
            QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, second);
            break;
        case Pick::ArrowKey:
            view.setFocus();
            // The first row becomes current without being selected, so the Down key has a defined
            // start and moves to the second row.
            view.selectionModel()->setCurrentIndex(view.model()->index(0, 0), QItemSelectionModel::NoUpdate);
            QTest::keyClick(&view, Qt::Key_Down);
            break;
        }

        EXPECT_FALSE(view.itemsPending());
        EXPECT_EQ(view.ListItems().Count(), manyRows);
        EXPECT_EQ(view.model()->rowCount(), manyRows);
        // The remembered number is checked for the two mouse picks alone; the arrow key case is
        // about the rows being added.
        if (pick != Pick::ArrowKey) {
            EXPECT_EQ(list.IdNum(), idNumOf(1));
        }
    }
}

TEST_P(PatientListFillTest, SearchByKeyboardFindsARowNotYetAdded)
{
    frmPatientList &list = openOnManyRows();
    QApplication::processEvents();
    controls::ListView &view = *list.lvwSearchPatient;
    view.setFocus();

    // The number sought belongs to the very last row, which one turn of the event loop has not
    // reached. Finding it means the search had the waiting rows added first.
    view.keyboardSearch(idNumOf(manyRows - 1));

    ASSERT_TRUE(view.currentIndex().isValid());
    EXPECT_EQ(view.model()->data(view.currentIndex(), Qt::DisplayRole).toString(), idNumOf(manyRows - 1));
}

INSTANTIATE_TEST_SUITE_P(Engines, PatientListFillTest, testsupport::allEngines(), testsupport::engineName);

} // namespace
