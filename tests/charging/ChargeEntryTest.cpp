// The charge entry window driven as the user commits its cells, and its save: one slip, every
// row written by its department, all or nothing, and no two saves with one slip number.
#include "support/WindowTest.h"

#include "charging/ChargeSave.h"
#include "charging/clsPDAF.h"
#include "charging/frmPDAF.h"
#include "charging/frmRequest.h"
#include "his/CurrentUserComponent.h"
#include "his/DrugComponent.h"
#include "his/DrugListComponent.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Transaction.h"
#include "platform/base/Error.h"
#include "platform/forms/ModalRunner.h"
#include "platform/report/ReportDocument.h"
#include "program/modGlobals.h"
#include "program/modMain.h"
#include "support/ReportPageText.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <gtest/gtest.h>

#include <latch>
#include <set>
#include <thread>

using namespace Qt::StringLiterals;
using forms::ModalRunner;

namespace {

// Each test runs against a database filled in SetUp, once for every engine named at the end. The
// helpers play the user at the grid, while written and counter read the tables directly, so a test
// does not rely on the window's own account of what was saved.
class ChargeEntryTest : public testsupport::WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        db().addPatient({.hospNum = u"H1"_s, .lastName = u"CRUZ"_s, .mssClassification = u"C1"_s});
        db().addOutPatient({.idNum = u"500001B"_s, .hospNum = u"H1"_s});
        // A location marks a department that draws on stock: it turns on searchInventory and makes
        // the inventory code equal to the department's id. PH thus gets location 10 and code PH,
        // while CY, MD and LB get no location and no inventory code.
        for (const auto &[id, name, location] : {std::tuple{u"CY"_s, u"PD UNIT"_s, u""_s},
                                                 {u"MD"_s, u"DOCTOR'S FEE"_s, u""_s},
                                                 {u"PH"_s, u"PHARMACY"_s, u"10"_s},
                                                 {u"CS"_s, u"CENTRAL SUPPLY"_s, u"21"_s},
                                                 {u"LB"_s, u"LABORATORY"_s, u""_s}}) {
            db().addRevenueCode({.revenueId = id,
                                 .revenue = name,
                                 .searchInventory = !location.isEmpty(),
                                 .locationId = location.isEmpty() ? std::nullopt : std::optional(location),
                                 .invCode = location.isEmpty() ? std::nullopt : std::optional(id)});
        }
        // The same code is filed in two departments at different rates, 1,200.00 and 950.00, so a
        // lookup that ignored the department would show up as a wrong amount.
        db().addExam({.revenueId = u"CY"_s, .itemCode = u"PET01"_s, .name = u"PET"_s, .rateCents = 120000});
        db().addExam({.revenueId = u"LB"_s, .itemCode = u"PET01"_s, .name = u"PET"_s, .rateCents = 95000});
        db().addExam({.revenueId = u"MD"_s, .itemCode = u"MD001"_s, .name = u"PF"_s, .rateCents = 50000});
        db().addItem({.code = u"D1"_s, .name = u"Drug one"_s, .sellingPriceOut = 12.5});
        db().addItem({.code = u"S1"_s,
                      .name = u"Gauze"_s,
                      .itemType = u"S"_s,
                      .sellingPriceOut = 3.35,
                      .locations = {u"21"_s}});
        // The drug components are program-wide objects, so they are connected for each test before
        // the window looks up an item.
        modGlobals::gDrug->InitConnect(modGlobals::gCurrentUser->SQLConnection());
        modGlobals::gDrugList->InitConnection(modGlobals::gCurrentUser->SQLConnection());
    }

    // The window is one shared instance. A test that needs a fresh load has to call Unload before
    // opening it again.
    frmRequest &open()
    {
        frmRequest &w = frmRequest::instance();
        // The patient and the header source are set before ensureLoaded, because loading already
        // reads the patient's class and fund balance.
        w.setIdNum(u"500001B"_s);
        w.setHospNum(u"H1"_s);
        w.setHeaderSource([] { return ChargeHeader{u"H1"_s, u"500001B"_s, u"V1"_s, {}, u"40"_s, u"F"_s}; });
        w.ensureLoaded();
        w.grdInput->setRows(8);
        w.grdInput->ApplyLayout();
        return w;
    }

    // The user types a cell and presses Enter.
    static void enter(frmRequest &w, int row, int col, const QString &text)
    {
        controls::ctlGrid &grid = *w.grdInput;
        // The cursor goes to the cell first, so that a handler asking for the current cell finds
        // the one being confirmed. Setting the text alone is not the commit: the signal with 13,
        // the code of the Enter key, is.
        grid.setCurrentIndex(grid.lines().cellIndex(row, col));
        grid.SetCellText(row, col, text);
        int key = 13;
        Q_EMIT grid.CellConfirmed(key);
    }

    // The department has to be entered first, since the code is looked up within it: PET01 costs
    // 1,200.00 under CY and 950.00 under LB.
    static void line(frmRequest &w, int row, const QString &dept, const QString &code)
    {
        enter(w, row, 1, dept);
        enter(w, row, 2, code);
    }

    // Five lines: the unit's fee, a doctor's fee, a drug, a supply, another department's exam.
    static void fiveLines(frmRequest &w)
    {
        line(w, 1, u"CY"_s, u"PET01"_s);
        line(w, 2, u"MD"_s, u"MD001"_s);
        line(w, 3, u"PH"_s, u"D1"_s);
        // Column 6 is the quantity. Two drugs at 12.50 make 25.00, and the five lines come to
        // 1,200.00 + 500.00 + 25.00 + 3.35 + 950.00 = 2,678.35, the gross that several tests
        // expect.
        enter(w, 3, 6, u"2"_s);
        line(w, 4, u"CS"_s, u"S1"_s);
        line(w, 5, u"LB"_s, u"PET01"_s);
    }

    // Adds up the rows of the tables a save writes to, so 0 after a failed save means that no part
    // of it stayed. This works because SetUp puts no rows in them. The slip counter is checked
    // apart, as it changes a value and adds no row.
    int written()
    {
        int rows = 0;
        for (const QString &table : {u"CLINICAL_AREA.tbVEKUBill"_s, u"CLINICAL_AREA.tbVEKUDoctorCharge"_s,
                                     u"CLINICAL_AREA.tbVEKURequest"_s, u"CLINICAL_AREA.tbVEKUCharges"_s,
                                     u"BILLING.tbStockCard"_s, u"BILLING.tbCompanyPayment"_s})
            rows += db().count(table);
        return rows;
    }

    // Gives the number the next slip will take, not the last one used: at 8 a save returns C8D and
    // leaves 9.
    qint64 counter()
    {
        return connection()
            .Execute(u"SELECT ChargeSlip FROM CLINICAL_AREA.tbVEKUSlip"_s)
            .Fields(0)
            .Value()
            .toVariant()
            .toLongLong();
    }
};

