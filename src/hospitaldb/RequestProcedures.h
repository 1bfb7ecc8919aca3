#pragma once

#include "platform/ado/Recordset.h"
#include "platform/ado/Variant.h"

#include <QList>

namespace ado {
class Catalogue;
class Connection;
} // namespace ado

namespace hospitaldb {

// Reads of the nursing log book (requests of one admission, newest first, and the request
// checks) and of the charted vital signs. A request is pending until the nursing station
// processes it (ProcessDate set).
class RequestProcedures
{
public:
    static void registerIn(ado::Catalogue &catalogue);

    // STATION..Nurse_GetRequests (IdNum, Type): "1" processed, "2" pending requests. Columns:
    // ITEM DESCRIPTION, QTY, DEPT, REQUEST DATE/TIME, Code, REQUESTED BY, PROCESS DATE/TIME,
    // PROCESSED BY, RESULT DATE/TIME, RESULT BY, Remarks.
    static ado::Recordset requests(ado::Connection &connection, const QList<ado::Variant> &arguments);
    // STATION..Nurse_CheckExamStatus (IdNum, ItemCode, DeptCode): the latest pending request of
    // the item (column Requestdate).
    static ado::Recordset checkExamStatus(ado::Connection &connection, const QList<ado::Variant> &arguments);
    // STATION..Nurse_CheckExam_Posted (IdNum, ItemCode, DeptCode): the latest request of the item
    // processed today by the server's clock (column ProcessDate).
    static ado::Recordset checkExamPosted(ado::Connection &connection, const QList<ado::Variant> &arguments);
    // CLINICAL_AREA..Nurse_CheckRequest (IdNum, Flag): "X" processed, " " pending requests, with
    // the columns of Nurse_GetRequests.
    static ado::Recordset checkRequest(ado::Connection &connection, const QList<ado::Variant> &arguments);
    // CLINICAL_AREA..Nurse_CheckStatus (IdNum, Flag): "W" the requests processed and waiting
    // for their result, with the columns of Nurse_GetRequests.
    static ado::Recordset checkStatus(ado::Connection &connection, const QList<ado::Variant> &arguments);
    // CLINICAL_AREA..Nurse_VitalSigns (IdNum): DATE/TIME, BP, TEMP, PULSE, RESP, WEIGHT, TAKEN BY,
    // newest first.
    static ado::Recordset vitalSigns(ado::Connection &connection, const QList<ado::Variant> &arguments);
};

} // namespace hospitaldb
