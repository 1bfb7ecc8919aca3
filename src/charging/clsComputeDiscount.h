#pragma once

#include "platform/base/Money.h"

#include <QString>

// A patient's discount type and social-service classification, the discount's name, and an
// item's price, discount and net amount for that patient, all as the hospital's databases
// give them.
class clsComputeDiscount
{
public:
    void setIdNum(const QString &idNum) { m_idNum = idNum; }
    void setRevenueID(const QString &revenueId) { m_revenueId = revenueId; }
    void setWithMarkUp(qint16 withMarkUp) { m_withMarkUp = withMarkUp; }
    void setItemCode(const QString &itemCode) { m_itemCode = itemCode; }

    // What the last reads stored; no statement runs.
    const QString &DiscountType() const { return m_discountType; }
    const QString &MSSClassification() const { return m_mssClassification; }

    // Each runs the five reads for the item set before.
    base::Money NetAmount();
    base::Money DiscountAmount();
    base::Money ItemPrice();

    void getDiscountType();
    void getMSSClassification();
    QString DiscountName();

private:
    struct DiscountRow
    {
        base::Money netAmount;
        base::Money discount;
        base::Money price;
    };

    QString GetHospNum(const QString &number) const;
    // The five reads; a read without a row clears what it reads, so no earlier patient's or
    // item's value is kept.
    DiscountRow readDiscount();

    QString m_discountType;
    QString m_mssClassification;
    base::Money m_discountAmount;
    base::Money m_netAmount;
    QString m_hospNum;
    QString m_idNum;
    QString m_revenueId;
    qint16 m_withMarkUp = 0;
    QString m_itemCode;
};
