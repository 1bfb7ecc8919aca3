#pragma once

#include "platform/ado/Recordset.h"
#include "platform/ado/Variant.h"
#include "platform/report/ReportTemplate.h"

#include <QList>
#include <QString>

namespace report {

class ReportDatabaseTable;

// Fills a report's tables: each query runs on the connection of its table's logon (the
// program's connection string, the table's user, its database the default one), kept open for
// the reports after it, the parameter values bound to its '?' positions.
class ReportDataSource
{
public:
    static QList<ado::Recordset> fetch(const ReportTemplate &report,
                                       const QList<ReportDatabaseTable *> &tables,
                                       const QList<ado::Variant> &boundValues,
                                       const QString &connectionString);
};

} // namespace report
