/*
 * Answers billing requests about the money a fund sets aside for a patient: which accounts there
 * are, what is left in them, what a registration still owes, and the saving and cancelling of fund
 * payments. Each handler reads its arguments by name, runs SQL on the connection it is given and
 * returns a recordset, empty where there is nothing to report. No balance is stored: it is worked
 * out from tbPDAFAllocation and the rows of tbCompanyPayment, where a cancellation is a second row
 * with a negative amount. The paid total in tbPDAFRegistration is a derived copy, rewritten by a
 * cancellation or by the registration update, but not by saving a payment.
 */
#include "FundProcedures.h"

#include "Ddl.h"
#include "ServerClock.h"

#include "platform/ado/Catalogue.h"
#include "platform/ado/Connection.h"
#include "platform/ado/ProcedureArguments.h"
#include "platform/base/Error.h"
#include "platform/base/Money.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace hospitaldb {

namespace {

using base::Money;
using Values = QList<ado::Variant>;

const QString billing = u"BILLING"_s;

// Each list serves twice, for registering the procedure and for reading its arguments, so a name
// changed here must also change in the handler's lookups.
const ado::ProcedureParameters checkCompanyParameters({u"IdNum"_s});
const ado::ProcedureParameters allocationParameters({u"HospNum"_s, u"RevenueID"_s});
const ado::ProcedureParameters regAccountParameters({u"HospNum"_s, u"IdNum"_s, u"DeptID"_s});
const ado::ProcedureParameters balanceParameters({u"HospNum"_s, u"DeptID"_s});
const ado::ProcedureParameters remBillParameters({u"IdNum"_s, u"DeptID"_s});
const ado::ProcedureParameters savedPaymentParameters({u"IdNum"_s, u"RefNum"_s, u"RevenueID"_s, u"ItemID"_s});
const ado::ProcedureParameters savePaymentParameters({u"IdNum"_s, u"HospNum"_s, u"AccountNum"_s, u"Amount"_s,
                                                      u"RefNum"_s, u"DrCr"_s, u"RevenueID"_s, u"SeqNum"_s,
                                                      u"UserID"_s, u"ItemID"_s});
const ado::ProcedureParameters cancelPaymentParameters({u"IdNum"_s, u"HospNum"_s, u"CompanyID"_s, u"Amount"_s,
                                                        u"RefNum"_s, u"DrCr"_s, u"RevenueID"_s,
                                                        u"RequestNum"_s, u"UserID"_s, u"ItemID"_s});
const ado::ProcedureParameters updateRegistrationParameters({u"HospNum"_s, u"IdNum"_s});

// Returns the error instead of throwing it, so the throw stays visible at the place that refuses.
base::Error refused(const QString &message)
{
    return base::Error(base::Error::BadArgument, message);
}

// Counterpart of Ddl::moneyAsCents: the SQL hands amounts over as whole cents, so sums and
// comparisons here are exact.
Money centsOf(const ado::Variant &value)
{
    return Money::centsAsMoney(value.toInt());
}

// Amounts become doubles only on the way out; do the arithmetic in Money before calling this.
ado::Variant money(Money amount)
{
    return ado::Variant(amount.toDouble());
}

// A whole-number key given as text, or an error naming what it is.
qint64 key(const QString &text, const QString &what)
{
    // Blanks around the number are accepted, but empty text or something like "12a" is refused,
    // with the text quoted as it was given.
    bool ok = false;
    const qint64 number = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw refused(u"\""_s + text + u"\" is not a "_s + what + u"."_s);
    return number;
}

// One allocation together with the net sum of the payments booked on its SeqNum, whichever
// registration they were made for.
struct Account
{
    QString accountNum;
    QString companyId;
    qint64 seqNum = 0;
    Money allocated;
    Money utilized;

