/*
 * Files stock card movements in the billing table. Each StockCardArgs goes through storedRow,
 * which checks it and converts its values to their stored form in the order of positions. append
 * then writes the rows with as few INSERT statements as the limit on bound values allows, all
 * stamped with one server time. All movements are converted before the database is touched, so a
 * single refused one keeps the whole list from being written.
 */
#include "his/StockCard.h"

#include "platform/ado/Connection.h"
#include "platform/ado/ProcedureCall.h"
#include "platform/ado/ProcedureParameters.h"
#include "platform/ado/Transaction.h"
#include "platform/base/Dates.h"
#include "platform/base/Error.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace his {

namespace {

// The movement's 31 positions, in their order, named as the columns they fill.
const ado::ProcedureParameters
    positions({u"HospNum"_s,    u"IdNum"_s,        u"ItemCode"_s,    u"TransDate"_s, u"RefNum"_s,
               u"Quantity"_s,   u"UnitCost"_s,     u"Amount"_s,      u"UserID"_s,    u"TransType"_s,
               u"Remarks"_s,    u"LocationID"_s,   u"RequestNum"_s,  u"RoomID"_s,    u"FreeQuantity"_s,
               u"InvCode"_s,    u"IssueInvCode"_s, u"PostFlag"_s,    u"DoctorID"_s,  u"LotNum"_s,
               u"ExpiryDate"_s, u"PatientKind"_s,  u"OrderNum"_s,    u"Posted"_s,    u"ReturnRef"_s,
               u"ReturnDate"_s, u"ReceiptNum"_s,   u"ReceiptDate"_s, u"VoidedBy"_s,  u"VoidedDate"_s,
               u"Discount"_s});

// Used directly for the positions that are always given; those that may be left out go through
// textOr, which keeps an omitted value as Null.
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
ado::Variant isoDate(const ado::Variant &value, const QString &position)
{
    const QString typed = value.toText().trimmed();
    if (typed.isEmpty())
        return ado::Variant::null();
    // Compiled once: a posting reads the dates of every movement.
    static const QRegularExpression dateTimeSeparator(u"[ T]"_s);
    // Splits at the first blank or "T": "03/05/2024 14:30" has it at index 10, giving the day
    // "03/05/2024" and the clock "14:30". Without a separator the index is -1, for which left()
    // returns the whole text, so a plain date is still parsed and is returned without a time.
    const qsizetype split = typed.indexOf(dateTimeSeparator);
    const QDate day = base::dates::parse(typed.left(split));
    if (day.isValid() && split < 0)
        return day.toString(Qt::ISODate);
    const QString clock = typed.mid(split + 1).trimmed();
    QTime time;
    // A format has to match the whole clock text, so "14:30:05" fails the first and is read by the
    // second; "9:05" matches the first and is stored as "09:05:00".
    for (const QString &format : {u"h:mm"_s, u"h:mm:ss"_s}) {
        if (!time.isValid())
            time = QTime::fromString(clock, format);
    }
    if (!day.isValid() || !time.isValid())
        throw base::Error(base::Error::BadArgument,
                          u"Stock card %1: \"%2\" is not a date."_s.arg(position, typed));
    return QDateTime(day, time).toString(u"yyyy-MM-dd HH:mm:ss"_s);
}

// An omitted position is stored as Null.
ado::Variant textOr(const std::optional<ado::Variant> &value)
{
    return value ? text(*value) : ado::Variant::null();
}

ado::Variant dateOr(const std::optional<ado::Variant> &value, const QString &position)
{
    return value ? isoDate(*value, position) : ado::Variant::null();
}

// The movement's positions, in their order, as they are stored; refuses what cannot be filed.
QList<ado::Variant> storedRow(const StockCardArgs &a)
{
    if (a.itemCode.toText().trimmed().isEmpty())
        throw base::Error(base::Error::BadArgument, u"A stock card movement needs an item code."_s);
    // Converted ahead of the other values because an empty date, which isoDate lets through as
    // Null, is not acceptable for this position.
    const ado::Variant transDate = isoDate(a.transDate, u"TransDate"_s);
    if (transDate.isNull())
        throw base::Error(base::Error::BadArgument, u"A stock card movement needs its date."_s);

    ado::ProcedureCall movement(u"AppendStockCard"_s);
    movement.set(u"HospNum"_s, text(a.hospNum))
        .set(u"IdNum"_s, text(a.idNum))
        .set(u"ItemCode"_s, text(a.itemCode))
        .set(u"TransDate"_s, transDate)
        .set(u"RefNum"_s, text(a.refNum))
        .set(u"Quantity"_s, number(a.quantity))
        .set(u"UnitCost"_s, number(a.unitCost))
        .set(u"Amount"_s, number(a.amount))
        .set(u"UserID"_s, text(a.userId))
        .set(u"TransType"_s, text(a.transType))
        .set(u"Remarks"_s, text(a.remarks))
        .set(u"LocationID"_s, text(a.locationId))
        .set(u"RequestNum"_s, text(a.requestNum))
        .set(u"RoomID"_s, text(a.roomId))
        .set(u"FreeQuantity"_s, number(a.freeQuantity))
        .set(u"InvCode"_s, text(a.invCode))
        .set(u"IssueInvCode"_s, text(a.issueInvCode))
        .set(u"PostFlag"_s, text(a.postFlag))
        .set(u"DoctorID"_s, textOr(a.doctorId))
        .set(u"LotNum"_s, textOr(a.lotNum))
        .set(u"ExpiryDate"_s, dateOr(a.expiryDate, u"ExpiryDate"_s))
        .set(u"PatientKind"_s, text(a.patientKind))
        .set(u"OrderNum"_s, textOr(a.orderNum))
        .set(u"Posted"_s, a.posted.toInt())
        .set(u"ReturnRef"_s, textOr(a.returnRef))
        .set(u"ReturnDate"_s, dateOr(a.returnDate, u"ReturnDate"_s))
        .set(u"ReceiptNum"_s, textOr(a.receiptNum))
        .set(u"ReceiptDate"_s, dateOr(a.receiptDate, u"ReceiptDate"_s))
        .set(u"VoidedBy"_s, textOr(a.voidedBy))
        .set(u"VoidedDate"_s, dateOr(a.voidedDate, u"VoidedDate"_s))
        .set(u"Discount"_s, number(a.discount));
    // The values are set by name and put in the order of positions here, the same list that names
    // the INSERT columns. A new column therefore needs an entry in positions and a matching set()
    // above.
    return movement.orderedBy(positions);
}

QString rowMarkers(qsizetype values)
{
    // Three values give "(?, ?, ?)".
    QStringList markers;
    for (qsizetype i = 0; i < values; ++i)
        markers << u"?"_s;
    return u'(' + markers.join(u", "_s) + u')';
}

} // namespace

