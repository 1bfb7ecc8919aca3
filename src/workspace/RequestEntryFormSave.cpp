// The buttons of the request windows: the save into the nursing log book, Cancel and Delete.
#include "workspace/RequestEntryForm.h"

#include "his/CurrentUserComponent.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Convert.h"
#include "platform/ado/ProcedureCall.h"
#include "platform/ado/Transaction.h"
#include "platform/base/Error.h"
#include "platform/forms/MsgBox.h"
#include "program/modGlobals.h"
#include "workspace/frmFinal.h"
#include "workspace/RequestAmount.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

using namespace Qt::StringLiterals;
using namespace modGlobals;

namespace {

// The time stamp of one line, by the database's clock so that "today" is the same day the
// processed-today check takes.
QString requestTime(ado::Connection &connection)
{
    // The text must come in exactly this layout, or fromString yields an invalid time. The C
    // locale keeps the stamp the same on every workstation: 14:07:09 becomes 02:07:09 PM.
    const QDateTime now = QDateTime::fromString(
        connection.ExecuteFunction(u"CLINICAL_AREA..fn_ServerNow"_s).toText(), u"yyyy-MM-dd HH:mm:ss"_s);
    return QLocale::c().toString(now, u"MM/dd/yyyy hh:mm:ss AP"_s);
}

} // namespace

// Get_CanPenProc follows every button that may have changed something; save calls it itself,
// because a refused or failed save leaves the window open and must not go that far.
void RequestEntryForm::cmdMedOption_Click(int Index)
{
    switch (Index) {
    case 0:
        save();
        break;
    case 1:
        Unload();
        frmFinal::instance().Get_CanPenProc();
        break;
    case 2:
        deleteLine();
        frmFinal::instance().Get_CanPenProc();
        break;
    default:
        break;
    }
}

QString RequestEntryForm::incompleteLines() const
{
    QStringList numbers;
    for (int row = 1; row < mshflexEntry->Rows(); ++row) {
        // An empty line is no fault, so the blank line AddRow keeps at the end does not block the
        // save. A line with text in any column after the number, hidden prices included, must be
        // complete.
        if (QualifiedRow(row) && !CompleteRow(row))
            numbers << mshflexEntry->TextMatrix(row, ColNumber).trimmed();
    }
    return numbers.join(u", "_s);
}

// Nothing is sent until all started lines are complete. The window closes only after appendLines
// has returned, that is after the commit. A grid without entries passes as well and simply closes.
void RequestEntryForm::save()
{
    const QString incomplete = incompleteLines();
    if (!incomplete.isEmpty()) {
        forms::MsgBox(u"Not saved: line %1 is incomplete. Each line needs %2; complete or delete it, then "
                      u"save again."_s.arg(incomplete, completeLineNeeds()),
                      forms::vbExclamation, u"Message"_s);
        return;
    }
    try {
        appendLines();
    } catch (const base::Error &error) {
        // The transaction is over by now; the lines stay in the grid for another try.
        forms::MsgBox(saveErrorText() + error.description());
        return;
    }
    Unload();
    frmFinal::instance().Get_CanPenProc();
}

void RequestEntryForm::appendLines()
{
    const frmFinal &services = frmFinal::instance();
    const QString hospNum = services.txtHospNum->text();
    const QString idNum = services.txtIDNum->text();
    const QString kind = patientKind();
    ado::Connection &connection = *gCurrentUser->SQLConnection();
    ado::Transaction transaction(connection);
    const controls::FlexGrid &grid = *mshflexEntry;
    for (int row = 1; row < grid.Rows(); ++row) {
        if (!CompleteRow(row))
            continue;
        const auto text = [&grid, row](int col) { return grid.TextMatrix(row, col); };
        // The amount again from price and quantity, whatever the line was left with.
        const qint64 unitCents = RequestAmount::centsOf(text(unitPriceCol())).value_or(0);
        // With 1250 cents and a quantity of 2 this sends the text for 2500 cents. CompleteRow has
        // let the line through before, so blank lines do not get here.
        const QString amount =
            RequestAmount::text(RequestAmount::times(unitCents, ado::convert::val(text(ColQuantity))));
        // The time stamp is fetched anew for each line, over the connection that carries the
        // transaction, so the lines of one save may differ by seconds.
        ado::ProcedureCall call(u"STATION..Nurse_AppendNurseLogBook"_s);
        call.set(u"HospNum"_s, hospNum)
            .set(u"IdNum"_s, idNum)
            .set(u"PatientType"_s, kind)
            .set(u"ItemCode"_s, text(ColCode))
            .set(u"Amount"_s, amount)
            .set(u"Quantity"_s, text(ColQuantity))
            .set(u"DosageCode"_s, text(ColFreq))
            .set(u"RoomID"_s, u" "_s)
            .set(u"RequestDate"_s, requestTime(connection))
            .set(u"DeptCode"_s, department())
            .set(u"RequestNum"_s, QString())
            .set(u"Frequency"_s, u" "_s)
            .set(u"RequestedBy"_s, gCurrentUser->EmployeeCode())
            .set(u"Remarks"_s, text(ColRemarks))
            .set(u"Description"_s, text(ColDescription))
            .set(u"RequestingUnit"_s, u"VEKU"_s)
            .set(u"Flag"_s, u"Y"_s)
            .set(u"UnitPrice"_s, text(ColPrice7).trimmed())
            .set(u"Reserved1"_s, u"0"_s)
            .set(u"Reserved2"_s, u"0"_s)
            .set(u"Reserved3"_s, u"0"_s)
            .set(u"Revision"_s, 0);
        connection.ExecuteProcedure(call);
    }
    // Must stay outside the loop; a commit per line would give up the all-or-nothing save.
    transaction.commit();
}

void RequestEntryForm::deleteLine()
{
    controls::FlexGrid &grid = *mshflexEntry;
    if (!QualifiedRow(grid.Row())) {
        forms::MsgBox(u"Row cannot be deleted because there are no entries yet."_s, forms::vbInformation,
                      u"MESSAGE"_s);
        return;
    }
    if (forms::MsgBox(u"Are you sure to delete the request?"_s, forms::vbYesNo | forms::vbQuestion,
                      u"MESSAGE"_s) == forms::vbNo)
        return;
    // Two rows are the title and a single line. That last line is emptied instead of removed, so
    // that there is always one to type in.
    if (grid.Rows() > 2) {
        grid.RemoveItem(grid.Row());
        --m_itemCount;
        // The box still covers the place of the removed line and is filled again from the line
        // that is now current.
        PutTextBox(grid.Col(), grid.Row());
    } else {
        txtEntry->clear();
        for (int col = ColCode; col < grid.Cols(); ++col)
            grid.setTextMatrix(grid.Row(), col, QString());
    }
    renumber();
}

void RequestEntryForm::renumber()
{
    for (int row = 1; row < mshflexEntry->Rows(); ++row)
        mshflexEntry->setTextMatrix(row, ColNumber, QString::number(row));
}
