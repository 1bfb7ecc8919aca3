/*
 * Hands out a recordset it holds in batches, with m_next marking the first row not yet read.
 */
#include "FetchedRowReader.h"

#include <algorithm>
#include <utility>

namespace ado {

FetchedRowReader::FetchedRowReader(Recordset rows) : m_rows(std::move(rows)) {}

const QStringList &FetchedRowReader::fieldNames() const
{
    return m_rows.fieldNames();
}

bool FetchedRowReader::read(int count, QList<QList<Variant>> &rows)
{
    const QList<QList<Variant>> &all = m_rows.rows();
    // A negative count reads nothing. Five rows read by twos return true, true, then false.
    const qsizetype end = std::min(all.size(), m_next + std::max(count, 0));
    rows.reserve(rows.size() + end - m_next);
    for (; m_next < end; ++m_next)
        rows.append(all.at(m_next));
    return m_next < all.size();
}

} // namespace ado
