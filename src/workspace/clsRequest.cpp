/*
 * Fetches one of four request lists for an admission. GetRequests has callFor turn the type into a
 * procedure call, closes the recordset of the previous fetch and opens it again on the new call.
 * The caller gets the instance's own recordset, so a later fetch, CloseRecordset or the end of the
 * instance also takes the rows from anyone still holding it.
 */
#include "workspace/clsRequest.h"

#include "platform/ado/Connection.h"
#include "platform/ado/ProcedureCall.h"
#include "platform/base/Error.h"

namespace {

// Types "1" and "2" run the same procedure and differ only in the flag, "X" against a blank.
ado::ProcedureCall callFor(const QString &idNum, const QString &type)
{
    const QString idNumName = QStringLiteral("IdNum");
    const QString flagName = QStringLiteral("Flag");
    if (type == QLatin1StringView("1"))
        return ado::ProcedureCall(QStringLiteral("Nurse_CheckRequest"))
            .set(idNumName, idNum)
            .set(flagName, QStringLiteral("X"));
    if (type == QLatin1StringView("2"))
        return ado::ProcedureCall(QStringLiteral("Nurse_CheckRequest"))
            .set(idNumName, idNum)
            .set(flagName, QStringLiteral(" "));
    if (type == QLatin1StringView("3"))
        return ado::ProcedureCall(QStringLiteral("Nurse_CheckStatus"))
            .set(idNumName, idNum)
            .set(flagName, QStringLiteral("W"));
    if (type == QLatin1StringView("4"))
        return ado::ProcedureCall(QStringLiteral("Nurse_VitalSigns")).set(idNumName, idNum);
    throw base::Error(base::Error::BadArgument, QStringLiteral("Unknown request type \"%1\".").arg(type));
}

} // namespace

clsRequest::~clsRequest()
{
    CloseRecordset();
    rsRequests.reset();
}

std::shared_ptr<ado::Recordset> clsRequest::GetRequests(ado::Connection &connection, const QString &idNum,
                                                        const QString &type)
{
    // Built before the close, so that an unknown type throws while the rows of the last fetch are
    // still open.
    const ado::ProcedureCall call = callFor(idNum, type);
    CloseRecordset();
    if (!rsRequests)
        rsRequests = std::make_shared<ado::Recordset>();
    rsRequests->OpenProcedure(call, connection);
    return rsRequests;
}

std::shared_ptr<ado::Recordset> clsRequest::GetRequests(const std::shared_ptr<ado::Connection> &connection,
                                                        const QString &idNum, const QString &type)
{
    // Turns a null pointer into a base::Error callers can catch, before it is dereferenced below.
    if (!connection)
        throw base::Error(base::Error::ConnectionFailure,
                          QStringLiteral("No connection to fetch requests on."));
    return GetRequests(*connection, idNum, type);
}

void clsRequest::CloseRecordset()
{
    if (rsRequests && rsRequests->State() == ado::Recordset::adStateOpen)
        rsRequests->Close();
}
