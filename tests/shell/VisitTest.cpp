// The visit window on a real database: what a visit sends and stores, one visit a day per
// admission by the database's clock, and the list of earlier visits.
#include "UnitRecordTest.h"

#include "platform/controls/DatePicker.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/OptionGroup.h"
#include "platform/forms/Twips.h"
#include "shell/frmVEKUVisit.h"

#include <QLineEdit>
#include <QPushButton>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using Script = std::function<void(frmVEKUVisit &)>;

constexpr auto AlreadyRegistered = "Patient's visit for this day is already registered.";
// The whole prompt is compared with this text, so the wording here and in the window has to change
// together.
constexpr auto Saved = "Registration Successfully Saved.";

} // namespace

// A test fills the tables, lets openVisit() run a script on the window, and afterwards reads the
// boxes, the recorded calls and tbVEKULogBook. The window comes from frmVEKUVisit::instance() and
// is not made anew for a test, so every script here ends with it closed.
class VisitTest : public UnitRecordTest
{
protected:
    // A patient registered with the unit, with one admission.
    void addRegisteredPatient(const QString &hospNum, const QString &idNum, const QString &vekuNum)
    {
        addPatient(hospNum, idNum);
        db().addVekuPatient(vekuNum, hospNum, idNum);
    }

    // Opens the window as the main window's visit command does, then runs the script on it.
    void openVisit(const QString &hospNum, const QString &idNum, const QString &vekuNum, const Script &script)
    {
        frmVEKUVisit &window = frmVEKUVisit::instance();
        window.txtVEKUNum->setText(vekuNum);
        window.setHospNum(hospNum);
        window.setIdNum(idNum);
        // The script has to be in place before Show(): a modal window holds this function until it
        // is closed, so a click written after Show() would come too late.
        forms::ModalRunner::setScript<frmVEKUVisit>(script);
        window.Show(forms::Form::vbModal);
    }

    // Saves; a refused visit leaves the window open, and it is closed then.
    static void saveThenClose(frmVEKUVisit &w)
    {
        w.cmdSave->click();
        if (w.isLoaded())
            w.cmdClose->click();
    }

    int visitsOf(const QString &idNum)
    {
        return static_cast<int>(
            value(u"SELECT COUNT(*) FROM CLINICAL_AREA..tbVEKULogBook WHERE IdNum = ?"_s, {idNum}).toInt());
    }

    // On PostgreSQL the database's clock is moved to a zone whose date is not the
    // workstation's, so that only the database's day can pass the tests. Two zones 26 hours
    // apart never share a date, so one of them differs from the workstation's.
    void moveTheDatabasesDayAwayFromTheWorkstations()
    {
        // SQLite has no session time zone to set, so there the tests run on the day as it is.
        if (isSqlite())
            return;
        const QString workstationDay = QDate::currentDate().toString(Qt::ISODate);
        // The signs of the Etc zones are reversed: Etc/GMT-14 is 14 hours ahead of UTC and
        // Etc/GMT+12 is 12 hours behind. With a workstation on UTC at 12:00, the first zone
        // already reads 02:00 of the next day and the loop ends. At 05:00 it reads 19:00 of the
        // same day, and the second zone, at 17:00 of the day before, is taken.
        for (const QString &zone : {u"Etc/GMT-14"_s, u"Etc/GMT+12"_s}) {
            // The zone goes into the text because SET takes no bound values. It holds for this
            // session only, so it ends with the test's connection.
            connection().Execute(u"SET TIME ZONE '"_s + zone + u"'"_s);
            if (serverNow().left(10) != workstationDay)
                return;
        }
        // FAIL() leaves only this function; the calling test goes on, already marked as failed.
        FAIL() << "the database's day could not be moved away from the workstation's";
    }
};

