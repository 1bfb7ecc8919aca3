/*
 * Checks the procedures that list an admission's requests, tell whether an exam is pending or was
 * processed today, and show the vital signs chart. The tests add rows through db(), call a
 * procedure with named values and compare the returned rows and column names exactly, so order
 * matters as well as content. Most of them share the rows of addRequests() and read one column
 * through column(). Dates are fixed texts except in the test for exams processed today, which
 * takes its times from the server clock.
 */
#include "HospitalDbTest.h"

#include "hospitaldb/ServerClock.h"

#include "platform/ado/ProcedureCall.h"
#include "platform/ado/Recordset.h"
#include "platform/base/Error.h"

#include <QDate>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

class RequestProceduresTest : public HospitalDbTest
{
protected:
    // Column `column` of every row.
    QStringList column(const ado::ProcedureCall &call, int column)
    {
        // A procedure that finds nothing gives an empty list here, which is what the cases without
        // a match compare against.
        const ado::Recordset rs = connection().ExecuteProcedure(call);
        QStringList texts;
        for (const QList<ado::Variant> &row : rs.rows())
            texts << row.at(column).toText();
        return texts;
    }

    // Two pending and two processed requests of admission 300 (one still without its result),
    // and one of another admission.
    void addRequests()
    {
        // Within the pending pair and within the processed pair the older request is added first,
        // so returning rows in the order they were added would not pass for newest first.
        // Quantity, department and requester are left to the defaults of addRequest().
        db().addRequest({.hospNum = u"H1"_s,
                         .idNum = u"300"_s,
                         .itemCode = u"P1"_s,
                         .description = u"PENDING OLD"_s,
                         .requestDate = u"2025-01-02 09:00:00"_s});
        db().addRequest({.hospNum = u"H1"_s,
                         .idNum = u"300"_s,
                         .itemCode = u"P2"_s,
                         .description = u"PENDING NEW"_s,
                         .requestDate = u"2025-01-03 09:00:00"_s});
        db().addRequest({.hospNum = u"H1"_s,
                         .idNum = u"300"_s,
                         .itemCode = u"D1"_s,
                         .description = u"RESULTED"_s,
                         .requestDate = u"2025-01-01 09:00:00"_s,
                         .processDate = u"2025-01-01 10:00:00"_s,
                         .processedBy = u"2001"_s,
                         .resultDate = u"2025-01-01 12:00:00"_s,
                         .resultBy = u"2002"_s});
        // Has a process date but neither a processor nor a result, which puts it among the
        // processed requests and makes it the one still awaiting its result.
        db().addRequest({.hospNum = u"H1"_s,
                         .idNum = u"300"_s,
                         .itemCode = u"D2"_s,
                         .description = u"AWAITING RESULT"_s,
                         .requestDate = u"2025-01-04 09:00:00"_s,
                         .processDate = u"2025-01-04 10:00:00"_s});
        // Has the same item code as a pending request of admission 300, so a query that forgets to
        // filter by admission would show it.
        db().addRequest(
            {.hospNum = u"H2"_s, .idNum = u"301"_s, .itemCode = u"P1"_s, .description = u"OTHER"_s});
    }
};

TEST_P(RequestProceduresTest, RequestListsTellPendingFromProcessedNewestFirst)
{
    addRequests();
    // A call and the descriptions it must return, in order.
    struct Case
    {
        ado::ProcedureCall call;
        QStringList descriptions;
    };
    // The codes differ by procedure: Type 2 and a blank Flag select pending requests, Type 1 and
    // Flag X processed ones, and Flag W those processed without a result. An admission without
    // requests gives an empty list, not an error.
    const QList<Case> cases{
        {ado::ProcedureCall(u"STATION..Nurse_GetRequests"_s).set(u"IdNum"_s, u"300"_s).set(u"Type"_s, u"2"_s),
         {u"PENDING NEW"_s, u"PENDING OLD"_s}},
        {ado::ProcedureCall(u"STATION..Nurse_GetRequests"_s).set(u"IdNum"_s, u"300"_s).set(u"Type"_s, u"1"_s),
         {u"AWAITING RESULT"_s, u"RESULTED"_s}},
        {ado::ProcedureCall(u"Nurse_CheckRequest"_s).set(u"IdNum"_s, u"300"_s).set(u"Flag"_s, u" "_s),
         {u"PENDING NEW"_s, u"PENDING OLD"_s}},
        {ado::ProcedureCall(u"Nurse_CheckRequest"_s).set(u"IdNum"_s, u"300"_s).set(u"Flag"_s, u"X"_s),
         {u"AWAITING RESULT"_s, u"RESULTED"_s}},
        {ado::ProcedureCall(u"Nurse_CheckStatus"_s).set(u"IdNum"_s, u"300"_s).set(u"Flag"_s, u"W"_s),
         {u"AWAITING RESULT"_s}},
        {ado::ProcedureCall(u"STATION..Nurse_GetRequests"_s).set(u"IdNum"_s, u"999"_s).set(u"Type"_s, u"2"_s),
         {}},
    };
    for (const Case &c : cases) {
        // Procedure names repeat among the cases, so the trace adds the position, worked out from
        // the address of the element within the list.
        SCOPED_TRACE(c.call.procedure().toStdString() + " of " + std::to_string(&c - cases.data()));
        EXPECT_EQ(column(c.call, 0), c.descriptions);
    }
}

