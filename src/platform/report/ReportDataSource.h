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
// are in hand before its reader holds the connection. The tables that only the report footer
// shows are read apart, once the main table's rows are in, so that page one does not wait for
// them.
class ReportDataSource
{
public:
    struct Filled
    {
        QList<ado::Recordset> tables; // empty for the main table and those not read
        std::unique_ptr<ReportRowStream> mainRows;
    };

    // Every table but the later ones (footerTables(report)).
    static Filled fill(const ReportTemplate &report, const QList<ReportDatabaseTable *> &tables,
                       const QList<ado::Variant> &boundValues, const QString &connectionString,
                       const QList<int> &later);
    // The later ones.
    static QList<ado::Recordset> fillLater(const ReportTemplate &report,
                                           const QList<ReportDatabaseTable *> &tables,
                                           const QList<ado::Variant> &boundValues,
                                           const QString &connectionString, const QList<int> &later);
    // The tables other than the main one whose fields the report footer shows and no other band.
    static QList<int> footerTables(const ReportTemplate &report);

private:
    static Filled fillTables(const ReportTemplate &report, const QList<ReportDatabaseTable *> &tables,
                             const QList<ado::Variant> &boundValues, const QString &connectionString,
                             const QList<int> &order);
};

} // namespace report