TEST_P(VisitTest, SaveSendsTheTwentySevenValuesInOrderAndLogsTheVisit)
{
    addRegisteredPatient(u"100300"_s, u"6001"_s, u"000011"_s);
    openVisit(u"100300"_s, u"6001"_s, u"000011"_s, [](frmVEKUVisit &w) {
        w.txtDiagnosis->setText(u"ESRD"_s);
        // Day and month differ, so a swapped order would show: the call has to carry 01/02/2024,
        // month first.
        w.dtAcutePDStart->setValue(QDate(2024, 1, 2));
        w.optChronicPD->setValue(1, true);
        w.optCatheter->setValue(0, true);
        w.txtWeight->setText(u"61"_s);
        w.txtDiet->setText(u"Renal diet"_s);
        w.txtBloodPressure->setText(u"140/90"_s);
        w.txtFluidRestriction->setText(u"800 mL"_s);
        w.txtBloodType->setText(u"A+"_s);
        w.txtHBsAg->setText(u"Non-reactive"_s);
        w.txtNewdialysis->setText(u"None"_s);
        w.txtReson->setText(u"-"_s);
        w.dtRejected->setValue(QDate(2024, 12, 31));
        w.txtComments->setText(u"Exit site clean"_s);
        w.optPurpose->setValue(2, true);
        saveThenClose(w);
    });

    // The values are compared by position. A place without a text stays in the list as empty text,
    // so the two captions are at indexes 9 and 10 and the user's number comes last, at 26.
    const QStringList expected{
        u"100300"_s,     u"6001"_s, u"000011"_s,     QString(),         QString(),
        QString(),       u"ESRD"_s, u"01/02/2024"_s, QString(),         u"  CIPD-C"_s,
        u"  Silatic "_s, u"61"_s,   QString(),       u"Renal diet"_s,   u"140/90"_s,
        u"800 mL"_s,     QString(), u"A+"_s,         u"Non-reactive"_s, u"None"_s,
        u"-"_s,          QString(), QString(),       u"12/31/2024"_s,   u"Exit site clean"_s,
        QString(),       u"1001"_s};
    ASSERT_EQ(registerCalls().size(), 1);
    EXPECT_EQ(registerCalls().at(0), expected);
    EXPECT_TRUE(everyValueIsText());
    expectOnlyBox(QString::fromLatin1(Saved));
    EXPECT_FALSE(frmVEKUVisit::instance().isLoaded());

    const ado::Recordset logged = connection().Execute(
        u"SELECT HospNum, VEKUNum, TransDate, Diagnosis, ChronicPDType, BP, RejectionDate, UserID "
        u"FROM CLINICAL_AREA..tbVEKULogBook WHERE IdNum = ?"_s,
        {u"6001"_s});
    ASSERT_EQ(logged.RecordCount(), 1);
    EXPECT_EQ(logged.Fields(u"HospNum"_s).Value().toText(), u"100300"_s);
    EXPECT_EQ(logged.Fields(u"VEKUNum"_s).Value().toText(), u"000011"_s);
    // Only the first ten characters, the date, are compared, and with the database's day, not the
    // workstation's.
    EXPECT_EQ(logged.Fields(u"TransDate"_s).Value().toText().left(10), serverToday().toString(Qt::ISODate));
    EXPECT_EQ(logged.Fields(u"Diagnosis"_s).Value().toText(), u"ESRD"_s);
    EXPECT_EQ(logged.Fields(u"ChronicPDType"_s).Value().toText(), u"CIPD-C"_s);
    EXPECT_EQ(logged.Fields(u"BP"_s).Value().toText(), u"140/90"_s);
    EXPECT_EQ(logged.Fields(u"RejectionDate"_s).Value().toText(), u"2024-12-31"_s);
    EXPECT_EQ(logged.Fields(u"UserID"_s).Value().toText(), u"1001"_s);
}

TEST_P(VisitTest, ASecondVisitOfTheAdmissionOnTheSameDayIsRefusedAndNothingIsSaved)
{
    // Moved before the first visit, so that both visits are dated in the same zone.
    moveTheDatabasesDayAwayFromTheWorkstations();
    addRegisteredPatient(u"100400"_s, u"6101"_s, u"000012"_s);
    openVisit(u"100400"_s, u"6101"_s, u"000012"_s, saveThenClose);
    expectOnlyBox(QString::fromLatin1(Saved));
    // The first visit's box has to go, or the check for a single box after the second visit would
    // meet both.
    forms::MsgBoxScript::clear();

    // Noted inside the script, since the window is closed again by the time openVisit() returns.
    bool stayedOpen = false;
    openVisit(u"100400"_s, u"6101"_s, u"000012"_s, [&stayedOpen](frmVEKUVisit &w) {
        w.txtDiagnosis->setText(u"Second visit"_s);
        w.cmdSave->click();
        stayedOpen = w.isLoaded();
        w.cmdClose->click();
    });
    expectOnlyBox(QString::fromLatin1(AlreadyRegistered));
    EXPECT_TRUE(stayedOpen);
    // The one call is the first visit's: the refused one is turned away before anything is sent.
    EXPECT_EQ(registerCalls().size(), 1);
    EXPECT_EQ(visitsOf(u"6101"_s), 1);
    // An unchanged count would also fit a first row overwritten by the second visit; this rules
    // that out.
    EXPECT_EQ(
        value(u"SELECT COUNT(*) FROM CLINICAL_AREA..tbVEKULogBook WHERE Diagnosis = ?"_s, {u"Second visit"_s})
            .toInt(),
        0);
}

