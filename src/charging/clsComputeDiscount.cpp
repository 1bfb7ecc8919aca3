/*
 * Looks up what a patient pays for an item, working from the patient number, item code, revenue ID
 * and mark-up set beforehand. Each amount method goes through readDiscount, which first refreshes
 * the discount type and the social-service classification and then passes both to the pricing
 * procedure. The reads run on the current user's connection, so a user must be signed in.
 */
#include "charging/clsComputeDiscount.h"

#include "his/CurrentUserComponent.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Convert.h"
#include "platform/ado/ProcedureCall.h"
#include "program/modGlobals.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace {

ado::Connection &connection()
{
    return *modGlobals::gCurrentUser->SQLConnection();
}

} // namespace

// The form of the number picks the table: "1234" is looked up in tbPatient, "0001B" in
// tbOutPatient. The number itself is bound as a parameter. An unknown number gives an empty
// string.
QString clsComputeDiscount::GetHospNum(const QString &number) const
{
    const QString trimmed = number.trimmed();
    const QString table =
        ado::convert::isNumeric(trimmed) ? u"PATIENT_DATA..tbPatient"_s : u"PATIENT_DATA..tbOutPatient"_s;
    const ado::Recordset rs =
        connection().Execute(u"SELECT HospNum FROM "_s + table + u" WHERE IdNum = ?"_s, {trimmed});
    return rs.rows().isEmpty() ? QString() : rs.Fields(u"HospNum"_s).Value().toText();
}

void clsComputeDiscount::getDiscountType()
{
    m_hospNum = GetHospNum(m_idNum);
    const ado::Recordset rs =
        connection().ExecuteProcedure(ado::ProcedureCall(u"RADIOLOGY..spRadio_GetDiscountType"_s)
                                          .set(u"HospNum"_s, m_hospNum)
                                          .set(u"IdNum"_s, m_idNum));
    m_discountType = rs.rows().isEmpty() ? QString() : rs.Fields(u"DiscType"_s).Value().toText();
}

// Looks the hospital number up again instead of relying on getDiscountType, so it can be called on
// its own after setIdNum.
void clsComputeDiscount::getMSSClassification()
{
    m_hospNum = GetHospNum(m_idNum);
    const ado::Recordset rs = connection().Execute(
        u"SELECT MSSClassification FROM PATIENT_DATA..tbMaster WHERE HospNum = ?"_s, {m_hospNum.trimmed()});
    m_mssClassification =
        rs.rows().isEmpty() ? QString() : rs.Fields(u"MSSClassification"_s).Value().toText();
}

// Reads the type afresh before naming it. A type outside the table, or none, gives an empty name.
QString clsComputeDiscount::DiscountName()
{
    static const QHash<QString, QString> names{
        {u"SM"_s, u"Senior Citizen"_s},           {u"QF"_s, u"Med.Social Service Discount"_s},
        {u"GE"_s, u"Gov`t Employees Discount"_s}, {u"GD"_s, u"Gov`t Employees Dependent Discount"_s},
        {u"KE"_s, u"ORVE Employees Discount"_s},  {u"KD"_s, u"ORVE Employees Dependent Discount"_s},
    };
    getDiscountType();
    return names.value(m_discountType);
}

// The type and classification must be read first, as they are parameters of the last procedure. No
// row gives default amounts rather than an error.
clsComputeDiscount::DiscountRow clsComputeDiscount::readDiscount()
{
    getDiscountType();
    getMSSClassification();
    const ado::Recordset rs =
        connection().ExecuteProcedure(ado::ProcedureCall(u"RADIOLOGY..spRadio_GetDiscount"_s)
                                          .set(u"RevenueID"_s, m_revenueId)
                                          .set(u"ItemCode"_s, m_itemCode)
                                          .set(u"DiscountType"_s, m_discountType)
                                          .set(u"MSSClassification"_s, m_mssClassification)
                                          .set(u"WithMarkUp"_s, QString::number(m_withMarkUp)));
    if (rs.rows().isEmpty())
        return {};
    return {base::Money::fromValue(rs.Fields(u"NetAmount"_s).Value().toVariant()),
            base::Money::fromValue(rs.Fields(u"Discount"_s).Value().toVariant()),
            base::Money::fromValue(rs.Fields(u"Price"_s).Value().toVariant())};
}

// Nothing is reused between the three amount methods: asking for net, discount and price costs 3 *
// 5 = 15 reads.
base::Money clsComputeDiscount::NetAmount()
{
    m_netAmount = readDiscount().netAmount;
    return m_netAmount;
}

base::Money clsComputeDiscount::DiscountAmount()
{
    m_discountAmount = readDiscount().discount;
    return m_discountAmount;
}

base::Money clsComputeDiscount::ItemPrice()
{
    return readDiscount().price;
}
