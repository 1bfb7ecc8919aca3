/*
 * Charges a patient's bill items to the fund accounts allotted to the patient, reports fund
 * balances and cancels saved payments. A caller sets the patient, revenue, amount and reference
 * values, calls With_Fund to load the accounts, then Save_PDAF to spread the amount over them and
 * write one payment per share through InsertPDAF. The accounts stay in the object between calls,
 * so Save_PDAF works on whatever the last load found. The sequence number also travels through a
 * member, not a parameter.
 */
#include "charging/clsPDAF.h"

#include "platform/ado/Connection.h"
#include "platform/ado/ProcedureCall.h"
#include "platform/ado/Transaction.h"
#include "program/modGlobals.h"

using namespace Qt::StringLiterals;

namespace {

// Follows the global at each call, so gConnection must be set before any method here that reads or
// writes.
ado::Connection &connection()
{
    return *modGlobals::gConnection;
}

base::Money moneyOf(const ado::Recordset &rs, const QString &field)
{
    return base::Money::fromValue(rs.Fields(field).Value().toVariant());
}

} // namespace

// Clears the flag and the list first, so that a patient without an allocation does not inherit the
// accounts of the one before.
void clsPDAF::LoadAllocation()
{
    m_withFund = false;
    m_accounts.clear();
    const ado::Recordset rs =
        connection().ExecuteProcedure(ado::ProcedureCall(u"BILLING..sp_PDAF_GetAllocation"_s)
                                          .set(u"HospNum"_s, m_hospNum)
                                          .set(u"RevenueID"_s, m_revenueId));
    const QStringList names = rs.fieldNames();
    // Column positions are found by name once, ahead of the loop, so the procedure may return them
    // in any order but must keep these names.
    const qsizetype account = names.indexOf(u"AccountNum"_s);
    const qsizetype balance = names.indexOf(u"FundBalance"_s);
    const qsizetype company = names.indexOf(u"CompanyID"_s);
    const qsizetype seqNum = names.indexOf(u"SeqNum"_s);
    for (const QList<ado::Variant> &row : rs.rows()) {
        m_accounts.append({row.at(account).toText(), base::Money::fromValue(row.at(balance).toVariant()),
                           row.at(company).toText(), row.at(seqNum).toText()});
        m_withFund = true;
    }
}

// Not a plain getter: each call runs the allocation procedure again and replaces the account list
// that Save_PDAF will use.
bool clsPDAF::With_Fund()
{
    LoadAllocation();
    return m_withFund;
}

// An empty result means there is no registration row, which differs from a row whose balance is
// zero; Save_PDAF treats both as nothing to pay.
std::optional<base::Money> clsPDAF::CheckRegAccountFund() const
{
    const ado::Recordset rs =
        connection().ExecuteProcedure(ado::ProcedureCall(u"BILLING..sp_PDAF_GetAllocation_RegAccount"_s)
                                          .set(u"HospNum"_s, m_hospNum)
                                          .set(u"IdNum"_s, m_idNum)
                                          .set(u"DeptID"_s, m_deptId));
    if (rs.rows().isEmpty())
        return std::nullopt;
    return moneyOf(rs, u"FundBalance"_s);
}

void clsPDAF::Save_PDAF()
{
    if (m_accounts.isEmpty())
        return;
    // The registration account (the first) pays what its own row says; without that row it
    // pays nothing. The accounts end at the first one without a number.
    QList<base::Money> balances{CheckRegAccountFund().value_or(base::Money())};
    // Starts at 1 because the first balance is already in the list, which keeps balances and
    // m_accounts in step by index. With account numbers "A1", "A2", "" and "A4", the list ends up
    // with two balances: the blank third stops the loop, and the fourth is not reached.
    for (qsizetype i = 1; i < m_accounts.size() && !m_accounts.at(i).accountNum.trimmed().isEmpty(); ++i)
        balances.append(m_accounts.at(i).fundBalance);
    const base::Money::Spread spread = m_amount.spreadOver(balances);

    // Holds the shares together: if one payment throws, those written before it are not committed.
    ado::Transaction transaction(connection());
    for (qsizetype i = 0; i < spread.parts.size(); ++i) {
        if (!spread.parts.at(i).isPositive())
            continue;
        // Share i belongs to account i, which relies on the spread keeping the order of the
        // balances.
        const FundAccount &account = m_accounts.at(i);
        // Must be set before the call below, since InsertPDAF takes the sequence number from the
        // member.
        m_seqNum = account.seqNum;
        InsertPDAF(account.accountNum, account.companyId, spread.parts.at(i));
    }
    transaction.commit();
}

