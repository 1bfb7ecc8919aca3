#include "RequestProcedures.h"

#include "ServerClock.h"

#include "platform/ado/Catalogue.h"
#include "platform/ado/Connection.h"
#include "platform/ado/ProcedureArguments.h"
#include "platform/base/Error.h"

#include <QDate>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace hospitaldb {

namespace {

const QString requestsName = u"Nurse_GetRequests"_s;
const QString checkExamStatusName = u"Nurse_CheckExamStatus"_s;
const QString checkExamPostedName = u"Nurse_CheckExam_Posted"_s;
const QString checkRequestName = u"Nurse_CheckRequest"_s;
const QString checkStatusName = u"Nurse_CheckStatus"_s;
const QString vitalSignsName = u"Nurse_VitalSigns"_s;

const ado::ProcedureParameters requestsParameters({u"IdNum"_s, u"Type"_s});
const ado::ProcedureParameters itemCheckParameters({u"IdNum"_s, u"ItemCode"_s, u"DeptCode"_s});
const ado::ProcedureParameters flagParameters({u"IdNum"_s, u"Flag"_s});
const ado::ProcedureParameters idNumParameters({u"IdNum"_s});

enum class Stage { Pending, Processed, AwaitingResult };

ado::Recordset requestList(ado::Connection &connection, const ado::Variant &idNum, Stage stage)
{
    QString sql =
        u"SELECT Description, Quantity, DeptCode, RequestDate, ItemCode, RequestedBy, ProcessDate, "
        u"ProcessedBy, ResultDate, ResultBy, Remarks FROM STATION.tbNurseLogBook WHERE IdNum = ? AND "_s;
    switch (stage) {
    case Stage::Pending:
        sql += u"ProcessDate IS NULL"_s;
        break;
    case Stage::Processed:
        sql += u"ProcessDate IS NOT NULL"_s;
        break;
    case Stage::AwaitingResult:
        sql += u"ProcessDate IS NOT NULL AND ResultDate IS NULL"_s;
        break;
    }
    sql += u" ORDER BY RequestDate DESC, LogID DESC"_s;
    const ado::Recordset rs = connection.Execute(sql, {idNum});
    return ado::Recordset({u"ITEM DESCRIPTION"_s, u"QTY"_s, u"DEPT"_s, u"REQUEST DATE/TIME"_s, u"Code"_s,
                           u"REQUESTED BY"_s, u"PROCESS DATE/TIME"_s, u"PROCESSED BY"_s,
                           u"RESULT DATE/TIME"_s, u"RESULT BY"_s, u"Remarks"_s},
                          rs.rows());
}

[[noreturn]] void unknownCode(const QString &procedure, const QString &what, const QString &code)
{
    throw base::Error(base::Error::BadArgument, u"%1: unknown %2 \"%3\"."_s.arg(procedure, what, code));
}

QList<ado::Variant> itemCheckValues(const ado::ProcedureArguments &a)
{
    return {a.text(u"IdNum"_s).trimmed(), a.text(u"ItemCode"_s).trimmed(), a.text(u"DeptCode"_s).trimmed()};
}

} // namespace

void RequestProcedures::registerIn(ado::Catalogue &catalogue)
{
    const auto no = ado::Catalogue::Writes::No;
    catalogue.addProcedure(u"STATION"_s, requestsName, no, requestsParameters, requests);
    catalogue.addProcedure(u"STATION"_s, checkExamStatusName, no, itemCheckParameters, checkExamStatus);
    catalogue.addProcedure(u"STATION"_s, checkExamPostedName, no, itemCheckParameters, checkExamPosted);
    catalogue.addProcedure(u"CLINICAL_AREA"_s, checkRequestName, no, flagParameters, checkRequest);
    catalogue.addProcedure(u"CLINICAL_AREA"_s, checkStatusName, no, flagParameters, checkStatus);
    catalogue.addProcedure(u"CLINICAL_AREA"_s, vitalSignsName, no, idNumParameters, vitalSigns);
}

