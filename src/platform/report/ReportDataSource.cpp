#include "platform/report/ReportDataSource.h"

#include "platform/ado/Connection.h"
#include "platform/base/Error.h"
#include "platform/report/ReportDatabaseTable.h"
#include "platform/report/ReportError.h"

#include <memory>
#include <vector>

namespace report {

namespace {

struct OpenConnection
{
    const ReportDatabaseTable *logOn = nullptr;
    std::unique_ptr<ado::Connection> connection;
};

bool sameLogOn(const ReportDatabaseTable &a, const ReportDatabaseTable &b)
{
    return a.server() == b.server() && a.database().compare(b.database(), Qt::CaseInsensitive) == 0 &&
           a.user() == b.user() && a.password() == b.password();
}

} // namespace

QList<ado::Recordset> ReportDataSource::fetch(const ReportTemplate &report,
                                              const QList<ReportDatabaseTable *> &tables,
                                              const QList<ado::Variant> &boundValues,
                                              const QString &connectionString)
{
    const QString &file = report.fileName;
    if (connectionString.trimmed().isEmpty())
        throw base::Error(errors::LogOnFailed,
                          QStringLiteral("%1: the report was given no database to read").arg(file));

    std::vector<OpenConnection> connections;
    QList<ado::Recordset> results;
    for (int i = 0; i < report.tables.size(); ++i) {
        const TableDefinition &definition = report.tables[i];
        const ReportDatabaseTable &table = *tables[i];
        if (!table.isLoggedOn())
            throw base::Error(errors::LogOnFailed,
                              QStringLiteral("%1: table '%2' was not logged on").arg(file, definition.name));

        auto found = std::find_if(connections.begin(), connections.end(),
                                  [&](const OpenConnection &open) { return sameLogOn(*open.logOn, table); });
        if (found == connections.end()) {
            auto connection = std::make_unique<ado::Connection>();
            try {
                if (table.user().isEmpty())
                    connection->Open(connectionString);
                else
                    connection->Open(connectionString, table.user(), table.password());
                if (!table.database().isEmpty())
                    connection->setDefaultDatabase(table.database());
            } catch (const base::Error &error) {
                const QString as =
                    table.user().isEmpty() ? QString() : QStringLiteral(" as %1").arg(table.user());
                throw base::Error(errors::LogOnFailed,
                                  QStringLiteral("%1: table '%2' could not log on to %3%4: %5")
                                      .arg(file, definition.name, table.database(), as, error.description()));
            }
            connections.push_back({&table, std::move(connection)});
            found = connections.end() - 1;
        }

        QList<ado::Variant> arguments;
        for (int parameter : definition.bindings)
            arguments.append(boundValues.value(parameter));
        try {
            ado::Connection &connection = *found->connection;
            results.append(definition.procedure ? connection.ExecuteProcedure(definition.command, arguments)
                                                : connection.Execute(definition.command, arguments));
        } catch (const base::Error &error) {
            throw base::Error(errors::QueryFailed, QStringLiteral("%1: the query of table '%2' failed: %3")
                                                       .arg(file, definition.name, error.description()));
        }
    }
    return results;
}

} // namespace report
