#include "RevenueProcedures.h"

#include "Ddl.h"
#include "PrefixFilter.h"

#include "platform/ado/Catalogue.h"
#include "platform/ado/Connection.h"
#include "platform/ado/ProcedureArguments.h"
#include "platform/base/Error.h"

using namespace Qt::StringLiterals;

namespace hospitaldb {

namespace {

const QString searchRevenueName = u"sp_VEKU_SearchRevenue"_s;
const ado::ProcedureParameters searchRevenueParameters({u"Mode"_s, u"Code"_s});

const QString selectDepartments = u"SELECT RevenueID, Revenue, WithItems, SearchInventory, LocationID, "
                                  u"InvCode FROM CLINICAL_AREA.tbRevenueCode"_s;

ado::Recordset departmentsFor(ado::Connection &connection, const QString &code)
{
    const Ddl ddl(connection.engine());
    ado::Recordset exact = connection.Execute(selectDepartments + u" WHERE "_s + ddl.nameKey(u"RevenueID"_s) +
                                                  u" = "_s + ddl.nameKey(u"?"_s),
                                              {code});
    if (exact.RecordCount() > 0)
        return exact;
    const PrefixFilter filter(connection.engine(), {u"RevenueID"_s, u"Revenue"_s}, code);
    return connection.Execute(selectDepartments + u" WHERE "_s + filter.condition() +
                                  u" ORDER BY RevenueID"_s,
                              filter.parameters());
}

ado::Recordset pickerList(ado::Connection &connection, const QString &text)
{
    const PrefixFilter filter(connection.engine(), {u"RevenueID"_s, u"Revenue"_s}, text);
    const ado::Recordset rs =
        connection.Execute(u"SELECT Revenue, RevenueID FROM CLINICAL_AREA.tbRevenueCode "
                           u"WHERE "_s +
                               filter.condition() + u" ORDER BY Revenue, RevenueID"_s,
                           filter.parameters());
    return ado::Recordset({u"Description"_s, u"Code"_s}, rs.rows());
}

} // namespace

void RevenueProcedures::registerIn(ado::Catalogue &catalogue)
{
    catalogue.addProcedure(u"CLINICAL_AREA"_s, searchRevenueName, ado::Catalogue::Writes::No,
                           searchRevenueParameters, searchRevenue);
}

ado::Recordset RevenueProcedures::searchRevenue(ado::Connection &connection,
                                                const QList<ado::Variant> &arguments)
{
    const ado::ProcedureArguments a(searchRevenueName, searchRevenueParameters, arguments);
    const QString mode = a.text(u"Mode"_s).trimmed();
    const QString code = a.text(u"Code"_s).trimmed();
    if (mode == u"1"_s)
        return departmentsFor(connection, code);
    if (mode == u"2"_s)
        return ado::Recordset({u"recCount"_s}, {{departmentsFor(connection, code).RecordCount()}});
    if (mode == u"0"_s)
        return pickerList(connection, code);
    throw base::Error(base::Error::BadArgument, u"Unknown revenue search mode \""_s + mode + u"\"."_s);
}

} // namespace hospitaldb