TEST_P(RequestProceduresTest, RequestRowsCarryEveryListColumnInOrder)
{
    addRequests();
    const ado::Recordset rs = connection().ExecuteProcedure(
        ado::ProcedureCall(u"STATION..Nurse_GetRequests"_s).set(u"IdNum"_s, u"300"_s).set(u"Type"_s, u"1"_s));
    // Rows are read by position, here and in column(), so the order of the columns is checked
    // along with their names.
    EXPECT_EQ(rs.fieldNames(),
              (QStringList{u"ITEM DESCRIPTION"_s, u"QTY"_s, u"DEPT"_s, u"REQUEST DATE/TIME"_s, u"Code"_s,
                           u"REQUESTED BY"_s, u"PROCESS DATE/TIME"_s, u"PROCESSED BY"_s,
                           u"RESULT DATE/TIME"_s, u"RESULT BY"_s, u"Remarks"_s}));
    QStringList resulted;
    // Row 1 is RESULTED, because the newer AWAITING RESULT comes first.
    for (const ado::Variant &value : rs.rows().at(1))
        resulted << value.toText();
    // The values 1, PH and 1001 are not set in addRequests(); they come from the defaults of
    // addRequest().
    EXPECT_EQ(resulted,
              (QStringList{u"RESULTED"_s, u"1"_s, u"PH"_s, u"2025-01-01 09:00:00"_s, u"D1"_s, u"1001"_s,
                           u"2025-01-01 10:00:00"_s, u"2001"_s, u"2025-01-01 12:00:00"_s, u"2002"_s, u""_s}));
    // Column 7 is PROCESSED BY. The request in row 0 was added without a processor, which must
    // come back as null and not as an empty text.
    EXPECT_TRUE(rs.rows().at(0).at(7).isNull());
}

TEST_P(RequestProceduresTest, UnknownListCodesAreRefused)
{
    // Nurse_CheckRequest takes a blank Flag to mean pending, but Nurse_CheckStatus must refuse an
    // empty one.
    const QList<ado::ProcedureCall> calls{
        ado::ProcedureCall(u"STATION..Nurse_GetRequests"_s).set(u"IdNum"_s, u"300"_s).set(u"Type"_s, u"3"_s),
        ado::ProcedureCall(u"Nurse_CheckRequest"_s).set(u"IdNum"_s, u"300"_s).set(u"Flag"_s, u"Y"_s),
        ado::ProcedureCall(u"Nurse_CheckStatus"_s).set(u"IdNum"_s, u"300"_s).set(u"Flag"_s, u""_s)};
    for (const ado::ProcedureCall &call : calls) {
        SCOPED_TRACE(call.procedure().toStdString());
        EXPECT_THROW(connection().ExecuteProcedure(call), base::Error);
    }
}

