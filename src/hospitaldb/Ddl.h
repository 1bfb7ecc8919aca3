#pragma once

#include "platform/ado/ConnectionString.h"

#include <QString>

namespace hospitaldb {

// The few pieces of table definition where SQLite and PostgreSQL differ; everything else in
// the schema modules is written once for both.
class Ddl
{
public:
    explicit Ddl(ado::ConnectionString::Engine engine) : m_engine(engine) {}

    bool isPostgres() const { return m_engine == ado::ConnectionString::Engine::Postgres; }

    // Column type of a generated whole-number key.
    QString autoId() const;
    // Text compared byte by byte, for prefix searches through a plain index.
    QString binaryText() const;
    // The last-name key of a text operand: upper case for every letter, whatever the server's
    // locale, compared byte by byte.
    QString nameKey(const QString &operand) const;
    // Text column filled from an expression over other columns of the row.
    QString generatedText(const QString &expression) const;
    // Foreign key to a table of the same hospital database.
    QString references(const QString &database, const QString &table, const QString &columns) const;
    QString createIndex(const QString &database, const QString &index, const QString &table,
                        const QString &columns, const QString &where = {}) const;
    // Column type of an amount: NUMERIC with two decimals on PostgreSQL, whole cents on SQLite.
    QString money() const;
    // A money column (or operand) as whole cents, and whole cents as the column's value.
    QString cents(const QString &operand) const;
    QString fromCents(const QString &operand) const;
    // Empty on SQLite, where the connection attaches each database file itself.
    QString createSchema(const QString &database) const;

private:
    ado::ConnectionString::Engine m_engine;
};

} // namespace hospitaldb
