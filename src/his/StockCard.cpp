#include "his/StockCard.h"

#include "platform/ado/Connection.h"
#include "platform/base/Error.h"

#include <QDateTime>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace his {

namespace {

const QStringList columns{
    u"HospNum"_s,    u"IdNum"_s,      u"ItemCode"_s,     u"TransDate"_s,   u"RefNum"_s,       u"Quantity"_s,
    u"UnitCost"_s,   u"Amount"_s,     u"UserID"_s,       u"TransType"_s,   u"Remarks"_s,      u"LocationID"_s,
    u"RequestNum"_s, u"RoomID"_s,     u"FreeQuantity"_s, u"InvCode"_s,     u"IssueInvCode"_s, u"PostFlag"_s,
    u"DoctorID"_s,   u"LotNum"_s,     u"ExpiryDate"_s,   u"PatientKind"_s, u"OrderNum"_s,     u"Posted"_s,
    u"ReturnRef"_s,  u"ReturnDate"_s, u"ReceiptNum"_s,   u"ReceiptDate"_s, u"VoidedBy"_s,     u"VoidedDate"_s,
    u"Discount"_s};

ado::Variant text(const ado::Variant &value)
{
    return value.toText();
}

ado::Variant number(const ado::Variant &value)
{
    return value.toDouble();
}

// A date, or a date and time, as typed ("MM/dd/yyyy hh:mm") or stored, to the stored ISO
// form; Null when empty.
ado::Variant isoDate(const ado::Variant &value, int position)
{
    const QString typed = value.toText().trimmed();
    if (typed.isEmpty())
        return ado::Variant::null();
    for (const QString &format : {u"M/d/yyyy h:mm"_s, u"M/d/yyyy h:mm:ss"_s, u"yyyy-MM-dd HH:mm:ss"_s,
                                  u"yyyy-MM-dd HH:mm"_s, u"yyyy-MM-ddTHH:mm:ss"_s}) {
        const QDateTime stamp = QDateTime::fromString(typed, format);
        if (stamp.isValid())
            return stamp.toString(u"yyyy-MM-dd HH:mm:ss"_s);
    }
    for (const QString &format : {u"M/d/yyyy"_s, u"yyyy-MM-dd"_s}) {
        const QDate day = QDate::fromString(typed, format);
        if (day.isValid())
            return day.toString(u"yyyy-MM-dd"_s);
    }
    throw base::Error(base::Error::BadArgument,
                      u"Stock card position %1: \"%2\" is not a date."_s.arg(position).arg(typed));
}

// An omitted position is stored as Null.
ado::Variant textOr(const std::optional<ado::Variant> &value)
{
    return value ? text(*value) : ado::Variant::null();
}

ado::Variant dateOr(const std::optional<ado::Variant> &value, int position)
{
    return value ? isoDate(*value, position) : ado::Variant::null();
}

} // namespace

void StockCard::append(const StockCardArgs &a)
{
    if (a.itemCode.toText().trimmed().isEmpty())
        throw base::Error(base::Error::BadArgument, u"A stock card movement needs an item code."_s);
    const ado::Variant transDate = isoDate(a.transDate, 4);
    if (transDate.isNull())
        throw base::Error(base::Error::BadArgument, u"A stock card movement needs its date."_s);

    QList<ado::Variant> row{
        text(a.hospNum),           // 1
        text(a.idNum),             // 2
        text(a.itemCode),          // 3
        transDate,                 // 4
        text(a.refNum),            // 5
        number(a.quantity),        // 6
        number(a.unitCost),        // 7
        number(a.amount),          // 8
        text(a.userId),            // 9
        text(a.transType),         // 10
        text(a.remarks),           // 11
        text(a.locationId),        // 12
        text(a.requestNum),        // 13
        text(a.roomId),            // 14
        number(a.freeQuantity),    // 15
        text(a.invCode),           // 16
        text(a.issueInvCode),      // 17
        text(a.postFlag),          // 18
        textOr(a.doctorId),        // 19
        textOr(a.lotNum),          // 20
        dateOr(a.expiryDate, 21),  // 21
        text(a.patientKind),       // 22
        textOr(a.orderNum),        // 23
        a.posted.toInt(),          // 24
        textOr(a.returnRef),       // 25
        dateOr(a.returnDate, 26),  // 26
        textOr(a.receiptNum),      // 27
        dateOr(a.receiptDate, 28), // 28
        textOr(a.voidedBy),        // 29
        dateOr(a.voidedDate, 30),  // 30
        number(a.discount),        // 31
    };

    // The server's clock stamps the posting, so that every workstation agrees.
    row << m_connection.ExecuteFunction(u"CLINICAL_AREA..fn_ServerNow"_s);
    QStringList markers;
    for (qsizetype i = 0; i < row.size(); ++i)
        markers << u"?"_s;
    m_connection.Execute(u"INSERT INTO BILLING..tbStockCard ("_s + columns.join(u", "_s) +
                             u", PostedAt) VALUES ("_s + markers.join(u", "_s) + u')',
                         row);
}

bool StockCard::isReachable(ado::Connection &connection)
{
    try {
        connection.Execute(u"SELECT 1 FROM BILLING..tbStockCard WHERE 1 = 0"_s);
    } catch (const base::Error &) {
        return false;
    }
    return true;
}

} // namespace his