TEST_P(VisitTest, VisitsOfTwoPatientsOnTheSameDayAreBothAccepted)
{
    addRegisteredPatient(u"100500"_s, u"6201"_s, u"000013"_s);
    addRegisteredPatient(u"100501"_s, u"6202"_s, u"000014"_s);
    openVisit(u"100500"_s, u"6201"_s, u"000013"_s, saveThenClose);
    openVisit(u"100501"_s, u"6202"_s, u"000014"_s, saveThenClose);
    EXPECT_EQ(visitsOf(u"6201"_s), 1);
    EXPECT_EQ(visitsOf(u"6202"_s), 1);
    ASSERT_EQ(forms::MsgBoxScript::shown().size(), 2);
    for (const forms::MsgBoxScript::Shown &box : forms::MsgBoxScript::shown())
        EXPECT_EQ(box.prompt, QString::fromLatin1(Saved));
}

TEST_P(VisitTest, TheDayOfAnEarlierVisitIsTheDatabasesDay)
{
    struct Case
    {
        const char *name;
        int daysBack;
        const char *time;
        bool refused;
    };
    // The edges of the day decide. If the database's day is the 11th, a visit on the 10th at
    // 23:59:59 lets the new one through, even if it is only seconds old, while one on the 11th at
    // 00:00:00 refuses it.
    const Case cases[] = {
        {"just before midnight yesterday", 1, "23:59:59", false},
        {"at midnight today", 0, "00:00:00", true},
        {"a week ago", 7, "10:00:00", false},
    };
    moveTheDatabasesDayAwayFromTheWorkstations();
    int patient = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a patient of its own, 200601 with admission 6401 for the first, so a visit
        // left by one case cannot refuse the next.
        const QString hospNum = u"20060"_s + QString::number(++patient);
        const QString idNum = u"640"_s + QString::number(patient);
        const QString vekuNum = u"00002"_s + QString::number(patient);
        addRegisteredPatient(hospNum, idNum, vekuNum);
        const QString earlier =
            serverToday().addDays(-c.daysBack).toString(Qt::ISODate) + u' ' + QString::fromLatin1(c.time);
        db().addVisit(idNum, hospNum, vekuNum, earlier);
        forms::MsgBoxScript::clear();

        openVisit(hospNum, idNum, vekuNum, saveThenClose);
        expectOnlyBox(QString::fromLatin1(c.refused ? AlreadyRegistered : Saved));
        // A refusal leaves just the row added above; an accepted visit makes it two.
        EXPECT_EQ(visitsOf(idNum), c.refused ? 1 : 2);
    }
}

TEST_P(VisitTest, WithNoOptionChosenTheTypeAndCatheterGoAsEmptyText)
{
    addRegisteredPatient(u"100600"_s, u"6301"_s, u"000015"_s);
    openVisit(u"100600"_s, u"6301"_s, u"000015"_s, saveThenClose);
    ASSERT_EQ(registerCalls().size(), 1);
    EXPECT_EQ(registerCalls().at(0).at(9), QString());
    EXPECT_EQ(registerCalls().at(0).at(10), QString());
    EXPECT_TRUE(everyValueIsText());
    const ado::Recordset logged = connection().Execute(
        u"SELECT ChronicPDType, Catheter FROM CLINICAL_AREA..tbVEKULogBook WHERE IdNum = ?"_s, {u"6301"_s});
    ASSERT_EQ(logged.RecordCount(), 1);
    // Empty text in the call ends up as NULL in the table, not as an empty string.
    EXPECT_TRUE(logged.Fields(u"ChronicPDType"_s).Value().isNull());
    EXPECT_TRUE(logged.Fields(u"Catheter"_s).Value().isNull());
}

TEST_P(VisitTest, TheVisitSendsItsOwnCatheterSpellings)
{
    struct Case
    {
        int index;
        const char *caption;
        const char *stored;
    };
    // The caption is sent exactly as it stands, spaces and spelling included, while the table gets
    // a trimmed and respelled name: "  Tenchkoff" is stored as Tenckhoff.
    const Case cases[] = {
        {0, "  Silatic ", "Silastic"}, {1, "  Stiff", "Stiff"}, {2, "  Tenchkoff", "Tenckhoff"}};
    int patient = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        const QString hospNum = u"10070"_s + QString::number(++patient);
        const QString idNum = u"650"_s + QString::number(patient);
        addRegisteredPatient(hospNum, idNum, u"00003"_s + QString::number(patient));
        QString caption;
        openVisit(hospNum, idNum, u"00003"_s + QString::number(patient), [&](frmVEKUVisit &w) {
            caption = w.optCatheter->Caption(c.index);
            w.optCatheter->setValue(c.index, true);
            saveThenClose(w);
        });
        EXPECT_EQ(caption, QString::fromLatin1(c.caption));
        EXPECT_EQ(registerCalls().constLast().at(10), QString::fromLatin1(c.caption));
        EXPECT_EQ(
            value(u"SELECT Catheter FROM CLINICAL_AREA..tbVEKULogBook WHERE IdNum = ?"_s, {idNum}).toText(),
            QString::fromLatin1(c.stored));
    }
}

