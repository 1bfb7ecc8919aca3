#pragma once

#include "platform/base/Money.h"

#include <QList>
#include <QString>

// The patient's fund (CDF) seen from one charge line: its balance and the remaining bill, the
// line paid from the fund accounts one after another, and the cancellation of that payment.
// Every write joins the caller's transaction when one is open.
class clsPDAF
{
public:
    void setHospNum(const QString &hospNum) { m_hospNum = hospNum; }
    void setIdNum(const QString &idNum) { m_idNum = idNum; }
    void setDeptID(const QString &deptId) { m_deptId = deptId; }
    void setRefNum(const QString &refNum) { m_refNum = refNum; }
    void setDrCr(const QString &drCr) { m_drCr = drCr; }
    void setItemID(const QString &itemId) { m_itemId = itemId; }
    void setItemAmount(base::Money amount) { m_amount = amount; }
    void setAccountNum(const QString &accountNum) { m_accountNum = accountNum; }
    void setRevenueID(const QString &revenueId) { m_revenueId = revenueId; }
    void setUserID(const QString &userId) { m_userId = userId; }

    // Loads the patient's fund accounts for the revenue code; true when there is one.
    bool With_Fund();
    // Pays the amount from the loaded accounts, the registration account first.
    void Save_PDAF();
    // Records a payment of Amount from the account when Amount is above 0.
    void InsertPDAF(const QString &AccountNum, const QString &CompanyID, base::Money Amount);
    void Show_FundBalance();
    // Cancels every payment of the line that is not cancelled yet, each with its own amount.
    void With_SavedPayment();

    base::Money OutputFundBalance() const { return m_fundBalance; }
    base::Money OutputFundUtilized() const { return m_utilizedFund; }
    base::Money OutputTotalFund() const { return m_allocatedFund; }
    base::Money OutputNetBill() const { return m_netBill; }
    base::Money OutputHospBill() const { return m_hospBill; }

private:
    struct FundAccount
    {
        QString accountNum;
        base::Money fundBalance;
        QString companyId;
        QString seqNum;
    };

    void LoadAllocation();
    // The registration account's balance for the department, none without its row.
    std::optional<base::Money> CheckRegAccountFund() const;

    QString m_hospNum;
    QString m_idNum;
    QString m_deptId;
    QString m_refNum;
    QString m_drCr;
    QString m_itemId;
    base::Money m_amount;
    QString m_accountNum;
    QString m_revenueId;
    QString m_seqNum;
    QString m_userId;
    // In the order of the allocation rows: the registration account first.
    QList<FundAccount> m_accounts;
    base::Money m_fundBalance;
    base::Money m_utilizedFund;
    base::Money m_allocatedFund;
    base::Money m_netBill;
    base::Money m_hospBill;
    bool m_withFund = false;
};
