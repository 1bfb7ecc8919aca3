/*
 * Asks a stored procedure about the admission and goes by the row count alone: one row or more is
 * true, none is false.
 */
#include "charging/modCDF.h"

#include "his/CurrentUserComponent.h"
#include "platform/ado/Connection.h"
#include "platform/ado/ProcedureCall.h"
#include "program/modGlobals.h"

using namespace Qt::StringLiterals;

namespace modCDF {

bool CheckCompany(const QString &IdNum)
{
    const ado::Recordset rs = modGlobals::gCurrentUser->SQLConnection()->ExecuteProcedure(
        ado::ProcedureCall(u"Billing..sp_Tolv_CheckCompany"_s).set(u"IdNum"_s, IdNum));
    return !rs.rows().isEmpty();
}

} // namespace modCDF
