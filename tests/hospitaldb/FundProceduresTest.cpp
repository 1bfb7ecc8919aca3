// The fund and discount procedures on both engines: amounts kept and given back to the cent,
// payments refused when they would pay nothing or from no account, a cancellation that must
// match its payment and takes it back once, and the demo hospital's fund and discount patients.
#include "HospitalDbTest.h"

#include "hospitaldb/Ddl.h"
#include "platform/ado/ProcedureCall.h"
#include "platform/base/Error.h"
#include "platform/base/Money.h"

using namespace Qt::StringLiterals;
using base::Money;

namespace {

class FundProceduresTest : public HospitalDbTest
{
protected:
    // Creates the one patient, admission and fund account that pay(), cancel() and savedPayments()
    // refer to by fixed values, so it has to run before them. The allocation is in cents: 100
    // means 1.00. The returned text is what pay() sends as SeqNum.
    QString addFundPatient(qint64 allocatedCents)
    {
        db().addPatient({.hospNum = u"H1"_s, .lastName = u"FUND"_s});
        db().addAdmission({.idNum = u"400001"_s, .hospNum = u"H1"_s});
        return db().addFundAccount({.hospNum = u"H1"_s,
                                    .accountNum = u"A1"_s,
                                    .allocatedCents = allocatedCents,
                                    .idNum = u"400001"_s});
    }

    // The amount is sent as text, so that a test can pass something that is no number, such as
    // "five", and see the procedure itself refuse it. The reference, revenue and item values are
    // the ones savedPayments() filters by; changing them here alone would hide the payment from
    // it.
    void pay(const QString &seqNum, const QString &amount)
    {
        connection().ExecuteProcedure(ado::ProcedureCall(u"BILLING..sp_TOLV_SaveCompanyPayment"_s)
                                          .set(u"IdNum"_s, u"400001"_s)
                                          .set(u"HospNum"_s, u"H1"_s)
                                          .set(u"AccountNum"_s, u"A1"_s)
                                          .set(u"Amount"_s, amount)
                                          .set(u"RefNum"_s, u"C9D"_s)
                                          .set(u"DrCr"_s, u"C"_s)
                                          .set(u"RevenueID"_s, u"CY"_s)
                                          .set(u"SeqNum"_s, seqNum)
                                          .set(u"UserID"_s, u"1001"_s)
                                          .set(u"ItemID"_s, u"VK01"_s));
    }

    // Expects the first column of a savedPayments() row as requestNum and the amount with its sign
    // turned: a payment of "40.00" is cancelled with "-40.00".
    void cancel(const QString &requestNum, const QString &amount)
    {
        connection().ExecuteProcedure(ado::ProcedureCall(u"BILLING..sp_TOLV_CancelCompanyPayment"_s)
                                          .set(u"IdNum"_s, u"400001"_s)
                                          .set(u"HospNum"_s, u"H1"_s)
                                          .set(u"CompanyID"_s, u"Test Company"_s)
                                          .set(u"Amount"_s, amount)
                                          .set(u"RefNum"_s, u"C9D"_s)
                                          .set(u"DrCr"_s, u"C"_s)
                                          .set(u"RevenueID"_s, u"CY"_s)
                                          .set(u"RequestNum"_s, requestNum)
                                          .set(u"UserID"_s, u"1001"_s)
                                          .set(u"ItemID"_s, u"VK01"_s));
    }

    // An empty result reads as zero, so comparing with Money() holds both for a used-up fund and
    // for one the procedure gives no row for. The revenue ID travels under the parameter name
    // DeptID.
    Money balance(const QString &hospNum = u"H1"_s, const QString &revenueId = u"CY"_s)
    {
        const ado::Recordset rs =
            connection().ExecuteProcedure(ado::ProcedureCall(u"BILLING..sp_PDAF_GetBalance"_s)
                                              .set(u"HospNum"_s, hospNum)
                                              .set(u"DeptID"_s, revenueId));
        return rs.rows().isEmpty() ? Money()
                                   : Money::fromValue(rs.Fields(u"FundBalance"_s).Value().toVariant());
    }

