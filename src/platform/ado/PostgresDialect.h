#pragma once

#include "Dialect.h"

namespace ado {

// PostgreSQL at Read Committed: rows are held by locking them.
class PostgresDialect : public Dialect
{
public:
    QString rowLock() const override;
    QString serverNowQuery() const override;
};

} // namespace ado
