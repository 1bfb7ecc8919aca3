#pragma once

#include <QString>

namespace ado {
class Recordset;
}

namespace his {

// The exam (other revenue) last picked through the code search component, with its rate.
class OtherRevenueRecord
{
public:
    OtherRevenueRecord() = default;
    // From the current row of the exam search; refuses (base::Error) a rate that is not an
    // amount.
    static OtherRevenueRecord fromRow(const ado::Recordset &rs);

    // The exam code.
    const QString &ResultCode() const { return m_resultCode; }
    // The exam's name.
    const QString &OtherRevenue() const { return m_otherRevenue; }
    // The department's rate for the exam, in whole cents.
    qint64 RateA() const { return m_rateCents; }

private:
    QString m_resultCode;
    QString m_otherRevenue;
    qint64 m_rateCents = 0;
};

} // namespace his