ado::Recordset RequestProcedures::requests(ado::Connection &connection, const QList<ado::Variant> &arguments)
{
    const ado::ProcedureArguments a(requestsName, requestsParameters, arguments);
    const QString type = a.text(u"Type"_s).trimmed();
    if (type == u"1"_s)
        return requestList(connection, a.value(u"IdNum"_s), Stage::Processed);
    if (type == u"2"_s)
        return requestList(connection, a.value(u"IdNum"_s), Stage::Pending);
    unknownCode(requestsName, u"request list type"_s, type);
}

ado::Recordset RequestProcedures::checkExamStatus(ado::Connection &connection,
                                                  const QList<ado::Variant> &arguments)
{
    const ado::ProcedureArguments a(checkExamStatusName, itemCheckParameters, arguments);
    const ado::Recordset rs = connection.Execute(
        u"SELECT RequestDate FROM STATION.tbNurseLogBook WHERE IdNum = ? AND ItemCode = ? AND DeptCode = ? "
        u"AND ProcessDate IS NULL ORDER BY RequestDate DESC, LogID DESC LIMIT 1"_s,
        itemCheckValues(a));
    return ado::Recordset({u"Requestdate"_s}, rs.rows());
}

ado::Recordset RequestProcedures::checkExamPosted(ado::Connection &connection,
                                                  const QList<ado::Variant> &arguments)
{
    const ado::ProcedureArguments a(checkExamPostedName, itemCheckParameters, arguments);
    const QString today = ServerClock::today(connection);
    const QString tomorrow = QDate::fromString(today, u"yyyy-MM-dd"_s).addDays(1).toString(u"yyyy-MM-dd"_s);
    const ado::Recordset rs = connection.Execute(
        u"SELECT ProcessDate FROM STATION.tbNurseLogBook WHERE IdNum = ? AND ItemCode = ? AND DeptCode = ? "
        u"AND ProcessDate >= ? AND ProcessDate < ? ORDER BY ProcessDate DESC, LogID DESC LIMIT 1"_s,
        itemCheckValues(a) + QList<ado::Variant>{today, tomorrow});
    return ado::Recordset({u"ProcessDate"_s}, rs.rows());
}

ado::Recordset RequestProcedures::checkRequest(ado::Connection &connection,
                                               const QList<ado::Variant> &arguments)
{
    const ado::ProcedureArguments a(checkRequestName, flagParameters, arguments);
    const QString flag = a.text(u"Flag"_s);
    if (flag == u"X"_s)
        return requestList(connection, a.value(u"IdNum"_s), Stage::Processed);
    if (flag == u" "_s)
        return requestList(connection, a.value(u"IdNum"_s), Stage::Pending);
    unknownCode(checkRequestName, u"flag"_s, flag);
}

ado::Recordset RequestProcedures::checkStatus(ado::Connection &connection,
                                              const QList<ado::Variant> &arguments)
{
    const ado::ProcedureArguments a(checkStatusName, flagParameters, arguments);
    const QString flag = a.text(u"Flag"_s);
    if (flag != u"W"_s)
        unknownCode(checkStatusName, u"flag"_s, flag);
    return requestList(connection, a.value(u"IdNum"_s), Stage::AwaitingResult);
}

ado::Recordset RequestProcedures::vitalSigns(ado::Connection &connection,
                                             const QList<ado::Variant> &arguments)
{
    const ado::ProcedureArguments a(vitalSignsName, idNumParameters, arguments);
    const ado::Recordset rs = connection.Execute(
        u"SELECT TakenAt, BloodPressure, Temperature, PulseRate, RespiratoryRate, Weight, TakenBy "
        u"FROM STATION.tbVitalSigns WHERE IdNum = ? ORDER BY TakenAt DESC, VitalID DESC"_s,
        {a.value(u"IdNum"_s)});
    return ado::Recordset(
        {u"DATE/TIME"_s, u"BP"_s, u"TEMP"_s, u"PULSE"_s, u"RESP"_s, u"WEIGHT"_s, u"TAKEN BY"_s}, rs.rows());
}

} // namespace hospitaldb
