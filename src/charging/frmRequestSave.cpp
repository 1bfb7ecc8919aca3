/*
 * Turns the filled rows of the charge grid into one posted charge slip. The save button goes
 * through SaveCharges, which collects the rows with chargeLines, refuses an empty or incomplete
 * grid, and hands the lines to ChargeSave. The grid is emptied after a successful post, and the
 * window then closes.
 */
#include "charging/frmRequest.h"

#include "charging/ChargeSave.h"
#include "his/CurrentUserComponent.h"
#include "platform/ado/Connection.h"
#include "platform/base/Error.h"
#include "platform/forms/MsgBox.h"
#include "program/modGlobals.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;
using base::Money;

void frmRequest::cmdSave_Click()
{
    QString chargeSlipNo;
    if (SaveCharges(chargeSlipNo))
        Unload();
}

QList<ChargeLine> frmRequest::chargeLines() const
{
    QList<ChargeLine> lines;
    const controls::ctlGridModel &model = grdInput->lines();
    for (int row = 1; row < model.rows(); ++row) {
        if (model.text(row, 2).trimmed().isEmpty())
            continue;
        // A row without a usable quantity gets 0 here; SaveCharges turns such a row away before
        // posting, so it does not post that 0.
        lines.append({.department = model.text(row, 1),
                      .code = model.text(row, 2),
                      .description = model.text(row, 3),
                      .location = model.text(row, 9),
                      .inventoryCode = model.text(row, 11),
                      .quantity = quantityOf(row).value_or(0),
                      .amount = Money::centsAsMoney(controls::ctlGridModel::cents(model.text(row, 7))),
                      .netAmount = Money::centsAsMoney(controls::ctlGridModel::cents(model.text(row, 12))),
                      .discount = Money::centsAsMoney(controls::ctlGridModel::cents(model.text(row, 13)))});
    }
    return lines;
}

bool frmRequest::SaveCharges(QString &chargeSlipNo)
{
    // Read at the moment of saving, so the slip goes to the patient then in the services window;
    // with no source set, the header is blank.
    const ChargeHeader header = m_header ? m_header() : ChargeHeader{};
    const controls::ctlGridModel &model = grdInput->lines();
    const QList<ChargeLine> lines = chargeLines();
    if (lines.isEmpty()) {
        forms::MsgBox(u"There are no entries to be saved."_s, forms::vbExclamation);
        return false;
    }
    // Walks the grid with the same blank-code test as chargeLines, so the rows checked are the
    // rows collected. The first row with a zero amount or no quantity stops the whole save.
    for (int row = 1; row < model.rows(); ++row) {
        if (model.text(row, 2).trimmed().isEmpty())
            continue;
        if (controls::ctlGridModel::cents(model.text(row, 7)) == 0 || !quantityOf(row)) {
            forms::MsgBox(u"Please indicate the quantity for the exam '"_s + model.text(row, 3).trimmed() +
                              u"'."_s,
                          forms::vbInformation, u"Outpatient Charges"_s);
            grdInput->setCol(6);
            return false;
        }
    }
    try {
        const ChargeSave save(*modGlobals::gConnection, {header.hospNum, header.idNum, header.vekuNum},
                              {txtDoctorID->text(), txtDoctor->text()},
                              modGlobals::gCurrentUser->EmployeeCode());
        chargeSlipNo = save.post(lines, *objPDAF);
    } catch (const base::Error &error) {
        // Nothing was written: the lines stay for the user to try again.
        forms::MsgBox(error.description(), forms::vbCritical);
        return false;
    }
    // Reached after a successful post, so a failed save leaves the earlier slip number in place.
    strChargeSlipNo = chargeSlipNo;
    // Posted lines leave the grid, so that no second save can post them again.
    Initialize_TableInput();
    showTotals();
    cmdCDF_Click();
    return true;
}
