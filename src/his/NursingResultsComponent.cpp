/*
 * Lists an admission's radiology results by mapping the type to a stored procedure and running it
 * with the admission number. The two GetResults overloads differ in where the connection comes
 * from: one gets it from m_connection by connection string, the other uses the caller's. Both end
 * in fetch, so the number is treated alike on either path.
 */
#include "his/NursingResultsComponent.h"

#include "platform/ado/Connection.h"
#include "platform/ado/ProcedureCall.h"
#include "platform/base/Error.h"

namespace his {

QString NursingResultsComponent::procedureFor(const QString &type)
{
    // The codes are compared as exact text, so "1" selects X-ray but "01" or "1 " ends in the
    // throw below.
    if (type == QLatin1StringView(Xray))
        return QStringLiteral("STATION..Nurse_GetXray");
    if (type == QLatin1StringView(Ultrasound))
        return QStringLiteral("STATION..Nurse_GetUltra");
    if (type == QLatin1StringView(CT))
        return QStringLiteral("STATION..Nurse_GetCT");
    throw base::Error(base::Error::BadArgument, QStringLiteral("Unknown result type \"%1\".").arg(type));
}

ado::Recordset NursingResultsComponent::GetResults(const QString &connectionString, const QString &idNum,
                                                   const QString &type)
{
    // An unknown type is refused before any connection is opened for it.
    const QString procedure = procedureFor(type);
    return fetch(m_connection.forString(connectionString), procedure, idNum);
}

ado::Recordset NursingResultsComponent::GetResults(const std::shared_ptr<ado::Connection> &connection,
                                                   const QString &idNum, const QString &type)
{
    // Tested before the type is looked at, so a null connection is reported as such even when the
    // type is unknown too. The test must come before the dereference below.
    if (!connection)
        throw base::Error(base::Error::ConnectionFailure,
                          QStringLiteral("The results component was given no connection."));
    return fetch(*connection, procedureFor(type), idNum);
}

ado::Recordset NursingResultsComponent::fetch(ado::Connection &connection, const QString &procedure,
                                              const QString &idNum)
{
    // Admission numbers arrive as the header box holds them, blanks included.
    return connection.ExecuteProcedure(
        ado::ProcedureCall(procedure).set(QStringLiteral("IdNum"), idNum.trimmed()));
}

} // namespace his
