/*
 * Fetches one of three result lists for an admission, by a type that procedureFor turns into a
 * procedure name. The one recordset is closed and opened again on each fetch and shared with the
 * caller, so rows needed after the next fetch must be copied first.
 */
#include "workspace/clsResults.h"

#include "platform/ado/Connection.h"
#include "platform/ado/ProcedureCall.h"
#include "platform/base/Error.h"

namespace {

QString procedureFor(const QString &type)
{
    // The names carry their database, so they do not depend on the connection's default one.
    if (type == QLatin1StringView("1"))
        return QStringLiteral("STATION..Nurse_GetXray");
    if (type == QLatin1StringView("2"))
        return QStringLiteral("STATION..Nurse_GetUltra");
    if (type == QLatin1StringView("3"))
        return QStringLiteral("STATION..Nurse_GetCT");
    throw base::Error(base::Error::BadArgument, QStringLiteral("Unknown result type \"%1\".").arg(type));
}

} // namespace

clsResults::~clsResults()
{
    // Needed besides the reset: a caller may still share the recordset, and dropping this pointer
    // alone would leave it open.
    CloseRecordset();
    rsResults.reset();
}

std::shared_ptr<ado::Recordset> clsResults::GetResults(ado::Connection &connection, const QString &idNum,
                                                       const QString &type)
{
    // Resolved first, so that an unknown type throws before the open list is closed.
    const QString procedure = procedureFor(type);
    CloseRecordset();
    if (!rsResults)
        rsResults = std::make_shared<ado::Recordset>();
    rsResults->OpenProcedure(ado::ProcedureCall(procedure).set(QStringLiteral("IdNum"), idNum), connection);
    return rsResults;
}

std::shared_ptr<ado::Recordset> clsResults::GetResults(const std::shared_ptr<ado::Connection> &connection,
                                                       const QString &idNum, const QString &type)
{
    if (!connection)
        throw base::Error(base::Error::ConnectionFailure,
                          QStringLiteral("No connection to fetch results on."));
    return GetResults(*connection, idNum, type);
}

void clsResults::CloseRecordset()
{
    if (rsResults && rsResults->State() == ado::Recordset::adStateOpen)
        rsResults->Close();
}
