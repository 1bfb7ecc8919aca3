#pragma once

#include "Recordset.h"
#include "RowReader.h"
#include "Variant.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace ado {

// The engine underneath one Connection: its link, the text it runs, its prepared statements and
// what it knows of the transaction. Connection keeps the rest (names, levels, procedures) the same
// on both engines. Failures are base::Error with the engine's own text.
class EngineSession
{
public:
    enum class TransactionState { Idle, Active, Failed };

    virtual ~EngineSession() = default;

    // Engine text run once, without parameters and outside the statement cache: transaction
    // control, settings, DDL. Returns its rows, if it gives any.
    virtual Recordset run(const QString &sql) = 0;
    // Engine text (names already rewritten) prepared once and kept for the next call with the same
    // text, the least recently used dropped past a bound; every value bound by the engine's
    // protocol, never written into the text.
    virtual Recordset execute(const QString &sql, const QList<Variant> &parameters) = 0;
    // The same, the rows handed over as the engine reads them. By default they are fetched whole
    // first.
    virtual std::unique_ptr<RowReader> openReader(const QString &sql, const QList<Variant> &parameters);
    // Drops the prepared statements: the schema changed under them.
    virtual void forgetStatements() = 0;
    // Unqualified names resolve in these hospital databases, in this order.
    virtual void setSearchOrder(const QStringList &databases) = 0;

    virtual TransactionState transactionState() const = 0;
    // PostgreSQL only: the link went down or the server ended the session.
    virtual bool linkLost() const = 0;
    // Opens the link again with the settings of the first open.
    virtual void reopen() = 0;
};

} // namespace ado
