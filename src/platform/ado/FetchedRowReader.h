#pragma once

#include "Recordset.h"
#include "RowReader.h"

namespace ado {

// A reader over rows already fetched whole: for an engine that cannot hand them over as it reads.
class FetchedRowReader final : public RowReader
{
public:
    explicit FetchedRowReader(Recordset rows);

    const QStringList &fieldNames() const override;
    bool read(int count, QList<QList<Variant>> &rows) override;

private:
    Recordset m_rows;
    qsizetype m_next = 0;
};

} // namespace ado