TEST_P(ChargeEntryTest, EachQuantityChangeScalesFromOneUnit)
{
    frmRequest &w = open();
    line(w, 1, u"PH"_s, u"D1"_s);
    ASSERT_EQ(w.grdInput->CellText(1, 7), u"12.50"_s);
    // The order of 3 and then 2 matters. Scaling from the unit price gives 37.50 and then 25.00,
    // whereas multiplying the amount already in the cell would give 75.00 the second time.
    for (const auto &[quantity, amount] : {std::pair{u"3"_s, u"37.50"_s}, {u"2"_s, u"25.00"_s}}) {
        enter(w, 1, 6, quantity);
        EXPECT_EQ(w.grdInput->CellText(1, 7), amount) << quantity.toStdString();
        EXPECT_EQ(w.grdInput->CellText(1, 12), amount) << "net, no discount";
        EXPECT_EQ(w.txtGross->text(), amount) << "totals follow every change";
    }
}

TEST_P(ChargeEntryTest, AQuantityThatIsNoWholeNumberFrom1To32767IsRefused)
{
    frmRequest &w = open();
    line(w, 1, u"PH"_s, u"D1"_s);
    // The values cover zero, a negative number, a fraction, one more than the upper limit and
    // plain text.
    for (const QString &bad : {u"0"_s, u"-2"_s, u"1.5"_s, u"32768"_s, u"abc"_s}) {
        // Cleared for each value, so the count of one message below belongs to this entry alone.
        forms::MsgBoxScript::clear();
        enter(w, 1, 6, bad);
        ASSERT_EQ(forms::MsgBoxScript::shown().size(), 1) << bad.toStdString();
        EXPECT_EQ(forms::MsgBoxScript::shown().at(0).prompt,
                  u"The quantity must be a whole number from 1 to 32,767."_s);
        EXPECT_EQ(w.grdInput->Col(), 6) << "the cursor stays";
        // The amount of the initial quantity of one must survive the refusal.
        EXPECT_EQ(w.grdInput->CellText(1, 7), u"12.50"_s) << bad.toStdString();
    }
}

