#pragma once

#include "platform/report/ReportDatabaseTable.h"

#include <QList>

#include <memory>
#include <vector>

namespace report {

// The database side of a report: its tables, in the template's order.
class ReportDatabase
{
public:
    ReportDatabase() = default;
    ReportDatabase(const ReportDatabase &) = delete;
    ReportDatabase &operator=(const ReportDatabase &) = delete;

    QList<ReportDatabaseTable *> Tables() const;

    void addTable(std::unique_ptr<ReportDatabaseTable> table);

private:
    std::vector<std::unique_ptr<ReportDatabaseTable>> m_tables;
};

} // namespace report
