#pragma once

#include "platform/ado/RowReader.h"
#include "platform/report/ReportConnections.h"

#include <memory>

namespace report {

// A report's main rows read forward a batch at a time. The connection they are read on is
// taken from the kept ones while they are read and given back after the last row (or when the
// stream goes), so nothing else runs on it meanwhile.
class ReportRowStream
{
public:
    ReportRowStream(std::unique_ptr<ado::RowReader> reader, ReportConnections::Loan loan);
    ~ReportRowStream();
    ReportRowStream(const ReportRowStream &) = delete;
    ReportRowStream &operator=(const ReportRowStream &) = delete;

    const QStringList &fieldNames() const { return m_fieldNames; }
    // Appends up to count rows; false once the last row has been read.
    bool read(int count, QList<QList<ado::Variant>> &rows);

private:
    void release();

    QStringList m_fieldNames;
    ReportConnections::Loan m_loan;
    std::unique_ptr<ado::RowReader> m_reader;
};

} // namespace report