TEST_P(ChargeEntryTest, TheSameExamIsRefusedInOneDepartmentAndTakenInAnother)
{
    frmRequest &w = open();
    line(w, 1, u"CY"_s, u"PET01"_s);
    line(w, 2, u"LB"_s, u"PET01"_s);
    EXPECT_EQ(w.grdInput->CellText(2, 7), u"950.00"_s);
    line(w, 3, u"CY"_s, u"PET01"_s);
    ASSERT_FALSE(forms::MsgBoxScript::shown().isEmpty());
    EXPECT_EQ(forms::MsgBoxScript::shown().last().prompt, u"Exam already selected."_s);
    EXPECT_EQ(w.grdInput->CellText(3, 2), QString());
    EXPECT_EQ(w.txtGross->text(), u"2150.00"_s);
}

TEST_P(ChargeEntryTest, NoClassRowLeavesTheLabelsAndTheClassEmpty)
{
    // The first load needs a class row, so that the empty class after the second load proves a
    // reset and not just a value that was never set.
    connection().Execute(
        u"INSERT INTO RADIOLOGY.tbPatientClass (IdNum, PatientClass) VALUES ('500001B', 'P')"_s);
    frmRequest &w = open();
    EXPECT_EQ(w.PatientClass(), u"Pay"_s);
    // Without this the next open would find the window still loaded and would not read the class
    // again. Since the instance is shared, w still refers to the window after that.
    w.Unload();
    connection().Execute(u"DELETE FROM RADIOLOGY.tbPatientClass"_s);
    open();
    EXPECT_EQ(w.PatientClass(), QString()) << "reset at every load";
    EXPECT_EQ(w.lblPatientClass->text(), QString());
}

TEST_P(ChargeEntryTest, AFundBalanceOfZeroOrLessHidesTheSave)
{
    // Zero and one cent lie on either side of the limit. The refused case comes first, so the
    // second round also proves that the hidden save buttons come back.
    for (const auto &[cents, refused] : {std::pair{qint64{0}, true}, {qint64{1}, false}}) {
        // Removes the previous round's allocation, which would otherwise count towards the
        // balance.
        connection().Execute(u"DELETE FROM BILLING.tbPDAFAllocation"_s);
        db().addFundAccount(
            {.hospNum = u"H1"_s, .accountNum = u"A1"_s, .allocatedCents = cents, .idNum = u"500001B"_s});
        forms::MsgBoxScript::clear();
        frmRequest &w = open();
        EXPECT_EQ(forms::MsgBoxScript::shown().size(), refused ? 1 : 0) << cents;
        if (refused) {
            EXPECT_TRUE(forms::MsgBoxScript::shown().at(0).prompt.startsWith(
                u"Cannot post charges, CDF Balance is 0.00"_s));
        }
        EXPECT_EQ(w.cmdSave->isHidden(), refused) << cents;
        EXPECT_EQ(w.cmdSavePrint->isHidden(), refused) << cents;
        // The balance is checked on loading, so each round has to end with an unload.
        w.Unload();
    }
}

