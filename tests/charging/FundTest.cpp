// The patient fund of one charge line: spread over the fund accounts in order, recorded as
// company payments inside the caller's transaction, cancelled once with each payment's amount.
#include "support/WindowTest.h"

#include "charging/clsPDAF.h"
#include "charging/modCDF.h"
#include "hospitaldb/Ddl.h"
#include "platform/ado/Connection.h"
#include "platform/base/Error.h"
#include "program/modGlobals.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using base::Money;

namespace {

// One recorded payment: the sequence number of the fund account it was taken from and its amount
// in cents, negative for a cancellation. The defaulted equality lets whole lists be compared,
// order included.
struct Payment
{
    QString seqNum;
    qint64 cents;
    bool operator==(const Payment &) const = default;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the same
// namespace as Payment. Without it a failed comparison would print the raw bytes of the struct.
void PrintTo(const Payment &p, std::ostream *out)
{
    *out << "(" << p.seqNum.toStdString() << ", " << p.cents << ")";
}

// The tests share one path: addFundPatient creates the accounts, line() prepares a clsPDAF,
// With_Fund is asked before Save_PDAF spreads the amount, and payments() reads back what was
// recorded.
class FundTest : public testsupport::WindowTest
{
protected:
    // A patient with an admission and fund accounts of the given balances in cents, the first
    // the admission's registration account; returns their sequence numbers.
    QStringList addFundPatient(const QString &hospNum, const QString &idNum, const QList<qint64> &balances,
                               bool registrationAccount = true)
    {
        db().addPatient({.hospNum = hospNum, .lastName = u"FUND"_s});
        db().addAdmission({.idNum = idNum, .hospNum = hospNum});
        QStringList seqNums;
        // Accounts are named AC-1, AC-2 and so on in the order of the balances, and the returned
        // sequence numbers keep that order, so a test can name an account by its index. With
        // registrationAccount false, no account carries the admission number.
        for (qsizetype i = 0; i < balances.size(); ++i)
            seqNums << db().addFundAccount({.hospNum = hospNum,
                                            .accountNum = u"AC-"_s + QString::number(i + 1),
                                            .allocatedCents = balances.at(i),
                                            .idNum = i == 0 && registrationAccount ? idNum : QString()});
        return seqNums;
    }

    // Fills in a complete charge line for unit CY with no account number given. Tests that need
    // another amount, such as a cancellation, change it afterwards with setItemAmount.
    static clsPDAF line(const QString &hospNum, const QString &idNum, Money amount)
    {
        clsPDAF pdaf;
        pdaf.setAccountNum(QString());
        pdaf.setDeptID(u"CY"_s);
        pdaf.setDrCr(u"C"_s);
        pdaf.setHospNum(hospNum);
        pdaf.setIdNum(idNum);
        pdaf.setItemAmount(amount);
        pdaf.setItemID(u"VK01"_s);
        pdaf.setRefNum(u"C9D"_s);
        pdaf.setRevenueID(u"CY"_s);
        pdaf.setUserID(u"1001"_s);
        return pdaf;
    }