    QList<QStringList> savedPayments()
    {
        const ado::Recordset rs =
            connection().ExecuteProcedure(ado::ProcedureCall(u"BILLING..sp_PDAF_GetSavedPayment"_s)
                                              .set(u"IdNum"_s, u"400001"_s)
                                              .set(u"RefNum"_s, u"C9D"_s)
                                              .set(u"RevenueID"_s, u"CY"_s)
                                              .set(u"ItemID"_s, u"VK01"_s));
        // Keeps two columns of each row: the number cancel() needs and the amount. The amount goes
        // through Money so that its text has one form, "40.00", whatever type the engine hands
        // back.
        QList<QStringList> result;
        for (const QList<ado::Variant> &row : rs.rows())
            result.append({row.at(0).toText(), Money::fromValue(row.at(2).toVariant()).toString()});
        return result;
    }

    // What one row of a money column holds, in cents.
    qint64 storedCents(const QString &table, const QString &column)
    {
        // The conversion to cents happens inside the query, in the form Ddl gives for the engine,
        // so the check does not depend on how a money value is read back. There is no WHERE
        // clause, so the result is only definite while the table holds a single row.
        return connection()
            .Execute(u"SELECT "_s + hospitaldb::Ddl(GetParam()).moneyAsCents(column) + u" FROM "_s + table)
            .Fields(0)
            .Value()
            .toInt();
    }
};

// Spends a fund of 1.00 in parts: 0.70 leaves 0.30, then 0.10 and 0.20 leave exactly nothing.
// Neither 0.1 nor 0.2 has an exact binary form, so sums kept in floating point could leave a tiny
// rest and fail the last comparison.
TEST_P(FundProceduresTest, KeepsAmountsToTheCent)
{
    const QString seqNum = addFundPatient(100);
    pay(seqNum, u"0.70"_s);
    EXPECT_EQ(balance().cents(), 30);
    // Has to come before the next payments, while the table still holds just this one row.
    EXPECT_EQ(storedCents(u"BILLING.tbCompanyPayment"_s, u"Amount"_s), 70);
    pay(seqNum, u"0.1"_s);
    pay(seqNum, u"0.2"_s);
    EXPECT_EQ(balance(), Money());
}

TEST_P(FundProceduresTest, RefusesAPaymentOfNothingOrFromNoAccount)
{
    // With 100.00 allocated, none of the refusals below can be put down to an empty fund.
    const QString seqNum = addFundPatient(10000);
    // The actions are stored here and run one at a time in the loop, each under its own trace
    // name. They capture by reference, which holds because the array does not outlive seqNum.
    const std::pair<const char *, std::function<void()>> cases[] = {
        {"zero", [&] { pay(seqNum, u"0.00"_s); }},
        {"negative", [&] { pay(seqNum, u"-5.00"_s); }},
        {"not an amount", [&] { pay(seqNum, u"five"_s); }},
        {"no sequence number", [&] { pay(QString(), u"5.00"_s); }},
        {"another patient's account",
         [&] {
             // The second account exists and its 5.00 would cover the payment, but pay() still
             // names patient H1 and account A1. What is left to refuse is the mismatch between the
             // sequence number and the patient.
             db().addPatient({.hospNum = u"H2"_s, .lastName = u"OTHER"_s});
             pay(db().addFundAccount({.hospNum = u"H2"_s, .accountNum = u"B1"_s, .allocatedCents = 500}),
                 u"5.00"_s);
         }},
    };
    for (const auto &[name, action] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THROW(action(), base::Error);
    }
    // Counted after all the refusals: an error must not leave a payment row behind.
    EXPECT_EQ(db().count(u"BILLING.tbCompanyPayment"_s), 0);
}

TEST_P(FundProceduresTest, ACancellationMustMatchItsPaymentAndTakesItBackOnce)
{
    const QString seqNum = addFundPatient(10000);
    pay(seqNum, u"40.00"_s);
    const QList<QStringList> saved = savedPayments();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.at(0).at(1), u"40.00"_s);