TEST_P(ChargeEntryTest, DoctorZeroUnlocksTheNameBox)
{
    frmRequest &w = open();
    // Setting the text is enough to switch the controls; no Enter is needed. The second half of
    // the test checks that another code locks the name box again.
    w.txtDoctorID->setText(u"0"_s);
    EXPECT_FALSE(w.cmdDoctor->isEnabled());
    EXPECT_FALSE(w.txtDoctor->isReadOnly());
    w.txtDoctorID->setText(u"D1"_s);
    EXPECT_TRUE(w.cmdDoctor->isEnabled());
    EXPECT_TRUE(w.txtDoctor->isReadOnly());
}

TEST_P(ChargeEntryTest, ASaveWritesEveryLineUnderOneSlipAndClearsTheLines)
{
    // A starting value other than the initial one shows that the slip number really comes from the
    // counter: 8 gives C8D.
    connection().Execute(u"UPDATE CLINICAL_AREA.tbVEKUSlip SET ChargeSlip = 8"_s);
    // 20% off pharmacy: the stock card and the posted line carry the net, the request the gross.
    db().addPatientDiscount(u"H1"_s, {}, u"SM"_s);
    // The rate is in hundredths of a percent, so 2000 is 20%. It applies to PH alone: 25.00 gives
    // a discount of 5.00, and 2,678.35 falls to a net of 2,673.35.
    db().addDiscountRate(u"SM"_s, u"C1"_s, u"PH"_s, 2000);
    frmRequest &w = open();
    fiveLines(w);
    EXPECT_EQ(w.txtGross->text(), u"2678.35"_s);
    EXPECT_EQ(w.txtDiscount->text(), u"5.00"_s);
    EXPECT_EQ(w.txtNetAmount->text(), u"2673.35"_s);
    QString slip;
    ASSERT_TRUE(w.SaveCharges(slip));
    EXPECT_EQ(slip, u"C8D"_s);
    EXPECT_EQ(counter(), 9);
    // Each department files its line in its own place: CY in the bill, MD in the doctor charges,
    // PH and CS on the stock card. The requests and the posted charges take all five.
    EXPECT_EQ(db().count(u"CLINICAL_AREA.tbVEKUBill"_s), 1);
    EXPECT_EQ(db().count(u"CLINICAL_AREA.tbVEKUDoctorCharge"_s), 1);
    EXPECT_EQ(db().count(u"BILLING.tbStockCard"_s), 2);
    EXPECT_EQ(db().count(u"CLINICAL_AREA.tbVEKURequest"_s), 5) << "other departments recorded too";
    // The amounts are rounded before the cast, so a floating value stored slightly low cannot lose
    // a cent. One distinct slip number shows that the lines share the slip.
    const ado::Recordset charges = connection().Execute(
        u"SELECT COUNT(DISTINCT ChargeSlipNo), SUM(CAST(ROUND(Amount * 100) AS BIGINT)) FROM CLINICAL_AREA.tbVEKUCharges"_s);
    EXPECT_EQ(charges.Fields(0).Value().toVariant().toInt(), 1);
    EXPECT_EQ(charges.Fields(1).Value().toVariant().toLongLong(), 267835) << "the lines add up to the total";
    // Exact money columns hold cents on SQLite and NUMERIC on PostgreSQL.
    const QString moneyCents = isSqlite() ? u"Amount"_s : u"CAST(ROUND(Amount * 100) AS BIGINT)"_s;
    // Sums in cents. The D1 movement carries 25.00 less 5.00, so 2000; the quantities are 1 + 1 +
    // 2 + 1 + 1 = 6; the net of the charges is 267835 less 500, so 267335.
    const QList<std::pair<QString, qint64>> amounts{
        {u"SELECT SUM("_s + moneyCents + u") FROM CLINICAL_AREA.tbVEKUBill"_s, 120000},
        {u"SELECT SUM("_s + moneyCents + u") FROM CLINICAL_AREA.tbVEKUDoctorCharge"_s, 50000},
        {u"SELECT CAST(ROUND(Amount * 100) AS BIGINT) FROM BILLING.tbStockCard WHERE ItemCode = 'D1' AND "
         u"Quantity = 2 AND RefNum = 'C8D'"_s,
         2000},
        {u"SELECT CAST(ROUND(Amount * 100) AS BIGINT) FROM BILLING.tbStockCard WHERE ItemCode = 'S1' AND "
         u"Quantity = 1 AND LocationID = '21'"_s,
         335},
        {u"SELECT SUM(Quantity) FROM CLINICAL_AREA.tbVEKURequest WHERE ChargeSlipNo = 'C8D'"_s, 6},
        {u"SELECT SUM(CAST(ROUND(NetAmount * 100) AS BIGINT)) FROM CLINICAL_AREA.tbVEKUCharges"_s, 267335},
        {u"SELECT SUM(CAST(ROUND(Discount * 100) AS BIGINT)) FROM CLINICAL_AREA.tbVEKUCharges"_s, 500}};
    for (const auto &[sql, expected] : amounts)
        EXPECT_EQ(connection().Execute(sql).Fields(0).Value().toVariant().toLongLong(), expected)
            << sql.toStdString();
    EXPECT_EQ(w.grdInput->CellText(1, 2), QString()) << "a second save cannot post them again";
    forms::MsgBoxScript::clear();
    EXPECT_FALSE(w.SaveCharges(slip));
    EXPECT_EQ(forms::MsgBoxScript::shown().at(0).prompt, u"There are no entries to be saved."_s);
}

