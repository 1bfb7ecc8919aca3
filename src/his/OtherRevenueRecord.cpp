/*
 * Copies the code, name and rate of the recordset's current row into a record of its own; the
 * recordset is not moved.
 */
#include "his/OtherRevenueRecord.h"

#include "platform/ado/Recordset.h"
#include "platform/base/Money.h"

using namespace Qt::StringLiterals;

namespace his {

OtherRevenueRecord OtherRevenueRecord::fromRow(const ado::Recordset &rs)
{
    OtherRevenueRecord exam;
    exam.m_resultCode = rs.Fields(u"ItemCode"_s).Value().toText();
    exam.m_otherRevenue = rs.Fields(u"OtherRevenue"_s).Value().toText();
    // The rate is kept as whole cents, so 150.50 becomes 15050 and later sums need no floating
    // point.
    exam.m_rateCents = base::Money::fromValue(rs.Fields(u"RateA"_s).Value().toVariant()).cents();
    return exam;
}

} // namespace his
