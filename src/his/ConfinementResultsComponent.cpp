/*
 * Fetches one kind of result for a stay through a single stored procedure and returns its
 * recordset.
 */
#include "his/ConfinementResultsComponent.h"

#include "platform/ado/Connection.h"
#include "platform/ado/ProcedureCall.h"

using namespace Qt::StringLiterals;

namespace his {

ado::Recordset ConfinementResultsComponent::GetConfinementResults(const QString &connectionString,
                                                                  const QString &idNum,
                                                                  const QString &resultType)
{
    // The type is passed on as given and not tested here, so the procedure settles which columns
    // come back.
    return m_connection.forString(connectionString)
        .ExecuteProcedure(ado::ProcedureCall(u"STATION..sp_GetConfinementResults"_s)
                              .set(u"IdNum"_s, idNum)
                              .set(u"ResultType"_s, resultType));
}

} // namespace his
