#pragma once

#include "Dialect.h"

namespace ado {

// SQLite: a writing transaction (BEGIN IMMEDIATE) holds the whole database already.
class SqliteDialect : public Dialect
{
public:
    QString rowLock() const override;
    QString serverNowQuery() const override;
};

} // namespace ado
