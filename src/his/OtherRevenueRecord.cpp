#include "his/OtherRevenueRecord.h"

#include "platform/ado/Recordset.h"
#include "platform/base/Error.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace his {

namespace {

// "1234.5" or "-12.50" to whole cents, exactly: no floating point on the way.
qint64 centsOf(const QString &amount)
{
    static const QRegularExpression format(u"^(-?)(\\d+)(?:\\.(\\d{1,2}))?$"_s);
    const QRegularExpressionMatch match = format.match(amount.trimmed());
    if (!match.hasMatch())
        throw base::Error(base::Error::BadArgument,
                          u"The exam rate \""_s + amount + u"\" is not an amount."_s);
    const qint64 cents =
        match.captured(2).toLongLong() * 100 + match.captured(3).leftJustified(2, u'0').toLongLong();
    return match.captured(1).isEmpty() ? cents : -cents;
}

} // namespace

OtherRevenueRecord OtherRevenueRecord::fromRow(const ado::Recordset &rs)
{
    OtherRevenueRecord exam;
    exam.m_resultCode = rs.Fields(u"ItemCode"_s).Value().toText();
    exam.m_otherRevenue = rs.Fields(u"OtherRevenue"_s).Value().toText();
    exam.m_rateCents = centsOf(rs.Fields(u"RateA"_s).Value().toText());
    return exam;
}

} // namespace his