    // Not held at zero: payments above the allocation give a negative balance.
    Money balance() const { return allocated - utilized; }
};

// The fund accounts of a patient that pay for a department, the registration accounts first.
QList<Account> accounts(ado::Connection &c, const QString &condition, const Values &parameters)
{
    const Ddl ddl(c.engine());
    // An account without a CostCenter pays for any department. The condition is pasted in as SQL,
    // so it must be fixed text with a placeholder for its value, and the parameters must come in
    // the order patient, cost centre, then the condition's own. COALESCE turns the missing sum of
    // an account without payments into 0. Accounts with an IdNum sort before those without one,
    // then by SeqNum.
    const QString sql =
        u"SELECT a.AccountNum, a.CompanyID, a.SeqNum, "_s + ddl.moneyAsCents(u"a.AllocatedFund"_s) +
        u", COALESCE((SELECT "_s + ddl.moneyAsCents(u"SUM(p.Amount)"_s) +
        u" FROM BILLING.tbCompanyPayment p WHERE p.SeqNum = a.SeqNum), 0) "
        u"FROM BILLING.tbPDAFAllocation a WHERE a.HospNum = ? AND (a.CostCenter IS NULL OR a.CostCenter = ?)"_s +
        condition + u" ORDER BY CASE WHEN a.IdNum IS NULL THEN 1 ELSE 0 END, a.SeqNum"_s;
    const ado::Recordset rs = c.Execute(sql, parameters);
    QList<Account> result;
    // The positions follow the SELECT list above and the field order of Account; change the three
    // together.
    for (const Values &row : rs.rows())
        result.append({row.at(0).toText(), row.at(1).toText(), row.at(2).toInt(), centsOf(row.at(3)),
                       centsOf(row.at(4))});
    return result;
}

QString hospNumOfRegistration(ado::Connection &c, const QString &idNum)
{
    // The first table that knows the registration decides; when neither does, the result is an
    // empty string, which checkCompany tests for.
    for (const QString &table : {u"PATIENT_DATA.tbPatient"_s, u"PATIENT_DATA.tbOutPatient"_s}) {
        const ado::Recordset rs =
            c.Execute(u"SELECT HospNum FROM "_s + table + u" WHERE IdNum = ?"_s, {idNum});
        if (!rs.rows().isEmpty())
            return rs.Fields(0).Value().toText();
    }
    return {};
}

// What the fund has paid, net of cancellations, of one registration (and one revenue code).
Money paidByFund(ado::Connection &c, const QString &idNum, const QString &revenueId = {})
{
    const Ddl ddl(c.engine());
    QString sql = u"SELECT COALESCE("_s + ddl.moneyAsCents(u"SUM(Amount)"_s) +
                  u", 0) FROM BILLING.tbCompanyPayment WHERE IdNum = ?"_s;
    // An empty revenue code leaves the filter out, so payments under every code count. Reversal
    // rows are negative and cancel out in the sum: 500.00 paid and -500.00 taken back give 0.
    Values parameters{idNum};
    if (!revenueId.isEmpty()) {
        sql += u" AND RevenueID = ?"_s;
        parameters << revenueId;
    }
    return centsOf(c.Execute(sql, parameters).Fields(0).Value());
}

// One statement: the sum and its stamp are taken where they are stored.
void refreshRegistration(ado::Connection &c, const QString &hospNum, const QString &idNum)
{
    // The total is rebuilt from the payment rows, not adjusted, so running this again gives the
    // same amount. An aggregate without GROUP BY yields one row even when nothing matches, so a
    // registration without payments gets a row with 0. IdNum is the conflict key, which keeps one
    // row for each registration, and it is bound twice: once as the value, once as the filter.
    c.Execute(
        u"INSERT INTO BILLING.tbPDAFRegistration (IdNum, HospNum, PaidByFund, UpdatedAt) "
        u"SELECT ?, ?, COALESCE(SUM(Amount), 0), "_s +
            ServerClock::expression(c) +
            u" FROM BILLING.tbCompanyPayment WHERE IdNum = ? ON CONFLICT (IdNum) DO UPDATE SET "
            u"HospNum = excluded.HospNum, PaidByFund = excluded.PaidByFund, UpdatedAt = excluded.UpdatedAt"_s,
        {idNum, hospNum, idNum});
}

// Finds the patient behind the registration and reports the company of the account with the lowest
// SeqNum, whatever its cost centre. An unknown registration or a patient without an account gives
// no row.
ado::Recordset checkCompany(ado::Connection &c, const QList<ado::Variant> &arguments)
{
    const ado::ProcedureArguments a(u"sp_Tolv_CheckCompany"_s, checkCompanyParameters, arguments);
    const QString idNum = a.text(u"IdNum"_s).trimmed();
    const QString hospNum = hospNumOfRegistration(c, idNum);
    const ado::Recordset rs = c.Execute(
        u"SELECT CompanyID FROM BILLING.tbPDAFAllocation WHERE HospNum = ? ORDER BY SeqNum"_s, {hospNum});
    QList<Values> rows;
    if (!hospNum.isEmpty() && !rs.rows().isEmpty())
        rows.append({idNum, hospNum, rs.Fields(0).Value()});
    return ado::Recordset({u"IdNum"_s, u"HospNum"_s, u"CompanyID"_s}, rows);
}

// The RevenueID argument is matched against the accounts' CostCenter. Accounts of other
// registrations of the patient are listed too, since no IdNum condition is added.
ado::Recordset getAllocation(ado::Connection &c, const QList<ado::Variant> &arguments)
{
    const ado::ProcedureArguments a(u"sp_PDAF_GetAllocation"_s, allocationParameters, arguments);
    QList<Values> rows;
    for (const Account &account :
         accounts(c, {}, {a.text(u"HospNum"_s).trimmed(), a.text(u"RevenueID"_s).trimmed()}))
        rows.append({account.accountNum, money(account.balance()), account.companyId,
                     QString::number(account.seqNum)});
    return ado::Recordset({u"AccountNum"_s, u"FundBalance"_s, u"CompanyID"_s, u"SeqNum"_s}, rows);
}

ado::Recordset getRegAccount(ado::Connection &c, const QList<ado::Variant> &arguments)
{
    const ado::ProcedureArguments a(u"sp_PDAF_GetAllocation_RegAccount"_s, regAccountParameters, arguments);
    QList<Values> rows;
    // The added condition keeps only accounts tied to this very registration; one with a NULL
    // IdNum never equals the argument and drops out. Of several matches the lowest SeqNum is
    // reported.
    const QList<Account> found = accounts(
        c, u" AND a.IdNum = ?"_s,
        {a.text(u"HospNum"_s).trimmed(), a.text(u"DeptID"_s).trimmed(), a.text(u"IdNum"_s).trimmed()});
    if (!found.isEmpty())
        rows.append({money(found.first().balance()), found.first().accountNum,
                     QString::number(found.first().seqNum)});
    return ado::Recordset({u"FundBalance"_s, u"AccountNum"_s, u"SeqNum"_s}, rows);
}

// Adds up the patient's matching accounts. With 1000.00 allocated and 200.00 used on one, and
// 500.00 unused on another, the row reads balance 1300.00, utilized 200.00, allocated 1500.00.
// Without an account there is no row, rather than a row of zeros.
ado::Recordset getBalance(ado::Connection &c, const QList<ado::Variant> &arguments)
{
    const ado::ProcedureArguments a(u"sp_PDAF_GetBalance"_s, balanceParameters, arguments);
    const QList<Account> found =
        accounts(c, {}, {a.text(u"HospNum"_s).trimmed(), a.text(u"DeptID"_s).trimmed()});
    QList<Values> rows;
    if (!found.isEmpty()) {
        Money allocated;
        Money utilized;
        for (const Account &account : found) {
            allocated += account.allocated;
            utilized += account.utilized;
        }
        rows.append({money(allocated - utilized), money(utilized), money(allocated)});
    }
    return ado::Recordset({u"FundBalance"_s, u"UtilizedFund"_s, u"AllocatedFund"_s}, rows);
}

// The registration's charges of the department (doctors' fees are their own cost centre "MD";
// every other line of the unit is the unit's), and what remains after the fund paid its part.
ado::Recordset getRemBill(ado::Connection &c, const QList<ado::Variant> &arguments)
{
    const ado::ProcedureArguments a(u"sp_PDAF_GetRemBill"_s, remBillParameters, arguments);
    const QString idNum = a.text(u"IdNum"_s).trimmed();
    const QString deptId = a.text(u"DeptID"_s).trimmed();
    // The comparison is exact after trimming, so "MD" selects the doctors' fees and any other
    // department code selects the remaining lines.
    const QString department = deptId == u"MD"_s ? u"DeptCode = 'MD'"_s : u"DeptCode <> 'MD'"_s;
    Money hospBill;
    const ado::Recordset charges = c.Execute(
        u"SELECT NetAmount FROM CLINICAL_AREA.tbVEKUCharges WHERE IdNum = ? AND "_s + department, {idNum});
    for (const Values &row : charges.rows())
        hospBill += Money::fromValue(row.at(0).toVariant());
    // The department code doubles as the payments' RevenueID here. Charges of 300.00 and 200.00
    // with 150.00 paid by the fund give Amount 350.00 and HospBill 500.00; a registration without
    // charges still gets a row.
    const Money paid = paidByFund(c, idNum, deptId);
    return ado::Recordset({u"Amount"_s, u"HospBill"_s}, {{money(hospBill - paid), money(hospBill)}});
}

ado::Recordset getSavedPayment(ado::Connection &c, const QList<ado::Variant> &arguments)
{
    const ado::ProcedureArguments a(u"sp_PDAF_GetSavedPayment"_s, savedPaymentParameters, arguments);
    const Ddl ddl(c.engine());
    QList<Values> rows;
    // Lists payments still in force: ReversalOf IS NULL leaves out the negative counter rows,
    // Cancelled = 0 the payments they took back. RequestNum is the key that cancelCompanyPayment
    // asks for.
    const ado::Recordset payments = c.Execute(
        u"SELECT RequestNum, CompanyID, "_s + ddl.moneyAsCents(u"Amount"_s) +
            u", AccountNum FROM BILLING.tbCompanyPayment WHERE IdNum = ? AND RefNum = ? AND "
            u"RevenueID = ? AND ItemID = ? AND ReversalOf IS NULL AND Cancelled = 0 ORDER BY RequestNum"_s,
        {a.text(u"IdNum"_s).trimmed(), a.text(u"RefNum"_s).trimmed(), a.text(u"RevenueID"_s).trimmed(),
         a.text(u"ItemID"_s).trimmed()});
    for (const Values &row : payments.rows())
        rows.append({QString::number(row.at(0).toInt()), row.at(1), money(centsOf(row.at(2))), row.at(3)});
    return ado::Recordset({u"RequestNum"_s, u"CompanyID"_s, u"Amount"_s, u"AccountNum"_s}, rows);
}

ado::Recordset saveCompanyPayment(ado::Connection &c, const QList<ado::Variant> &arguments)
{
    const ado::ProcedureArguments a(u"sp_TOLV_SaveCompanyPayment"_s, savePaymentParameters, arguments);
    const Money amount = Money::fromValue(a.value(u"Amount"_s).toVariant());
    // Zero is refused as well as a negative amount; negative rows enter through
    // cancelCompanyPayment, which ties them to the payment they reverse.
    if (!amount.isPositive())
        throw refused(u"A fund payment must be above 0.00, not "_s + amount.toString() + u"."_s);
    const QString hospNum = a.text(u"HospNum"_s).trimmed();
    const qint64 seqNum = key(a.text(u"SeqNum"_s), u"fund account sequence number"_s);
    // The company comes from the account itself; no row inserted means no such account.
    const Ddl ddl(c.engine());
    // Selecting from the allocation by both SeqNum and HospNum keeps a payment off another
    // patient's account. The values are bound by position: those of the SELECT list first, then
    // the two keys of the WHERE clause. RETURNING serves to show whether a row was written; the
    // number is not passed on to the caller.
    const ado::Recordset inserted = c.Execute(
        u"INSERT INTO BILLING.tbCompanyPayment (IdNum, HospNum, AccountNum, CompanyID, SeqNum, Amount, "
        u"RefNum, "
        u"DrCr, RevenueID, UserID, ItemID, TransDate) SELECT ?, HospNum, ?, CompanyID, SeqNum, "_s +
            ddl.centsAsMoney(u"?"_s) + u", ?, ?, ?, ?, ?, "_s + ServerClock::expression(c) +
            u" FROM BILLING.tbPDAFAllocation WHERE SeqNum = ? AND HospNum = ? RETURNING RequestNum"_s,
        {a.text(u"IdNum"_s).trimmed(), a.text(u"AccountNum"_s).trimmed(), amount.cents(),
         a.text(u"RefNum"_s).trimmed(), a.text(u"DrCr"_s).trimmed(), a.text(u"RevenueID"_s).trimmed(),
         a.text(u"UserID"_s).trimmed(), a.text(u"ItemID"_s).trimmed(), seqNum, hospNum});
    if (inserted.rows().isEmpty())
        throw refused(u"Patient "_s + hospNum + u" has no fund account "_s + QString::number(seqNum) +
                      u"."_s);
    return {};
}

// Brings the stored total in line with the payment rows; needed after a save, which does not
// refresh it itself.
ado::Recordset updateOpdRegistration(ado::Connection &c, const QList<ado::Variant> &arguments)
{
    const ado::ProcedureArguments a(u"SP_PDAF_UpdateOPDRegistration"_s, updateRegistrationParameters,
                                    arguments);
    refreshRegistration(c, a.text(u"HospNum"_s).trimmed(), a.text(u"IdNum"_s).trimmed());
    return {};
}

// Takes one payment back with its own amount; a payment already taken back is left alone, so
// a cancellation sent twice cancels once.
ado::Recordset cancelCompanyPayment(ado::Connection &c, const QList<ado::Variant> &arguments)
{
    const ado::ProcedureArguments a(u"sp_TOLV_CancelCompanyPayment"_s, cancelPaymentParameters, arguments);
    const Ddl ddl(c.engine());
    const QString idNum = a.text(u"IdNum"_s).trimmed();
    const qint64 requestNum = key(a.text(u"RequestNum"_s), u"payment number"_s);
    // Finding the payment and marking it happen in one statement, so a second cancellation no
    // longer matches Cancelled = 0. The IdNum must fit too, and a reversal row cannot itself be
    // cancelled.
    const ado::Recordset payment =
        c.Execute(u"UPDATE BILLING.tbCompanyPayment SET Cancelled = 1 WHERE RequestNum = ? AND IdNum = ? "
                  u"AND ReversalOf IS NULL AND Cancelled = 0 RETURNING SeqNum, AccountNum, "_s +
                      ddl.moneyAsCents(u"Amount"_s),
                  {requestNum, idNum});
    // Also the silent way out for an unknown payment number or one of another registration.
    if (payment.rows().isEmpty())
        return {};
    const Money paid = centsOf(payment.Fields(2).Value());
    const Money amount = Money::fromValue(a.value(u"Amount"_s).toVariant());
    // The caller sends the amount negated: a payment of 500.00 is cancelled with -500.00, while
    // 500.00 or -400.00 is refused.
    if (amount != -paid)
        throw refused(u"Payment "_s + QString::number(requestNum) + u" of "_s + paid.toString() +
                      u" cannot be cancelled with "_s + amount.toString() + u"."_s);
    const QString hospNum = a.text(u"HospNum"_s).trimmed();
    // The payment row stays and a negative one is added beside it, so sums over the table come out
    // net without looking at Cancelled. SeqNum and AccountNum are taken from the payment, not the
    // arguments, so the money returns to the account it came from.
    c.Execute(u"INSERT INTO BILLING.tbCompanyPayment (IdNum, HospNum, AccountNum, CompanyID, SeqNum, Amount, "
              u"RefNum, DrCr, RevenueID, UserID, ItemID, ReversalOf, TransDate) VALUES (?, ?, ?, ?, ?, "_s +
                  ddl.centsAsMoney(u"?"_s) + u", ?, ?, ?, ?, ?, ?, "_s + ServerClock::expression(c) + u')',
              {idNum, hospNum, payment.Fields(1).Value(), a.text(u"CompanyID"_s).trimmed(),
               payment.Fields(0).Value(), amount.cents(), a.text(u"RefNum"_s).trimmed(),
               a.text(u"DrCr"_s).trimmed(), a.text(u"RevenueID"_s).trimmed(), a.text(u"UserID"_s).trimmed(),
               a.text(u"ItemID"_s).trimmed(), requestNum});
    // Has to follow the insert, because the total is summed from the table and would otherwise
    // still include the cancelled payment.
    refreshRegistration(c, hospNum, idNum);
    return {};
}

} // namespace

