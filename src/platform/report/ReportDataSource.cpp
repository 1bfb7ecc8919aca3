/*
 * Reads the tables of a report into memory and opens its main table as a stream of rows. fill
 * reads what is needed from the start; fillLater reads tables that were put off, and footerTables
 * names those that can wait because only the report footer shows their fields. Both go through
 * fillTables, which checks the logon, runs each query on a shared connection and turns failures
 * into errors that name the file and the table.
 */
#include "platform/report/ReportDataSource.h"

#include "platform/ado/Connection.h"
#include "platform/ado/FetchedRowReader.h"
#include "platform/base/Error.h"
#include "platform/report/ReportConnections.h"
#include "platform/report/ReportDatabaseTable.h"
#include "platform/report/ReportError.h"

#include <QSet>

namespace report {

QList<int> ReportDataSource::footerTables(const ReportTemplate &report)
{
    // A table used on both sides lands in both sets, and elsewhere wins: with fields in the footer
    // and in another band it is read at the start. So is a table no band uses, since it is in
    // neither set.
    QSet<int> inFooter;
    QSet<int> elsewhere;
    for (const Band *band : report.bands())
        for (const TemplateItem &item : band->items)
            for (const TextPiece &piece : item.pieces)
                if (piece.kind == TextPiece::Kind::Field) {
                    (band == &report.reportFooter ? inFooter : elsewhere).insert(piece.table);
                } else if (piece.kind == TextPiece::Kind::Sum) {
                    // A sum is worked out as the rows come: its table stays with the first ones.
                    elsewhere.insert(piece.table);
                }
    QList<int> footer;
    for (int i = 0; i < report.tables.size(); ++i)
        if (i != report.mainTable && inFooter.contains(i) && !elsewhere.contains(i))
            footer.append(i);
    return footer;
}

ReportDataSource::Filled ReportDataSource::fill(const ReportTemplate &report,
                                                const QList<ReportDatabaseTable *> &tables,
                                                const QList<ado::Variant> &boundValues,
                                                const QString &connectionString, const QList<int> &later)
{
    QList<int> order;
    for (int i = 0; i < report.tables.size(); ++i)
        if (i != report.mainTable && !later.contains(i))
            order.append(i);
    // The main table goes last because a streamed one takes its connection out of the pool, and a
    // table read after it on the same logon would need another. With tables 0 to 3, main table 1
    // and later holding 3, the order is 0, 2, 1. An index outside the list adds no main table, and
    // mainRows stays unset.
    if (report.mainTable >= 0 && report.mainTable < report.tables.size())
        order.append(report.mainTable);
    return fillTables(report, tables, boundValues, connectionString, order);
}

QList<ado::Recordset> ReportDataSource::fillLater(const ReportTemplate &report,
                                                  const QList<ReportDatabaseTable *> &tables,
                                                  const QList<ado::Variant> &boundValues,
                                                  const QString &connectionString, const QList<int> &later)
{
    return fillTables(report, tables, boundValues, connectionString, later).tables;
}

ReportDataSource::Filled ReportDataSource::fillTables(const ReportTemplate &report,
                                                      const QList<ReportDatabaseTable *> &tables,
                                                      const QList<ado::Variant> &boundValues,
                                                      const QString &connectionString,
                                                      const QList<int> &order)
{
    const QString &file = report.fileName;
    if (connectionString.trimmed().isEmpty())
        throw base::Error(errors::LogOnFailed,
                          QStringLiteral("%1: the report was given no database to read").arg(file));

    ReportConnections &connections = ReportConnections::instance();
    Filled filled;
    // Sized for every table so that results keep the template's indexes; a table not in order
    // keeps a default recordset.
    filled.tables.resize(report.tables.size());
    for (const int i : order) {
        const TableDefinition &definition = report.tables[i];
        const ReportDatabaseTable &table = *tables[i];
        if (!table.isLoggedOn())
            throw base::Error(errors::LogOnFailed,
                              QStringLiteral("%1: table '%2' was not logged on").arg(file, definition.name));

        QList<ado::Variant> arguments;
        // A binding is an index into boundValues; one out of range gives a default Variant.
        for (int parameter : definition.bindings)
            arguments.append(boundValues.value(parameter));
        // A main table filled by a procedure is not streamed: its rows are fetched first and then
        // wrapped, so the caller gets a ReportRowStream either way.
        const bool streamed = i == report.mainTable && !definition.procedure;
        // A connection kept from an earlier report may have lost its link: one new try on a
        // fresh connection before the failure counts.
        for (bool fresh = false; !fresh;) {
            ado::Connection *connection = nullptr;
            try {
                connection = &connections.connection(connectionString, table, fresh);
            } catch (const base::Error &error) {
                const QString as =
                    table.user().isEmpty() ? QString() : QStringLiteral(" as %1").arg(table.user());
                throw base::Error(errors::LogOnFailed,
                                  QStringLiteral("%1: table '%2' could not log on to %3%4: %5")
                                      .arg(file, definition.name, table.database(), as, error.description()));
            }
            try {
                if (streamed) {
                    auto reader = connection->OpenReader(definition.command, arguments);
                    // The connection is lent to the stream because the reader goes on using it
                    // after this method returns; left in the pool, it could be given to the next
                    // query on the same logon.
                    filled.mainRows =
                        std::make_unique<ReportRowStream>(std::move(reader), connections.lend(*connection));
                } else {
                    ado::Recordset rows = definition.procedure
                                              ? connection->ExecuteProcedure(definition.command, arguments)
                                              : connection->Execute(definition.command, arguments);
                    if (i == report.mainTable)
                        filled.mainRows = std::make_unique<ReportRowStream>(
                            std::make_unique<ado::FetchedRowReader>(std::move(rows)),
                            ReportConnections::Loan());
                    else
                        filled.tables[i] = std::move(rows);
                }
                break;
            } catch (const base::Error &error) {
                if (fresh)
                    throw base::Error(errors::QueryFailed,
                                      QStringLiteral("%1: the query of table '%2' failed: %3")
                                          .arg(file, definition.name, error.description()));
                connections.drop(*connection);
            }
        }
    }
    return filled;
}

} // namespace report