TEST_P(ChargeEntryTest, AFailureAtAnyStatementLeavesNothingWrittenAndTheLinesIntact)
{
    // The patient needs a fund with money in it, or the save would not reach the company payment,
    // the last statement in the list.
    db().addFundAccount(
        {.hospNum = u"H1"_s, .accountNum = u"A1"_s, .allocatedCents = 100000, .idNum = u"500001B"_s});
    // The fund window opens modally during the save, and the script closes it so that the test
    // does not wait for a user.
    ModalRunner::setScript<frmPDAF>([](frmPDAF &pdaf) { pdaf.cmdClose_Click(); });
    QString failing;
    const QList<std::pair<QString, QString>> statements{
        {u"CLINICAL_AREA"_s, u"sp_VEKU_NextChargeSlip"_s}, {u"CLINICAL_AREA"_s, u"sp_veku_addbill"_s},
        {u"CLINICAL_AREA"_s, u"sp_VEKU_DoctorCharge"_s},   {u"CLINICAL_AREA"_s, u"sp_VEKU_SaveRequest"_s},
        {u"CLINICAL_AREA"_s, u"sp_VEKU_PostCharge"_s},     {u"BILLING"_s, u"sp_TOLV_SaveCompanyPayment"_s}};
    for (const auto &[database, name] : statements) {
        // The filters stay in place for the whole test and look at failing on each call, which is
        // why it is captured by reference and name by copy. They receive the procedure's result,
        // so its work is already done when the error is thrown, and the rollback has to undo that
        // statement too.
        spyOn(database, name).setResultFilter([&failing, name](const ado::Recordset &rs) {
            if (failing == name)
                throw base::Error(base::Error::DatabaseFailure, u"injected"_s);
            return rs;
        });
    }
    frmRequest &w = open();
    fiveLines(w);
    // Taken after the lines are entered and before the first save; each failed attempt must bring
    // the counter back to this value.
    const qint64 before = counter();
    for (const auto &[database, name] : statements) {
        failing = name;
        forms::MsgBoxScript::clear();
        QString slip;
        EXPECT_FALSE(w.SaveCharges(slip)) << name.toStdString();
        EXPECT_EQ(written(), 0) << name.toStdString();
        EXPECT_EQ(counter(), before) << name.toStdString();
        // The last of the five lines is checked, since a failed save must leave the entries ready
        // for another try.
        EXPECT_EQ(w.grdInput->CellText(5, 2), u"PET01"_s) << name.toStdString();
        ASSERT_FALSE(forms::MsgBoxScript::shown().isEmpty());
        EXPECT_EQ(forms::MsgBoxScript::shown().last().prompt, u"injected"_s);
    }
    // With no name set the filters pass the results through, so the same window and lines can now
    // be saved.
    failing.clear();
    QString slip;
    ASSERT_TRUE(w.SaveCharges(slip));
    EXPECT_EQ(slip, u"C"_s + QString::number(before) + u"D"_s) << "the retry takes the number given back";
    // Exactly five requests, so none of the failed attempts left a row behind.
    EXPECT_EQ(db().count(u"CLINICAL_AREA.tbVEKURequest"_s), 5);
}

