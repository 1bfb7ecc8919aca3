/*
 * Owns a report's tables in the order they were added; the pointers handed out stay valid until it
 * is destroyed.
 */
#include "platform/report/ReportDatabase.h"

namespace report {

QList<ReportDatabaseTable *> ReportDatabase::Tables() const
{
    QList<ReportDatabaseTable *> tables;
    for (const auto &table : m_tables)
        tables.append(table.get());
    return tables;
}

void ReportDatabase::addTable(std::unique_ptr<ReportDatabaseTable> table)
{
    m_tables.push_back(std::move(table));
}

} // namespace report
