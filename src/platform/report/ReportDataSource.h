#pragma once

#include "platform/ado/Recordset.h"
#include "platform/ado/Variant.h"
#include "platform/report/ReportTemplate.h"

#include <QList>
#include <QString>

namespace report {

class ReportDatabaseTable;

// Fills a report's tables: each query runs on a connection of the report's own, opened from
// the program's connection string with the table's logon (its database the default one),
// the parameter values bound to its '?' positions.
class ReportDataSource
{
public:
    static QList<ado::Recordset> fetch(const ReportTemplate &report,
                                       const QList<ReportDatabaseTable *> &tables,
                                       const QList<ado::Variant> &boundValues,
                                       const QString &connectionString);
};

} // namespace report