TEST_P(ChargeEntryTest, AFailureAtTheStockCardLeavesNothingWrittenAndTheLinesIntact)
{
    // Fails at the second stock-card row, after the first one and the lines before it were written.
    if (isSqlite()) {
        // The count is taken before each insert: the D1 row goes in with none present, and the S1
        // row then fails with one present. SQLite holds the condition and the action in the
        // trigger itself.
        connection().Execute(u"CREATE TRIGGER BILLING.trFailing BEFORE INSERT ON tbStockCard "
                             u"WHEN (SELECT COUNT(*) FROM tbStockCard) > 0 "
                             u"BEGIN SELECT RAISE(ABORT, 'injected stock-card failure'); END"_s);
    } else {
        // PostgreSQL needs a function for the trigger's work. RETURN NEW matters for the first
        // row, as a BEFORE trigger that returns null would skip the insert without an error.
        connection().Execute(u"CREATE FUNCTION billing.fnFailing() RETURNS trigger LANGUAGE plpgsql AS $$ "
                             u"BEGIN IF (SELECT COUNT(*) FROM billing.tbStockCard) > 0 THEN "
                             u"RAISE EXCEPTION 'injected stock-card failure'; END IF; RETURN NEW; END $$"_s);
        connection().Execute(u"CREATE TRIGGER trFailing BEFORE INSERT ON billing.tbStockCard "
                             u"FOR EACH ROW EXECUTE FUNCTION billing.fnFailing()"_s);
    }
    frmRequest &w = open();
    fiveLines(w);
    const qint64 before = counter();
    QString slip;
    EXPECT_FALSE(w.SaveCharges(slip));
    EXPECT_EQ(written(), 0);
    EXPECT_EQ(counter(), before);
    // The codes and the total must still stand, because the lines are cleared only after a save
    // that succeeds.
    for (const auto &[row, code] : {std::pair{1, u"PET01"_s}, {3, u"D1"_s}, {4, u"S1"_s}, {5, u"PET01"_s}})
        EXPECT_EQ(w.grdInput->CellText(row, 2), code) << row;
    EXPECT_EQ(w.txtGross->text(), u"2678.35"_s);
    ASSERT_FALSE(forms::MsgBoxScript::shown().isEmpty());
    EXPECT_TRUE(forms::MsgBoxScript::shown().last().prompt.contains(u"injected stock-card failure"_s))
        << forms::MsgBoxScript::shown().last().prompt.toStdString();

    // The trigger has to go before the retry, and PostgreSQL also wants the table named. The retry
    // then takes the number given back, and two stock-card rows show that the first attempt's row
    // was undone.
    connection().Execute(isSqlite() ? u"DROP TRIGGER BILLING.trFailing"_s
                                    : u"DROP TRIGGER trFailing ON billing.tbStockCard"_s);
    ASSERT_TRUE(w.SaveCharges(slip));
    EXPECT_EQ(slip, u"C"_s + QString::number(before) + u"D"_s);
    EXPECT_EQ(db().count(u"BILLING.tbStockCard"_s), 2);
}

