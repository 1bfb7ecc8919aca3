/*
 * Adds the central-supply rules to the shared request entry. Enter in the Code column comes
 * through itemStep to lookUp, which finds the supply by code or from a list, refuses inactive,
 * repeated or already requested ones, and has storeItem fill the line.
 */
#include "workspace/frmCSREntry.h"

#include "his/DrugComponent.h"
#include "his/DrugListComponent.h"
#include "platform/ado/Convert.h"
#include "platform/base/Error.h"
#include "platform/forms/DefaultInstances.h"
#include "platform/forms/MsgBox.h"
#include "program/modGlobals.h"
#include "workspace/RequestAmount.h"

using namespace Qt::StringLiterals;
using namespace modGlobals;

namespace {

const QString supplyLocation = u"21"_s;

} // namespace

frmCSREntry &frmCSREntry::instance()
{
    return forms::DefaultInstances::get<frmCSREntry>();
}

frmCSREntry::frmCSREntry() : RequestEntryForm(u"frmCSREntry"_s, u"Central Supply Request Entry"_s) {}

bool frmCSREntry::CompleteRow(int row) const
{
    // Frequency and remarks may stay empty. The amount is there once storeItem has run, so a line
    // typed without a look-up does not count as complete.
    for (const int col : {ColCode, ColQuantity, ColAmount}) {
        if (mshflexEntry->TextMatrix(row, col).isEmpty())
            return false;
    }
    return true;
}

QString frmCSREntry::completeLineNeeds() const
{
    return u"an item and a quantity"_s;
}

void frmCSREntry::txtEntry_KeyDown(int &KeyCode, int Shift)
{
    try {
        RequestEntryForm::txtEntry_KeyDown(KeyCode, Shift);
    } catch (const base::Error &error) {
        // An error in any key step closes the window, and lines not yet saved go with it.
        forms::MsgBox(u"Error While Selecting Supply  "_s + error.description());
        Unload();
    }
}

bool frmCSREntry::itemStep()
{
    const bool typedFirst = cell(ColCode).isEmpty();
    if (typedFirst)
        setCell(ColCode, txtEntry->text());
    if (lookUp())
        return true;
    // What no look-up accepted does not stay as the line's code.
    if (typedFirst)
        setCell(ColCode, QString());
    return false;
}

bool frmCSREntry::freqStep()
{
    // A blank frequency is allowed here: it clears the cell and leaves the quantity alone.
    if (!txtEntry->text().trimmed().isEmpty())
        return dosageStep();
    setCell(ColFreq, QString());
    return true;
}

bool frmCSREntry::lookUp()
{
    // Makes Enter go from Code (1) past Description (2) to Freq. (3).
    ExcemptCols[1] = ColDescription;
    his::DrugRecord &drug = gDrug->Drug();
    bool found = false;
    // Text with a value above zero is searched as a code; other text opens the list, where an
    // empty pick ends the step without a message.
    if (ado::convert::val(txtEntry->text()) > 0) {
        found = drug.SearchDrug(txtEntry->text(), supplyLocation);
    } else {
        txtEntry->setText(gSupplyList->ShowList(txtEntry->text(), false, supplyLocation));
        if (txtEntry->text().isEmpty())
            return false;
        found = drug.SearchDrug(txtEntry->text(), supplyLocation);
    }
    if (!found) {
        forms::MsgBox(u"Code Not Exists!"_s);
        return false;
    }
    if (drug.Status()) {
        forms::MsgBox(u"Record is inactive...please reenter..."_s, forms::vbExclamation, u"Message"_s);
        return false;
    }
    // The record's own code replaces the typed text, because the duplicate check, the request
    // checks and storeItem all work from the box.
    txtEntry->setText(drug.DrugCode());
    if (Check_Code(txtEntry->text())) {
        forms::MsgBox(u"Can't Request the Same Supply!"_s);
        txtEntry->clear();
        setCell(ColCode, QString());
        return false;
    }
    if (requestChecksRefuse(txtEntry->text())) {
        txtEntry->clear();
        setCell(ColCode, QString());
        return false;
    }
    storeItem(drug, RequestAmount::centsOfPrice(drug.Invent().SellingPriceIn().toDouble()));
    return true;
}