// Ties each procedure name in the BILLING database to its handler and parameter list. The name is
// repeated inside the handler for its argument reader, so a renaming touches both places.
void FundProcedures::registerIn(ado::Catalogue &catalogue)
{
    using Writes = ado::Catalogue::Writes;
    catalogue.addProcedure(billing, u"sp_Tolv_CheckCompany"_s, Writes::No, checkCompanyParameters,
                           checkCompany);
    catalogue.addProcedure(billing, u"sp_PDAF_GetAllocation"_s, Writes::No, allocationParameters,
                           getAllocation);
    catalogue.addProcedure(billing, u"sp_PDAF_GetAllocation_RegAccount"_s, Writes::No, regAccountParameters,
                           getRegAccount);
    catalogue.addProcedure(billing, u"sp_PDAF_GetBalance"_s, Writes::No, balanceParameters, getBalance);
    catalogue.addProcedure(billing, u"sp_PDAF_GetRemBill"_s, Writes::No, remBillParameters, getRemBill);
    catalogue.addProcedure(billing, u"sp_PDAF_GetSavedPayment"_s, Writes::No, savedPaymentParameters,
                           getSavedPayment);
    catalogue.addProcedure(billing, u"sp_TOLV_SaveCompanyPayment"_s, Writes::Yes, savePaymentParameters,
                           saveCompanyPayment);
    catalogue.addProcedure(billing, u"SP_PDAF_UpdateOPDRegistration"_s, Writes::No,
                           updateRegistrationParameters, updateOpdRegistration);
    catalogue.addProcedure(billing, u"sp_TOLV_CancelCompanyPayment"_s, Writes::Yes, cancelPaymentParameters,
                           cancelCompanyPayment);
}

} // namespace hospitaldb