TEST_P(ChargeEntryTest, TodaysIncomeReportShowsTheSavedLinesToTheCent)
{
    frmRequest &w = open();
    fiveLines(w);
    QString slip;
    ASSERT_TRUE(w.SaveCharges(slip));
    setHospitalInfo(u"Mercy General"_s, u"12 Rizal Ave"_s);
    const QString today = QDate::currentDate().toString(u"MM/dd/yyyy"_s);
    // Today goes in as both dates, so the report covers the one day on which the slip was saved.
    modMain::LoadReport(modMain::ProgramFolder() + u"/Incomereport.rpt"_s, u"CLINICAL_AREA"_s,
                        {today, today});
    ASSERT_EQ(modGlobals::gReport->pages().pages.size(), 1);
    const QStringList lines = testsupport::pageLines(modGlobals::gReport->pages().pages[0]);
    // No discount is set up here, so net equals gross on each line. The two PET01 lines differ by
    // their amounts. Each text must occur exactly once, so a line printed twice fails the test as
    // surely as a missing one.
    for (const QString &expected :
         {slip + u" | H1 | PET01 | PET | 1 | 1,200.00 | 0.00 | 1,200.00"_s,
          slip + u" | H1 | MD001 | PF | 1 | 500.00 | 0.00 | 500.00"_s,
          slip + u" | H1 | D1 | Drug one | 2 | 25.00 | 0.00 | 25.00"_s,
          slip + u" | H1 | S1 | Gauze | 1 | 3.35 | 0.00 | 3.35"_s,
          slip + u" | H1 | PET01 | PET | 1 | 950.00 | 0.00 | 950.00"_s,
          u"Total for "_s + QLocale(QLocale::English).toString(QDate::currentDate(), u"MMMM d, yyyy"_s) +
              u" (lines: 5) | 2,678.35 | 0.00 | 2,678.35"_s,
          u"Charge slips | 1 | Gross amount | 2,678.35"_s, u"Lines posted | 5 | NET INCOME | 2,678.35"_s})
        EXPECT_EQ(lines.count(expected), 1) << expected.toStdString() << "\n"
                                            << lines.join(u'\n').toStdString();
}

TEST_P(ChargeEntryTest, SavesOnTwoConnectionsAtOnceGetDifferentSlipNumbers)
{
    constexpr int perThread = 15;
    // Two parties, one for each thread. Both wait until the other has its connection open, so that
    // their requests for numbers overlap.
    std::latch start(2);
    // Each thread appends to its own vector, so no lock is needed around push_back.
    std::vector<QString> numbers[2];
    auto saver = [&](int index) {
        // The connection is created inside the thread: two transactions can only compete for the
        // counter when they run on separate connections.
        ado::Connection own;
        own.Open(db().connectionString());
        start.arrive_and_wait();
        for (int i = 0; i < perThread; ++i) {
            // One transaction for each number, committed at once, so the threads take turns at the
            // counter instead of one holding it for all 15.
            ado::Transaction transaction(own);
            numbers[index].push_back(ChargeSave::nextChargeSlipNo(own));
            transaction.commit();
        }
    };
    std::thread first(saver, 0);
    std::thread second(saver, 1);
    first.join();
    second.join();
    // A set drops duplicates, so a number given out twice would leave fewer than 30 entries.
    std::set<QString> all(numbers[0].begin(), numbers[0].end());
    all.insert(numbers[1].begin(), numbers[1].end());
    EXPECT_EQ(all.size(), 2u * perThread);
    // The counter starts at 1 and 30 numbers were taken, so 31 also shows that no increment was
    // lost or skipped.
    EXPECT_EQ(counter(), 1 + 2 * perThread);
}

// A slip of 100 drug and supply lines, each its own quantity and amounts.
QList<ChargeLine> hundredStockLines()
{
    QList<ChargeLine> lines;
    for (int i = 0; i < 100; ++i) {
        ChargeLine line;
        // Even lines are drugs from location 10 and odd ones supplies from location 21, so
        // neighbouring lines differ in item, department and location.
        const bool drug = i % 2 == 0;
        line.department = drug ? u"PH"_s : u"CS"_s;
        line.code = drug ? u"D1"_s : u"S1"_s;
        line.description = drug ? u"Drug one"_s : u"Gauze"_s;
        line.location = drug ? u"10"_s : u"21"_s;
        line.inventoryCode = line.department;
        // Quantities run from 1 to 9 and start again, amounts rise by 3.35, and discounts cycle
        // through 0.00, 0.10 and 0.20. Line index 1 thus has quantity 2, amount 6.70, discount
        // 0.10 and net 6.60. Two rows written in the wrong order would therefore not match. The
        // amounts are made up and do not follow from the item prices.
        line.quantity = i % 9 + 1;
        line.amount = base::Money::centsAsMoney(335 * (i + 1));
        line.discount = base::Money::centsAsMoney(i % 3 * 10);
        line.netAmount = line.amount - line.discount;
        lines.append(line);
    }
    return lines;
}

