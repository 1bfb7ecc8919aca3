/*
 * Adds a requested item to the nursing log book unless the same one is still pending. append first
 * turns the amounts, the quantity and the date into their stored forms, then locks the admission,
 * looks for a pending row and inserts. Nothing here begins or commits a transaction, so the caller
 * must keep one open around the call for the lock to last until the new row is visible to others.
 * Refusals leave as base::Error with a message that names the rejected value or item.
 */
#include "NurseLogBookProcedures.h"

#include "platform/ado/Catalogue.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Convert.h"
#include "platform/ado/Dialect.h"
#include "platform/ado/ProcedureArguments.h"
#include "platform/base/Error.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace hospitaldb {

namespace {

const QString appendName = u"Nurse_AppendNurseLogBook"_s;

// The order is that of the values in a call; append fetches them by these names, so a name changed
// here must change there too.
const ado::ProcedureParameters appendParameters({
    u"HospNum"_s,     u"IdNum"_s,     u"PatientType"_s, u"ItemCode"_s,       u"Amount"_s,     u"Quantity"_s,
    u"DosageCode"_s,  u"RoomID"_s,    u"RequestDate"_s, u"DeptCode"_s,       u"RequestNum"_s, u"Frequency"_s,
    u"RequestedBy"_s, u"Remarks"_s,   u"Description"_s, u"RequestingUnit"_s, u"Flag"_s,       u"UnitPrice"_s,
    u"Reserved1"_s,   u"Reserved2"_s, u"Reserved3"_s,   u"Revision"_s,
});

base::Error refused(const QString &message)
{
    return base::Error(base::Error::DatabaseFailure, message);
}

// "1234.5", "12.505" or ".25" to whole cents, rounded once half away from zero, without
// floating point on the way.
qint64 centsOf(const QString &amount, const QString &what)
{
    // At most 13 digits before the point keep the cents far inside qint64. Signs and thousands
    // separators do not match and are refused.
    static const QRegularExpression pattern(u"^(\\d{0,13})(?:\\.(\\d*))?$"_s);
    const QRegularExpressionMatch match = pattern.match(amount.trimmed());
    // An empty text and a lone "." both fit the pattern, so the absence of digits is tested
    // separately.
    if (!match.hasMatch() || (match.captured(1).isEmpty() && match.captured(2).isEmpty()))
        throw refused(u"%1: the %2 \"%3\" is not an amount."_s.arg(appendName, what, amount));
    // The added zeros guarantee three decimals to read. "12.505" gives "505000": 1200 + 50 cents,
    // and the third digit 5 lifts it to 1251. Later digits are not looked at, so "0.0149" stays 1
    // cent.
    const QString decimals = match.captured(2) + u"000"_s;
    qint64 cents = match.captured(1).toLongLong() * 100 + decimals.left(2).toInt();
    if (decimals.at(2) >= u'5')
        ++cents;
    return cents;
}

// Unlike the money, the quantity stays a floating-point number, so fractions are kept; zero and
// negative values are refused.
double quantityOf(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (!ado::convert::isNumeric(trimmed) || ado::convert::val(trimmed) <= 0)
        throw refused(u"%1: the quantity \"%2\" is not a number above zero."_s.arg(appendName, text));
    return ado::convert::val(trimmed);
}

// The C locale keeps the reading of AM and PM independent of the machine's settings: "02:30:00 PM"
// becomes "14:30:00". Stored with the year first, the texts sort in order of time, which
// refusePending relies on.
QString storedTime(const QString &requestDate)
{
    const QDateTime time = QLocale::c().toDateTime(requestDate.trimmed(), u"MM/dd/yyyy hh:mm:ss AP"_s);
    if (!time.isValid())
        throw refused(u"%1: the request date \"%2\" is not \"mm/dd/yyyy hh:mm:ss AM/PM\"."_s.arg(
            appendName, requestDate));
    return time.toString(u"yyyy-MM-dd HH:mm:ss"_s);
}

// Holds the admission's registration row, so that a second workstation's check for the same
// admission waits until this transaction ends.
void holdAdmission(ado::Connection &c, const QString &idNum)
{
    // The rows read are not used; the selects serve only for the lock. The number may belong to an
    // admission or to an out-patient registration, so both tables are asked, in the same order
    // each time.
    const QString lock = ado::Dialect::of(c).rowLock();
    c.Execute(u"SELECT IdNum FROM PATIENT_DATA.tbPatient WHERE IdNum = ?"_s + lock, {idNum});
    c.Execute(u"SELECT IdNum FROM PATIENT_DATA.tbOutPatient WHERE IdNum = ?"_s + lock, {idNum});
}

void refusePending(ado::Connection &c, const QString &idNum, const QString &itemCode, const QString &dept,
                   const QString &description)
{
    // A processed row does not block a new request, nor does the same item at another department.
    // Of several pending rows the latest is reported, LogID deciding between equal times.
    const ado::Recordset pending = c.Execute(
        u"SELECT RequestDate FROM STATION.tbNurseLogBook WHERE IdNum = ? AND ItemCode = ? AND DeptCode = ? "
        u"AND ProcessDate IS NULL ORDER BY RequestDate DESC, LogID DESC LIMIT 1"_s,
        {idNum, itemCode, dept});
    if (!pending.Eof())
        throw refused(u"%1 %2 is already requested at %3 and not yet processed."_s.arg(
            itemCode, description.trimmed(), pending.Fields(0).Value().toText()));
}

} // namespace

