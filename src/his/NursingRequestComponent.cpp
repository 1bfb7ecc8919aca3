/*
 * Fetches a request list through one stored procedure, on the connection m_connection supplies for
 * the connection string. The type goes along as a parameter, so one procedure serves both lists.
 */
#include "his/NursingRequestComponent.h"

#include "platform/ado/Connection.h"
#include "platform/ado/ProcedureCall.h"

namespace his {

ado::Recordset NursingRequestComponent::GetRequests(const QString &connectionString, QString &idNum,
                                                    const QString &type)
{
    ado::Connection &connection = m_connection.forString(connectionString);
    return connection.ExecuteProcedure(ado::ProcedureCall(QStringLiteral("STATION..Nurse_GetRequests"))
                                           .set(QStringLiteral("IdNum"), idNum)
                                           .set(QStringLiteral("Type"), type));
}

} // namespace his