// Writes one payment, then has the patient's registration updated, both in one transaction so that
// neither is committed alone. Apart from the account and amount, the values come from the members
// set earlier. Zero and negative amounts write nothing.
void clsPDAF::InsertPDAF(const QString &AccountNum, const QString &CompanyID, base::Money Amount)
{
    (void)CompanyID; // the payment procedure finds the company from the account itself
    if (!Amount.isPositive())
        return;
    ado::Transaction transaction(connection());
    connection().ExecuteProcedure(ado::ProcedureCall(u"BILLING..sp_TOLV_SaveCompanyPayment"_s)
                                      .set(u"IdNum"_s, m_idNum)
                                      .set(u"HospNum"_s, m_hospNum)
                                      .set(u"AccountNum"_s, AccountNum)
                                      .set(u"Amount"_s, Amount.toString())
                                      .set(u"RefNum"_s, m_refNum)
                                      .set(u"DrCr"_s, m_drCr)
                                      .set(u"RevenueID"_s, m_revenueId)
                                      .set(u"SeqNum"_s, m_seqNum)
                                      .set(u"UserID"_s, m_userId)
                                      .set(u"ItemID"_s, m_itemId));
    connection().ExecuteProcedure(ado::ProcedureCall(u"BILLING..SP_PDAF_UpdateOPDRegistration"_s)
                                      .set(u"HospNum"_s, m_hospNum)
                                      .set(u"IdNum"_s, m_idNum));
    transaction.commit();
}

// All five figures go to zero first, so a read without a row leaves zeros instead of the previous
// patient's figures. The balance depends on the hospital number and the bill on the patient
// number, so either can be found without the other.
void clsPDAF::Show_FundBalance()
{
    m_fundBalance = m_utilizedFund = m_allocatedFund = m_netBill = m_hospBill = base::Money();
    const ado::Recordset balance =
        connection().ExecuteProcedure(ado::ProcedureCall(u"BILLING..sp_PDAF_GetBalance"_s)
                                          .set(u"HospNum"_s, m_hospNum)
                                          .set(u"DeptID"_s, m_deptId));
    if (!balance.rows().isEmpty()) {
        m_fundBalance = moneyOf(balance, u"FundBalance"_s);
        m_utilizedFund = moneyOf(balance, u"UtilizedFund"_s);
        m_allocatedFund = moneyOf(balance, u"AllocatedFund"_s);
    }
    const ado::Recordset bill =
        connection().ExecuteProcedure(ado::ProcedureCall(u"BILLING..sp_PDAF_GetRemBill"_s)
                                          .set(u"IdNum"_s, m_idNum)
                                          .set(u"DeptID"_s, m_deptId));
    if (!bill.rows().isEmpty()) {
        m_netBill = moneyOf(bill, u"Amount"_s);
        m_hospBill = moneyOf(bill, u"HospBill"_s);
    }
}

// Returns no answer despite its name: it finds the payments saved for this reference, revenue and
// item and cancels each. All cancellations share one transaction, and with no saved payment
// nothing is sent.
void clsPDAF::With_SavedPayment()
{
    const ado::Recordset saved =
        connection().ExecuteProcedure(ado::ProcedureCall(u"BILLING..sp_PDAF_GetSavedPayment"_s)
                                          .set(u"IdNum"_s, m_idNum)
                                          .set(u"RefNum"_s, m_refNum)
                                          .set(u"RevenueID"_s, m_revenueId)
                                          .set(u"ItemID"_s, m_itemId));
    const QStringList names = saved.fieldNames();
    const qsizetype requestNum = names.indexOf(u"RequestNum"_s);
    const qsizetype company = names.indexOf(u"CompanyID"_s);
    const qsizetype amount = names.indexOf(u"Amount"_s);
    ado::Transaction transaction(connection());
    for (const QList<ado::Variant> &row : saved.rows()) {
        // Overwrites the member with the payment's own request number; after the loop it still
        // holds that of the last row.
        m_seqNum = row.at(requestNum).toText();
        // The amount goes out with its sign reversed, so a saved payment of 50.00 is cancelled
        // with -50.00.
        connection().ExecuteProcedure(
            ado::ProcedureCall(u"BILLING..sp_TOLV_CancelCompanyPayment"_s)
                .set(u"IdNum"_s, m_idNum)
                .set(u"HospNum"_s, m_hospNum)
                .set(u"CompanyID"_s, row.at(company).toText())
                .set(u"Amount"_s, (-base::Money::fromValue(row.at(amount).toVariant())).toString())
                .set(u"RefNum"_s, m_refNum)
                .set(u"DrCr"_s, m_drCr)
                .set(u"RevenueID"_s, m_revenueId)
                .set(u"RequestNum"_s, m_seqNum)
                .set(u"UserID"_s, m_userId)
                .set(u"ItemID"_s, m_itemId));
    }
    transaction.commit();
}
