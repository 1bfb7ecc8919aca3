/*
 * Resolves a department code through one stored procedure whose mode picks the kind of answer. A
 * single match is taken at once, while several matches lead to a modal choice and a second look-up
 * of the picked code. The fields change only at the end, in take, so a failed or cancelled search
 * leaves the last department in place.
 */
#include "charging/clsRevenueCode.h"

#include "charging/frmSearch.h"
#include "his/CurrentUserComponent.h"
#include "platform/ado/Connection.h"
#include "platform/ado/ProcedureCall.h"
#include "platform/forms/MsgBox.h"
#include "program/modGlobals.h"

using namespace Qt::StringLiterals;

namespace {

const QString searchRevenue = u"CLINICAL_AREA..sp_VEKU_SearchRevenue"_s;

ado::Recordset lookUp(const QString &mode, const QString &code)
{
    ado::ProcedureCall call(searchRevenue);
    call.set(u"Mode"_s, mode).set(u"Code"_s, code);
    return modGlobals::gCurrentUser->SQLConnection()->ExecuteProcedure(call);
}

// Returns false so that a caller can show the message and fail in one statement.
bool notFound()
{
    forms::MsgBox(u"Item does not exists."_s, forms::vbExclamation);
    return false;
}

} // namespace

bool clsRevenueCode::ValidateRevenue(const QString &code)
{
    ado::Recordset rs = lookUp(u"1"_s, code);
    if (rs.RecordCount() == 0)
        return notFound();
    // With three matches and a recCount of 3 the dialog opens; a recCount of 1 ends as not found.
    if (rs.RecordCount() > 1) {
        const ado::Recordset count = lookUp(u"2"_s, code);
        if (count.Fields(u"recCount"_s).Value().toInt() <= 1)
            return notFound();
        frmSearch &search = frmSearch::instance();
        search.setSearchCaption(u"Revenue Codes"_s);
        search.setCriteria(code);
        search.setQuery(
            {u"sp_VEKU_SearchRevenue"_s, {{u"Mode"_s, u"0"_s}, {u"Code"_s, frmSearch::placeholder}}});
        search.Show(forms::Form::vbModal);
        if (!search.Valid())
            return false;
        // The dialog yields just a code, so the full row is read again before take.
        rs = lookUp(u"1"_s, search.ResultCode());
        if (rs.Eof())
            return notFound();
    }
    take(rs);
    return true;
}

void clsRevenueCode::take(const ado::Recordset &row)
{
    m_revenueId = row.Fields(u"RevenueID"_s).Value().toText();
    m_revenue = row.Fields(u"Revenue"_s).Value().toText();
    m_withItems = row.Fields(u"WithItems"_s).Value().toText();
    m_searchInventory = row.Fields(u"SearchInventory"_s).Value().toBool();
    m_locationId = row.Fields(u"LocationID"_s).Value().toText();
    m_inventoryCode = row.Fields(u"InvCode"_s).Value().toText();
}
