#pragma once

#include "platform/ado/Recordset.h"
#include "platform/ado/Variant.h"
#include "platform/report/ReportRowStream.h"
#include "platform/report/ReportTemplate.h"

#include <QList>
#include <QString>

#include <memory>

namespace report {

class ReportDatabaseTable;

// Fills a report's tables: each query runs on the connection of its table's logon (the
// program's connection string, the table's user, its database the default one), kept open for
// the reports after it, the parameter values bound to its '?' positions. The main table's rows
// are not fetched but read as the report is laid out; its query runs last, so the other tables
// are in hand before its reader holds the connection.
class ReportDataSource
{
public:
    struct Filled
    {
        QList<ado::Recordset> tables; // the main table's own is empty
        std::unique_ptr<ReportRowStream> mainRows;
    };

    static Filled fill(const ReportTemplate &report, const QList<ReportDatabaseTable *> &tables,
                       const QList<ado::Variant> &boundValues, const QString &connectionString);
};

} // namespace report