void StockCard::append(const StockCardArgs &args)
{
    append(QList<StockCardArgs>{args});
}

void StockCard::append(const QList<StockCardArgs> &movements)
{
    QList<QList<ado::Variant>> rows;
    rows.reserve(movements.size());
    for (const StockCardArgs &movement : movements)
        rows.append(storedRow(movement));
    // Nothing to file means no call to the server, not even for its clock.
    if (rows.isEmpty())
        return;

    // The server's clock stamps the posting, once for all its movements, so that every
    // workstation agrees.
    const ado::Variant postedAt = m_connection.ExecuteFunction(u"CLINICAL_AREA..fn_ServerNow"_s);
    // The 31 positions and PostedAt make 32 values a row.
    const qsizetype perRow = positions.names().size() + 1;
    // Rounded down, so only whole rows are sent: a limit of 320 would allow 10 rows, and 25
    // movements would go out as 10, 10 and 5. MostBoundValues must be at least 32, since with 0
    // rows per statement the loop below would not advance.
    const qsizetype rowsPerStatement = MostBoundValues / perRow;
    const QString insert =
        u"INSERT INTO BILLING..tbStockCard ("_s + positions.names().join(u", "_s) + u", PostedAt) VALUES "_s;
    const QString marker = rowMarkers(perRow);
    // One statement is all or nothing by itself; several are made so by a transaction.
    std::optional<ado::Transaction> several;
    if (rows.size() > rowsPerStatement)
        several.emplace(m_connection);
    for (qsizetype first = 0; first < rows.size(); first += rowsPerStatement) {
        const qsizetype count = std::min(rowsPerStatement, rows.size() - first);
        QStringList markers;
        QList<ado::Variant> values;
        values.reserve(count * perRow);
        for (qsizetype i = first; i < first + count; ++i) {
            markers << marker;
            // The row's values come first and the time last, matching PostedAt at the end of the
            // column list.
            values << rows.at(i) << postedAt;
        }
        m_connection.Execute(insert + markers.join(u", "_s), values);
    }
    // Reached only when every statement has succeeded; an exception from the loop leaves the
    // function without committing.
    if (several)
        several->commit();
}

bool StockCard::isReachable(ado::Connection &connection)
{
    try {
        // The condition is never true, so no movement is read, yet the statement still fails when
        // the table cannot be queried. Only base::Error counts as unreachable; other exceptions
        // pass on to the caller.
        connection.Execute(u"SELECT 1 FROM BILLING..tbStockCard WHERE 1 = 0"_s);
    } catch (const base::Error &) {
        return false;
    }
    return true;
}

} // namespace his
