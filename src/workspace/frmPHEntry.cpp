/*
 * Turns a typed or picked medicine code into one line of a pharmacy request, on top of the shared
 * request entry form. The item step finds the drug, then refuses inactive, repeated or otherwise
 * barred ones, and returns false at the first check that fails. Only a drug that passes them gets
 * a price and is stored in the row.
 */
#include "workspace/frmPHEntry.h"

#include "his/DrugComponent.h"
#include "his/DrugListComponent.h"
#include "platform/ado/Convert.h"
#include "platform/forms/DefaultInstances.h"
#include "platform/forms/MsgBox.h"
#include "program/modGlobals.h"
#include "workspace/RequestAmount.h"

using namespace Qt::StringLiterals;
using namespace modGlobals;

frmPHEntry &frmPHEntry::instance()
{
    return forms::DefaultInstances::get<frmPHEntry>();
}

frmPHEntry::frmPHEntry() : RequestEntryForm(u"frmPHEntry"_s, u"Pharmacy Request Entry"_s) {}

bool frmPHEntry::CompleteRow(int row) const
{
    // Only emptiness is tested, so a cell holding 0 counts as filled.
    for (const int col : {ColCode, ColFreq, ColQuantity, ColAmount}) {
        if (mshflexEntry->TextMatrix(row, col).isEmpty())
            return false;
    }
    return true;
}

QString frmPHEntry::completeLineNeeds() const
{
    return u"an item, a dosage and a quantity"_s;
}

bool frmPHEntry::itemStep()
{
    // Tested before the lookup, because 00 has no positive value and would otherwise open the
    // medicine list.
    if (txtEntry->text().trimmed() == u"00"_s) {
        txtEntry->clear();
        return true;
    }
    ExcemptCols[1] = ColDescription;
    his::DrugRecord &drug = gDrug->Drug();
    bool found = false;
    // A positive number is looked up directly; other input opens the list, and the code picked
    // there replaces the text. Picking nothing ends the step without a message.
    if (ado::convert::val(txtEntry->text()) > 0) {
        found = drug.SearchDrug(txtEntry->text());
    } else {
        gDrugList->setListTitle(u"List of Medicines"_s);
        txtEntry->setText(gDrugList->ShowList(txtEntry, false));
        if (txtEntry->text().isEmpty())
            return false;
        found = drug.SearchDrug(txtEntry->text());
    }
    if (!found) {
        forms::MsgBox(u"Code Not Exists!"_s);
        return false;
    }
    if (drug.Status()) {
        forms::MsgBox(u"Record is inactive...please reenter..."_s, forms::vbExclamation, u"Message"_s);
        return false;
    }
    // The record's own code replaces the input, so the duplicate check and the request checks
    // compare the stored form.
    txtEntry->setText(drug.DrugCode());
    if (Check_Code(txtEntry->text())) {
        forms::MsgBox(u"Can't Request the Same Medicine!"_s);
        txtEntry->clear();
        return false;
    }
    if (requestChecksRefuse(txtEntry->text())) {
        txtEntry->clear();
        setCell(ColCode, QString());
        return false;
    }
    // One price whether the code was typed or picked: the one of the patient's kind.
    const ado::Variant &price =
        patientKind() == u"I"_s ? drug.Invent().SellingPriceIn() : drug.Invent().SellingPriceOut();
    // The price is converted to cents before it is stored.
    storeItem(drug, RequestAmount::centsOfPrice(price.toDouble()));
    setCell(ColPrice7, u"0"_s);
    return true;
}