void NurseLogBookProcedures::registerIn(ado::Catalogue &catalogue)
{
    catalogue.addProcedure(u"STATION"_s, appendName, ado::Catalogue::Writes::Yes, appendParameters, append);
}

ado::Recordset NurseLogBookProcedures::append(ado::Connection &c, const QList<ado::Variant> &arguments)
{
    const ado::ProcedureArguments a(appendName, appendParameters, arguments);
    // Trimmed once here, so that the pending check compares the same texts that the insert stores;
    // a value of blanks counts as missing.
    const QString idNum = a.text(u"IdNum"_s).trimmed();
    const QString itemCode = a.text(u"ItemCode"_s).trimmed();
    const QString dept = a.text(u"DeptCode"_s).trimmed();
    if (idNum.isEmpty() || itemCode.isEmpty() || dept.isEmpty())
        throw refused(
            u"%1: an admission number, an item code and a department are needed."_s.arg(appendName));
    // Converted before any statement runs, so a malformed value is refused without locking the
    // admission.
    const qint64 amount = centsOf(a.text(u"Amount"_s), u"amount"_s);
    const qint64 unitPrice = centsOf(a.text(u"UnitPrice"_s), u"unit price"_s);
    const double quantity = quantityOf(a.text(u"Quantity"_s));
    const QString requestDate = storedTime(a.text(u"RequestDate"_s));

    // The lock must come before the check: otherwise two transactions could both find nothing
    // pending and both insert.
    holdAdmission(c, idNum);
    refusePending(c, idNum, itemCode, dept, a.text(u"Description"_s));
    // Values are bound by position and must follow the column list. ProcessDate is not among the
    // columns; the row counts as pending while that is null. RoomID, RequestNum, Frequency, Flag
    // and the reserved texts go in untrimmed.
    c.Execute(u"INSERT INTO STATION.tbNurseLogBook (HospNum, IdNum, PatientType, ItemCode, Amount, Quantity, "
              u"DosageCode, RoomID, RequestDate, DeptCode, RequestNum, Frequency, RequestedBy, Remarks, "
              u"Description, RequestingUnit, Flag, UnitPrice, Reserved1, Reserved2, Reserved3, Revision) "
              u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
              {a.text(u"HospNum"_s).trimmed(),
               idNum,
               a.text(u"PatientType"_s).trimmed(),
               itemCode,
               amount,
               quantity,
               a.text(u"DosageCode"_s).trimmed(),
               a.text(u"RoomID"_s),
               requestDate,
               dept,
               a.text(u"RequestNum"_s),
               a.text(u"Frequency"_s),
               a.text(u"RequestedBy"_s).trimmed(),
               a.text(u"Remarks"_s).trimmed(),
               a.text(u"Description"_s).trimmed(),
               a.text(u"RequestingUnit"_s).trimmed(),
               a.text(u"Flag"_s),
               unitPrice,
               a.text(u"Reserved1"_s),
               a.text(u"Reserved2"_s),
               a.text(u"Reserved3"_s),
               a.value(u"Revision"_s).toInt()});
    return {};
}

} // namespace hospitaldb
