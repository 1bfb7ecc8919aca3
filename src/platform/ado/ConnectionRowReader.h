#pragma once

#include "RowReader.h"

#include <memory>

namespace ado {

class Connection;

// The engine's reader as Connection hands it out: a failure while reading leaves the transaction
// level able only to roll back, as a failed Execute does.
class ConnectionRowReader final : public RowReader
{
public:
    ConnectionRowReader(Connection &connection, std::unique_ptr<RowReader> engineReader);

    const QStringList &fieldNames() const override { return m_reader->fieldNames(); }
    bool read(int count, QList<QList<Variant>> &rows) override;

private:
    Connection &m_connection;
    std::unique_ptr<RowReader> m_reader;
};

} // namespace ado
