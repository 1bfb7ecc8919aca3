/*
 * Looks for an earlier request or posting of an item and tells the user about it. Both checks run
 * a stored procedure through readCheck and take a first row as a hit; CheckExamStatus only
 * informs, while CheckExamPosted asks.
 */
#include "workspace/RequestChecks.h"

#include "his/CurrentUserComponent.h"
#include "platform/ado/Connection.h"
#include "platform/ado/ProcedureCall.h"
#include "platform/ado/Recordset.h"
#include "platform/forms/MsgBox.h"
#include "program/modGlobals.h"

using namespace Qt::StringLiterals;

namespace modMain {

namespace {

// Uses the current user's connection, so the login must be done. The recordset is returned open
// and the caller closes it.
ado::Recordset readCheck(const QString &procedure, const QString &idNum, const QString &itemCode,
                         const QString &dept)
{
    ado::Recordset rs;
    rs.OpenProcedure(ado::ProcedureCall(procedure)
                         .set(u"IdNum"_s, idNum.trimmed())
                         .set(u"ItemCode"_s, itemCode.trimmed())
                         .set(u"DeptCode"_s, dept.trimmed()),
                     *modGlobals::gCurrentUser->SQLConnection());
    return rs;
}

} // namespace

bool CheckExamStatus(const QString &IdNum, const QString &ItemCode, const QString &Dept)
{
    ado::Recordset rs = readCheck(u"STATION..Nurse_CheckExamStatus"_s, IdNum, ItemCode, Dept);
    const bool requested = !rs.Eof();
    if (requested)
        forms::MsgBox(u"Supply/ Medicine is already requested at "_s +
                          rs.Fields(u"Requestdate"_s).Value().toText().trimmed(),
                      forms::vbOKOnly, u"Message "_s);
    rs.Close();
    return requested;
}

bool CheckExamPosted(const QString &IdNum, const QString &ItemCode, const QString &Dept)
{
    ado::Recordset rs = readCheck(u"STATION..Nurse_CheckExam_Posted"_s, IdNum, ItemCode, Dept);
    const bool processed = !rs.Eof();
    // The date is copied out before the recordset is closed, so nothing stays open while the
    // question waits for an answer.
    const QString processDate =
        processed ? rs.Fields(u"ProcessDate"_s).Value().toText().trimmed() : QString();
    rs.Close();
    if (!processed)
        return false;
    // True means the user declined the repeat; "Yes" gives false, the same result as finding no
    // row.
    return forms::MsgBox(u"This Request has been PROCCESSED TODAY AT "_s + processDate +
                             u"! Do you wish to REPEAT it ?"_s,
                         forms::vbYesNo | forms::vbCritical, u"Message "_s) == forms::vbNo;
}

} // namespace modMain