TEST_P(ChargeEntryTest, AHundredLineSlipPostsEveryStockLineInOrderWithOneTime)
{
    // Posts through ChargeSave directly, without the window, so the lines reach the tables exactly
    // as built here.
    const QList<ChargeLine> lines = hundredStockLines();
    clsPDAF fund;
    const QString slip =
        ChargeSave(connection(), {u"H1"_s, u"500001B"_s, u"V1"_s}, {u"D1"_s, u"DR. ONE"_s}, u"1001"_s)
            .post(lines, fund);

    // Sorting by the row's id gives the order of writing, which the loop compares with the order
    // of the lines.
    const ado::Recordset rs = connection().Execute(
        u"SELECT ItemCode, Quantity, Amount, Discount, LocationID, InvCode, RefNum, TransDate, PostedAt "
        u"FROM BILLING.tbStockCard ORDER BY StockCardID"_s);
    // Has to stop the test on a mismatch, because the loop below indexes the rows by line number.
    ASSERT_EQ(rs.rows().size(), lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QList<ado::Variant> &row = rs.rows().at(i);
        const ChargeLine &line = lines.at(i);
        EXPECT_EQ(row.at(0).toText(), line.code) << i;
        EXPECT_EQ(row.at(1).toInt(), line.quantity) << i;
        // Both sides are compared as Money, because the engines return the column in different
        // types. The stock card holds the net amount, with the discount beside it.
        EXPECT_EQ(base::Money::fromValue(row.at(2).toVariant()), line.netAmount) << i;
        EXPECT_EQ(base::Money::fromValue(row.at(3).toVariant()), line.discount) << i;
        EXPECT_EQ(row.at(4).toText(), line.location) << i;
        EXPECT_EQ(row.at(5).toText(), line.inventoryCode) << i;
        EXPECT_EQ(row.at(6).toText(), slip) << i;
        // Compared with the first row instead of the clock: what matters is that a slip of many
        // lines does not spread over several times.
        EXPECT_EQ(row.at(7).toText(), rs.rows().first().at(7).toText())
            << "one time for the slip, line " << i;
        EXPECT_EQ(row.at(8).toText(), rs.rows().first().at(8).toText())
            << "one stamp for the slip, line " << i;
    }
    // The requests are written in line order as well; the changing quantities would reveal a swap.
    const ado::Recordset requests = connection().Execute(
        u"SELECT ItemCode, Quantity FROM CLINICAL_AREA.tbVEKURequest ORDER BY RequestID"_s);
    ASSERT_EQ(requests.rows().size(), lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        EXPECT_EQ(requests.rows().at(i).at(1).toInt(), lines.at(i).quantity) << i;
}

TEST_P(ChargeEntryTest, AFailureAtALateLineOfAHundredTakesBackTheWholeSlip)
{
    // The line changed below has index 73, so 73 complete lines come before it and the rollback
    // has many rows to undo.
    QList<ChargeLine> lines = hundredStockLines();
    // Its stock-card movement is filed; its request row is refused.
    lines[73].quantity = 0;
    const qint64 before = counter();
    clsPDAF fund;
    const ChargeSave save(connection(), {u"H1"_s, u"500001B"_s, u"V1"_s}, {u"D1"_s, u"DR. ONE"_s}, u"1001"_s);
    // Posting without the window lets the error reach the caller, where SaveCharges shows a
    // message and returns false.
    EXPECT_THROW(save.post(lines, fund), base::Error);
    EXPECT_EQ(written(), 0);
    EXPECT_EQ(counter(), before);
    // Depth 0 means that the transaction was ended and not left open, so later work on this
    // connection does not join the failed slip.
    EXPECT_EQ(connection().transactionDepth(), 0);
}

// Runs every test above once for each engine and puts the engine's name in the test name. Tests
// that depend on the SQL dialect ask isSqlite.
INSTANTIATE_TEST_SUITE_P(Engines, ChargeEntryTest, testsupport::allEngines(), testsupport::engineName);

} // namespace