TEST_P(VisitTest, ViewPreviousVisitsListsThePatientsVisitsAndTallensTheWindow)
{
    addRegisteredPatient(u"100800"_s, u"6601"_s, u"000041"_s);
    addRegisteredPatient(u"100801"_s, u"6602"_s, u"000042"_s);
    db().addVisit(u"6601"_s, u"100800"_s, u"000041"_s, u"2025-01-06 09:00:00"_s);
    db().addVisit(u"6601"_s, u"100800"_s, u"000041"_s, u"2025-02-03 09:30:00"_s);
    // A visit of another patient, which must not appear: the procedure is asked by hospital number
    // and has to give 2 records, not 3.
    db().addVisit(u"6602"_s, u"100801"_s, u"000042"_s, u"2025-02-04 10:00:00"_s);
    // The expected content is taken from the procedure itself, so the grid is checked for showing
    // the same fields and records in the same order.
    const ado::Recordset visits =
        connection().ExecuteProcedure(u"CLINICAL_AREA..sp_VEKU_GetVisits"_s, {u"100800"_s});
    ASSERT_EQ(visits.RecordCount(), 2);

    openVisit(u"100800"_s, u"6601"_s, u"000041"_s, [&visits](frmVEKUVisit &w) {
        EXPECT_LT(forms::twips::height(&w), 8820);
        w.cmdView->click();
        EXPECT_EQ(forms::twips::height(&w), 8820);
        const controls::FlexGrid &grid = *w.grdTable;
        EXPECT_EQ(grid.ColWidth(0), 100);
        EXPECT_EQ(grid.ColWidth(1), 1100);
        EXPECT_EQ(grid.ColWidth(2), 2100);
        EXPECT_EQ(grid.ColWidth(3), 1000);
        EXPECT_EQ(grid.ColWidth(4), 3000);
        // Row 0 holds the field names and column 0 stays outside the data, so record r, field f is
        // at row r + 1, column f + 1; two records need three rows.
        EXPECT_EQ(grid.Rows(), 1 + visits.RecordCount());
        EXPECT_EQ(grid.Cols(), 1 + visits.FieldCount());
        for (int field = 0; field < visits.FieldCount(); ++field) {
            EXPECT_EQ(grid.TextMatrix(0, field + 1), visits.fieldNames().at(field));
            for (int record = 0; record < visits.RecordCount(); ++record)
                EXPECT_EQ(grid.TextMatrix(record + 1, field + 1),
                          visits.rows().at(record).at(field).toText());
        }
        w.cmdClose->click();
    });
    EXPECT_TRUE(forms::MsgBoxScript::shown().isEmpty());
}

TEST_P(VisitTest, ViewPreviousVisitsOfAPatientWithoutVisitsLeavesTheGridClearedWithItsWidths)
{
    addRegisteredPatient(u"100900"_s, u"6701"_s, u"000051"_s);
    openVisit(u"100900"_s, u"6701"_s, u"000051"_s, [](frmVEKUVisit &w) {
        w.cmdView->click();
        EXPECT_EQ(forms::twips::height(&w), 8820);
        const controls::FlexGrid &grid = *w.grdTable;
        EXPECT_EQ((QList<int>{grid.ColWidth(0), grid.ColWidth(1), grid.ColWidth(2), grid.ColWidth(3),
                              grid.ColWidth(4)}),
                  (QList<int>{100, 1100, 2100, 1000, 3000}));
        for (int row = 0; row < grid.Rows(); ++row) {
            for (int col = 0; col < grid.Cols(); ++col)
                EXPECT_EQ(grid.TextMatrix(row, col), QString());
        }
        w.cmdClose->click();
    });
    // Looking at the list registers nothing, and an empty list brings up no message.
    EXPECT_TRUE(registerCalls().isEmpty());
    EXPECT_TRUE(forms::MsgBoxScript::shown().isEmpty());
}

// Without this line the TEST_P bodies would not run. Each runs once per engine, and engineName()
// gives the ending of its name, SQLite or PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Engines, VisitTest, testsupport::allEngines(), testsupport::engineName);
