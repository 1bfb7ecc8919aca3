/*
 * Reads rows in batches through a borrowed connection, and lets reader and loan go together at the
 * last row, on destruction or after an exception.
 */
#include "platform/report/ReportRowStream.h"

#include "platform/ado/Connection.h"

namespace report {

ReportRowStream::ReportRowStream(std::unique_ptr<ado::RowReader> reader, ReportConnections::Loan loan)
    : m_fieldNames(reader->fieldNames()), m_loan(std::move(loan)), m_reader(std::move(reader))
{
}

ReportRowStream::~ReportRowStream()
{
    release();
}

bool ReportRowStream::read(int count, QList<QList<ado::Variant>> &rows)
{
    if (!m_reader)
        return false;
    bool more = false;
    try {
        more = m_reader->read(count, rows);
    } catch (...) {
        // The link may be broken: the connection is not kept for the next report.
        m_reader.reset();
        m_loan = {};
        throw;
    }
    if (!more)
        release();
    return more;
}

void ReportRowStream::release()
{
    // The reader goes first, so it no longer uses the connection when that is handed back for
    // another report.
    m_reader.reset();
    if (m_loan.connection)
        ReportConnections::instance().giveBack(std::move(m_loan));
}

} // namespace report