    // Ordering by RequestNum makes the order in which payments were written part of each
    // comparison. The amount is turned into whole cents in the engine's own SQL, so no
    // floating-point value is compared.
    QList<Payment> payments(const QString &hospNum)
    {
        const ado::Recordset rs = connection().Execute(
            u"SELECT SeqNum, "_s + hospitaldb::Ddl(GetParam()).moneyAsCents(u"Amount"_s) +
                u" FROM BILLING.tbCompanyPayment WHERE HospNum = ? ORDER BY RequestNum"_s,
            {hospNum});
        QList<Payment> result;
        for (const QList<ado::Variant> &row : rs.rows())
            result.append({row.at(0).toText(), row.at(1).toInt()});
        return result;
    }
};

TEST_P(FundTest, SpreadsALineOverTheAccountsInOrder)
{
    struct Case
    {
        const char *name;
        QList<qint64> balances;
        qint64 amount;
        QList<std::pair<int, qint64>> paid; // account index, cents
        bool registrationAccount = true;
    };
    // Each account gives at most its balance until the line is paid. With 3000, 5000, 1000 and
    // 4000 against 10000, the first three are emptied and the fourth gives the last 1000. When
    // accounts run out, 5000 of 10000 is paid and the rest is not recorded. Balances of zero or
    // below are passed over without a payment row. Where no account carries the admission number,
    // the first account's 5000 stays untouched and payment starts at the second.
    const Case cases[] = {
        {"registration account covers", {15000, 5000}, 10000, {{0, 10000}}},
        {"registration account exactly", {10000, 5000}, 10000, {{0, 10000}}},
        {"across four", {3000, 5000, 1000, 4000}, 10000, {{0, 3000}, {1, 5000}, {2, 1000}, {3, 1000}}},
        {"accounts run out", {3000, 2000}, 10000, {{0, 3000}, {1, 2000}}},
        {"a cent is a cent", {70, 500}, 100, {{0, 70}, {1, 30}}},
        {"zero and negative balances take nothing", {0, -5000, 4000, 10000}, 10000, {{2, 4000}, {3, 6000}}},
        {"no registration account row", {5000, 3000, 9000}, 10000, {{1, 3000}, {2, 7000}}, false},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A separate patient for each case keeps payments(), which selects by hospital number,
        // from seeing the rows of earlier cases.
        const QString hospNum = u"H"_s + QString::number(++n);
        const QString idNum = QString::number(400000 + n);
        const QStringList seqNums = addFundPatient(hospNum, idNum, c.balances, c.registrationAccount);
        clsPDAF pdaf = line(hospNum, idNum, Money::fromCents(c.amount));
        ASSERT_TRUE(pdaf.With_Fund());
        pdaf.Save_PDAF();
        QList<Payment> expected;
        // Turns the account indexes of the table into the sequence numbers the database gave out.
        for (const auto &[account, cents] : c.paid)
            expected.append({seqNums.at(account), cents});
        EXPECT_EQ(payments(hospNum), expected);
    }
}

TEST_P(FundTest, TakesAnyNumberOfAccounts)
{
    // Sixty accounts of 100 cents against 5550 make 55 full payments and one of 50, so 56 rows and
    // four accounts left alone. The last full payment is at index 54 and the remainder at index
    // 55.
    const QStringList seqNums = addFundPatient(u"H1"_s, u"400001"_s, QList<qint64>(60, 100));
    clsPDAF pdaf = line(u"H1"_s, u"400001"_s, Money::fromCents(5550));
    ASSERT_TRUE(pdaf.With_Fund());
    pdaf.Save_PDAF();
    const QList<Payment> paid = payments(u"H1"_s);
    // Stops the test on a short list, since at() below must not be given an index out of range.
    ASSERT_EQ(paid.size(), 56);
    EXPECT_EQ(paid.at(54), (Payment{seqNums.at(54), 100}));
    EXPECT_EQ(paid.at(55), (Payment{seqNums.at(55), 50}));
}

TEST_P(FundTest, APatientWithoutAccountsHasNoFund)
{
    db().addPatient({.hospNum = u"H1"_s, .lastName = u"CASH"_s});
    db().addAdmission({.idNum = u"400001"_s, .hospNum = u"H1"_s});
    clsPDAF pdaf = line(u"H1"_s, u"400001"_s, Money::fromCents(10000));
    EXPECT_FALSE(pdaf.With_Fund());
    // CheckCompany gets the admission number alone and must agree with With_Fund: false without
    // accounts, true as soon as one exists.
    EXPECT_FALSE(modCDF::CheckCompany(u"400001"_s));
    addFundPatient(u"H2"_s, u"400002"_s, {100});
    EXPECT_TRUE(modCDF::CheckCompany(u"400002"_s));
}

TEST_P(FundTest, APaymentOfNothingRunsNoProcedure)
{
    addFundPatient(u"H1"_s, u"400001"_s, {10000});
    testsupport::ProcedureSpy &save = spyOn(u"BILLING"_s, u"sp_TOLV_SaveCompanyPayment"_s);
    testsupport::ProcedureSpy &update = spyOn(u"BILLING"_s, u"SP_PDAF_UpdateOPDRegistration"_s);
    clsPDAF pdaf = line(u"H1"_s, u"400001"_s, Money());
    // Zero and a negative amount are each tried by both routes, InsertPDAF called directly and
    // Save_PDAF through the accounts. With_Fund still answers true, as it depends on the accounts
    // and not on the amount.
    for (const qint64 cents : {0LL, -500LL}) {
        pdaf.InsertPDAF(u"AC-1"_s, u"Test Company"_s, Money::fromCents(cents));
        pdaf.setItemAmount(Money::fromCents(cents));
        ASSERT_TRUE(pdaf.With_Fund());
        pdaf.Save_PDAF();
    }
    EXPECT_TRUE(save.calls().isEmpty());
    EXPECT_TRUE(update.calls().isEmpty());
}

TEST_P(FundTest, WritesJoinTheCallersTransaction)
{
    addFundPatient(u"H1"_s, u"400001"_s, {3000, 9000});
    // The transaction is opened on the program's shared connection. If Save_PDAF committed on its
    // own, its payments of 3000 and 7000 would survive the rollback.
    ado::Connection &program = *modGlobals::gConnection;
    program.BeginTrans();
    clsPDAF pdaf = line(u"H1"_s, u"400001"_s, Money::fromCents(10000));
    ASSERT_TRUE(pdaf.With_Fund());
    pdaf.Save_PDAF();
    program.RollbackTrans();
    EXPECT_TRUE(payments(u"H1"_s).isEmpty());
    // The registration rows written along with the payments must be rolled back too.
    EXPECT_EQ(db().count(u"BILLING.tbPDAFRegistration"_s), 0);
}

TEST_P(FundTest, APaymentThatFailsHalfWayLeavesNothing)
{
    addFundPatient(u"H1"_s, u"400001"_s, {3000, 9000});
    int calls = 0;
    // The filter is handed the procedure's result, so the first payment of 3000 goes through and
    // the second, of 7000, fails after its call.
    spyOn(u"BILLING"_s, u"sp_TOLV_SaveCompanyPayment"_s).setResultFilter([&](const ado::Recordset &rs) {
        if (++calls == 2)
            throw base::Error(base::Error::DatabaseFailure, u"injected"_s);
        return rs;
    });
    clsPDAF pdaf = line(u"H1"_s, u"400001"_s, Money::fromCents(10000));
    ASSERT_TRUE(pdaf.With_Fund());
    // No caller's transaction is open here, so Save_PDAF itself has to undo the first payment
    // before the error leaves it.
    EXPECT_THROW(pdaf.Save_PDAF(), base::Error);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(payments(u"H1"_s).isEmpty());
}

TEST_P(FundTest, ACancellationTakesBackEveryPaymentOnceWithItsOwnAmount)
{
    const QStringList seqNums = addFundPatient(u"H1"_s, u"400001"_s, {3000, 5000, 9000});
    clsPDAF pdaf = line(u"H1"_s, u"400001"_s, Money::fromCents(10000));
    ASSERT_TRUE(pdaf.With_Fund());
    pdaf.Save_PDAF();
    ASSERT_EQ(payments(u"H1"_s).size(), 3);

    // The spy is placed after the saving, so its calls belong to the cancellation alone.
    testsupport::ProcedureSpy &cancel = spyOn(u"BILLING"_s, u"sp_TOLV_CancelCompanyPayment"_s);
    // The negative amount turns the line into a cancellation. Each payment is reversed by its own
    // 3000, 5000 or 2000, not by a share of this total.
    pdaf.setItemAmount(Money::fromCents(-10000));
    pdaf.With_SavedPayment();
    // The second run must find nothing left to cancel: the count stays at three calls and no
    // further negative rows appear.
    pdaf.With_SavedPayment();
    EXPECT_EQ(cancel.calls().size(), 3);
    EXPECT_EQ(payments(u"H1"_s), (QList<Payment>{{seqNums.at(0), 3000},
                                                 {seqNums.at(1), 5000},
                                                 {seqNums.at(2), 2000},
                                                 {seqNums.at(0), -3000},
                                                 {seqNums.at(1), -5000},
                                                 {seqNums.at(2), -2000}}));
    pdaf.Show_FundBalance();
    // The original rows remain beside their reversals and cancel out, which brings back the full
    // 3000 + 5000 + 9000.
    EXPECT_EQ(pdaf.OutputFundBalance(), Money::fromCents(17000));
}

TEST_P(FundTest, ShowsTheBalanceAndTheRemainingBill)
{
    addFundPatient(u"H1"_s, u"400001"_s, {3000, 5050});
    db().addCharge({.idNum = u"400001"_s, .hospNum = u"H1"_s, .itemCode = u"VK01"_s, .amount = 500.0});
    // The charge of another department must stay out of the bill: OutputHospBill below is 500.00,
    // not 2000.00.
    db().addCharge({.idNum = u"400001"_s,
                    .hospNum = u"H1"_s,
                    .deptCode = u"MD"_s,
                    .itemCode = u"DR1"_s,
                    .amount = 1500.0});
    clsPDAF pdaf = line(u"H1"_s, u"400001"_s, Money::fromCents(4000));
    ASSERT_TRUE(pdaf.With_Fund());
    pdaf.Save_PDAF();
    pdaf.Show_FundBalance();
    // The total is 3000 + 5050 = 8050 whatever has been spent. The 4000 paid leaves a balance of
    // 4050 and brings the bill of 50000 down to 46000.
    EXPECT_EQ(pdaf.OutputTotalFund(), Money::fromCents(8050));
    EXPECT_EQ(pdaf.OutputFundUtilized(), Money::fromCents(4000));
    EXPECT_EQ(pdaf.OutputFundBalance(), Money::fromCents(4050));
    EXPECT_EQ(pdaf.OutputHospBill(), Money::fromCents(50000));
    EXPECT_EQ(pdaf.OutputNetBill(), Money::fromCents(46000));

    // An unknown patient gives zero amounts rather than an error.
    clsPDAF nobody = line(u"NOBODY"_s, u"999"_s, Money());
    nobody.Show_FundBalance();
    EXPECT_EQ(nobody.OutputFundBalance(), Money());
    EXPECT_EQ(nobody.OutputTotalFund(), Money());
    EXPECT_EQ(nobody.OutputHospBill(), Money());
}

INSTANTIATE_TEST_SUITE_P(Engines, FundTest, testsupport::allEngines(), testsupport::engineName);

} // namespace