TEST_P(RequestProceduresTest, ExamStatusFindsTheLatestPendingRequestOfTheItemWithTrimmedValues)
{
    addRequests();
    // The same item, pending in another department and at a later date. If the department were
    // ignored, the check for PH below would find 2025-01-05 instead of 2025-01-02.
    db().addRequest({.hospNum = u"H1"_s,
                     .idNum = u"300"_s,
                     .itemCode = u"P1"_s,
                     .deptCode = u"CS"_s,
                     .requestDate = u"2025-01-05 09:00:00"_s});
    // The admission number is always sent with blanks around it, and the callers pad the item or
    // the department in turn, so all three values are tested for trimming.
    const auto check = [this](const QString &item, const QString &dept) {
        return column(ado::ProcedureCall(u"STATION..Nurse_CheckExamStatus"_s)
                          .set(u"IdNum"_s, u" 300 "_s)
                          .set(u"ItemCode"_s, item)
                          .set(u"DeptCode"_s, dept),
                      0);
    };
    EXPECT_EQ(check(u"P1 "_s, u"PH"_s), QStringList{u"2025-01-02 09:00:00"_s});
    EXPECT_EQ(check(u"P1"_s, u" CS"_s), QStringList{u"2025-01-05 09:00:00"_s});
    // D1 has a process date, so although the item was requested it must not be found.
    EXPECT_TRUE(check(u"D1"_s, u"PH"_s).isEmpty()) << "processed requests are no longer pending";
    EXPECT_EQ(connection()
                  .ExecuteProcedure(ado::ProcedureCall(u"STATION..Nurse_CheckExamStatus"_s)
                                        .set(u"IdNum"_s, u"300"_s)
                                        .set(u"ItemCode"_s, u"P1"_s)
                                        .set(u"DeptCode"_s, u"PH"_s))
                  .fieldNames(),
              QStringList{u"Requestdate"_s});
}

TEST_P(RequestProceduresTest, ExamPostedFindsOnlyWhatWasProcessedToday)
{
    // The day has to be the server's, since the procedure compares with the database's clock and
    // not with that of the test machine.
    const QString now = hospitaldb::ServerClock::now(connection());
    // A minute before midnight is less than 24 hours ago at nearly any time of day, so a check by
    // elapsed hours instead of by calendar day would wrongly find it.
    const QString yesterday =
        QDate::fromString(now.left(10), u"yyyy-MM-dd"_s).addDays(-1).toString(u"yyyy-MM-dd"_s) +
        u" 23:59:00"_s;
    db().addRequest({.hospNum = u"H1"_s, .idNum = u"300"_s, .itemCode = u"TODAY"_s, .processDate = now});
    db().addRequest(
        {.hospNum = u"H1"_s, .idNum = u"300"_s, .itemCode = u"BEFORE"_s, .processDate = yesterday});
    db().addRequest({.hospNum = u"H1"_s, .idNum = u"300"_s, .itemCode = u"WAITING"_s});
    // Returns the process times found for an item. The department is sent with a trailing blank
    // and must still match.
    const auto posted = [this](const QString &item) {
        return column(ado::ProcedureCall(u"STATION..Nurse_CheckExam_Posted"_s)
                          .set(u"IdNum"_s, u"300"_s)
                          .set(u"ItemCode"_s, item)
                          .set(u"DeptCode"_s, u"PH "_s),
                      0);
    };
    // The first column is the time of processing, so the very text that was stored comes back.
    EXPECT_EQ(posted(u"TODAY"_s), QStringList{now});
    EXPECT_TRUE(posted(u"BEFORE"_s).isEmpty());
    // This request was never processed, so it has no process date to compare with today.
    EXPECT_TRUE(posted(u"WAITING"_s).isEmpty());
}

TEST_P(RequestProceduresTest, VitalSignsListTheAdmissionsChartNewestFirst)
{
    db().addVitalSigns(
        {.idNum = u"300"_s, .takenAt = u"2025-01-02 08:00:00"_s, .bloodPressure = u"130/90"_s});
    // Added after the older reading, so the expected order is the reverse of the order of adding.
    // It sets no blood pressure; the 120/80 expected below is the default of addVitalSigns().
    db().addVitalSigns({.idNum = u"300"_s, .takenAt = u"2025-01-03 08:00:00"_s});
    // A reading of another admission, which must not appear in the chart of 300.
    db().addVitalSigns({.idNum = u"301"_s});
    const ado::ProcedureCall call = ado::ProcedureCall(u"Nurse_VitalSigns"_s).set(u"IdNum"_s, u"300"_s);
    EXPECT_EQ(
        connection().ExecuteProcedure(call).fieldNames(),
        (QStringList{u"DATE/TIME"_s, u"BP"_s, u"TEMP"_s, u"PULSE"_s, u"RESP"_s, u"WEIGHT"_s, u"TAKEN BY"_s}));
    EXPECT_EQ(column(call, 0), (QStringList{u"2025-01-03 08:00:00"_s, u"2025-01-02 08:00:00"_s}));
    // Checks a second column in the same order, so that a pressure shown beside the wrong time
    // would be noticed.
    EXPECT_EQ(column(call, 1), (QStringList{u"120/80"_s, u"130/90"_s}));
}

VEKU_ON_BOTH_ENGINES(RequestProceduresTest);

} // namespace
