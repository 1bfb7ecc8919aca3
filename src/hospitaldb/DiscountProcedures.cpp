#include "DiscountProcedures.h"

#include "platform/ado/Catalogue.h"
#include "platform/ado/Connection.h"
#include "platform/ado/ProcedureArguments.h"
#include "platform/base/Error.h"
#include "platform/base/Money.h"

using namespace Qt::StringLiterals;

namespace hospitaldb {

namespace {

using base::Money;

const ado::ProcedureParameters discountTypeParameters({u"HospNum"_s, u"IdNum"_s});
const ado::ProcedureParameters discountParameters({u"RevenueID"_s, u"ItemCode"_s, u"DiscountType"_s,
                                                   u"MSSClassification"_s, u"WithMarkUp"_s});

ado::Recordset getDiscountType(ado::Connection &c, const QList<ado::Variant> &arguments)
{
    const ado::ProcedureArguments a(u"spRadio_GetDiscountType"_s, discountTypeParameters, arguments);
    // The stay's own type before the one of every stay.
    const ado::Recordset rs =
        c.Execute(u"SELECT DiscType FROM RADIOLOGY.tbPatientDiscount WHERE HospNum = ? AND (IdNum = ? OR "
                  u"IdNum IS NULL) "
                  u"ORDER BY CASE WHEN IdNum IS NULL THEN 1 ELSE 0 END, PatientDiscountID LIMIT 1"_s,
                  {a.text(u"HospNum"_s).trimmed(), a.text(u"IdNum"_s).trimmed()});
    return ado::Recordset({u"DiscType"_s}, rs.rows());
}

// The rate's share of a price, half a cent away from zero.
Money discountOf(Money price, qint64 rateHundredths)
{
    qint64 scaled = 0;
    if (__builtin_mul_overflow(price.cents(), rateHundredths, &scaled))
        throw base::Error(base::Error::Overflow, u"Overflow"_s);
    const qint64 half = scaled < 0 ? -5000 : 5000;
    return Money::fromCents((scaled + half) / 10000);
}

// One row for every item of the master: without a rate for the patient the discount is 0 and
// the net the price. The prices kept in the master already carry their mark-up, so the flag
// changes nothing here.
ado::Recordset getDiscount(ado::Connection &c, const QList<ado::Variant> &arguments)
{
    const ado::ProcedureArguments a(u"spRadio_GetDiscount"_s, discountParameters, arguments);
    const QStringList columns{u"NetAmount"_s, u"Discount"_s, u"Price"_s};
    const ado::Recordset item =
        c.Execute(u"SELECT SellingPriceOut FROM BILLING.tbItemMaster WHERE ItemCode = ?"_s,
                  {a.text(u"ItemCode"_s).trimmed()});
    if (item.rows().isEmpty())
        return ado::Recordset(columns, {});
    const Money price = Money::fromValue(item.Fields(0).Value().toVariant());
    const ado::Recordset rate = c.Execute(
        u"SELECT RateHundredths FROM RADIOLOGY.tbDiscountRate WHERE DiscType = ? AND "
        u"MSSClassification = ? AND RevenueID = ?"_s,
        {a.text(u"DiscountType"_s), a.text(u"MSSClassification"_s), a.text(u"RevenueID"_s).trimmed()});
    const Money discount =
        rate.rows().isEmpty() ? Money() : discountOf(price, rate.Fields(0).Value().toInt());
    return ado::Recordset(columns, {{(price - discount).toDouble(), discount.toDouble(), price.toDouble()}});
}

} // namespace

void DiscountProcedures::registerIn(ado::Catalogue &catalogue)
{
    catalogue.addProcedure(u"RADIOLOGY"_s, u"spRadio_GetDiscountType"_s, ado::Catalogue::Writes::No,
                           discountTypeParameters, getDiscountType);
    catalogue.addProcedure(u"RADIOLOGY"_s, u"spRadio_GetDiscount"_s, ado::Catalogue::Writes::No,
                           discountParameters, getDiscount);
}

} // namespace hospitaldb