    // The sign is right but 100.00 is not the 40.00 that was paid. The refusal has to leave
    // everything as it was: 100.00 less 40.00 is still 60.00, and the payment is still listed.
    EXPECT_THROW(cancel(saved.at(0).at(0), u"-100.00"_s), base::Error);
    EXPECT_EQ(balance().cents(), 6000);
    EXPECT_EQ(savedPayments().size(), 1);

    cancel(saved.at(0).at(0), u"-40.00"_s);
    // The repeat must neither throw nor give money back again: the balance ends at 100.00, not
    // 140.00.
    cancel(saved.at(0).at(0), u"-40.00"_s);
    EXPECT_EQ(balance().cents(), 10000);
    EXPECT_TRUE(savedPayments().isEmpty());
    // A cancellation is kept as a row of its own beside the payment, so one payment and one
    // effective cancellation make two rows. A third would mean that the repeat was recorded too.
    EXPECT_EQ(db().count(u"BILLING.tbCompanyPayment"_s), 2);
    EXPECT_EQ(storedCents(u"BILLING.tbPDAFRegistration"_s, u"PaidByFund"_s), 0);
}

TEST_P(FundProceduresTest, TheDemoHospitalHasFundAndDiscountPatients)
{
    db().loadDemoData();
    const auto accounts = [&](const QString &hospNum) {
        return connection()
            .ExecuteProcedure(ado::ProcedureCall(u"BILLING..sp_PDAF_GetAllocation"_s)
                                  .set(u"HospNum"_s, hospNum)
                                  .set(u"RevenueID"_s, u"CY"_s))
            .RecordCount();
    };
    EXPECT_EQ(accounts(u"1000001"_s), 3);
    EXPECT_EQ(accounts(u"1000002"_s), 1);
    EXPECT_EQ(accounts(u"1000007"_s), 1);
    // The balance is kept per revenue ID: the same patient has 8500.50 under CY, the default of
    // balance(), and 7000.00 under MD.
    EXPECT_EQ(balance(u"1000001"_s), Money::centsAsMoney(850050));
    EXPECT_EQ(balance(u"1000001"_s, u"MD"_s), Money::centsAsMoney(700000));
    EXPECT_EQ(balance(u"1000007"_s), Money());
    const auto company = [&](const QString &idNum) {
        return connection()
            .ExecuteProcedure(ado::ProcedureCall(u"Billing..sp_Tolv_CheckCompany"_s).set(u"IdNum"_s, idNum))
            .RecordCount();
    };
    EXPECT_EQ(company(u"500101B"_s), 1);
    EXPECT_EQ(company(u"300101"_s), 1);
    EXPECT_EQ(company(u"300102"_s), 1);
    // This one has no company row, which shows that the procedure does filter by admission.
    EXPECT_EQ(company(u"500102B"_s), 0);

    const ado::Recordset discount =
        connection().ExecuteProcedure(ado::ProcedureCall(u"RADIOLOGY..spRadio_GetDiscount"_s)
                                          .set(u"RevenueID"_s, u"PH"_s)
                                          .set(u"ItemCode"_s, u"D0002"_s)
                                          .set(u"DiscountType"_s, u"QF"_s)
                                          .set(u"MSSClassification"_s, u"C2"_s)
                                          .set(u"WithMarkUp"_s, u"0"_s));
    ASSERT_EQ(discount.RecordCount(), 1);
    // Discount and net amount belong together: 285.00 and 665.00 add up to 950.00, of which 285.00
    // is 30 percent.
    EXPECT_EQ(Money::fromValue(discount.Fields(u"Discount"_s).Value().toVariant()),
              Money::centsAsMoney(28500));
    EXPECT_EQ(Money::fromValue(discount.Fields(u"NetAmount"_s).Value().toVariant()),
              Money::centsAsMoney(66500));
}

VEKU_ON_BOTH_ENGINES(FundProceduresTest);

} // namespace
