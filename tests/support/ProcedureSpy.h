#pragma once

// Stands in for one stored procedure of the catalogue: records the values of every call, hands
// the call on to the real procedure, and puts the real one back when it goes.

#include "platform/ado/Catalogue.h"
#include "platform/ado/Recordset.h"
#include "platform/ado/Variant.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace testsupport {

class ProcedureSpy
{
public:
    using ResultFilter = std::function<ado::Recordset(const ado::Recordset &)>;

    // The procedure must be registered.
    ProcedureSpy(const QString &database, const QString &name);
    ~ProcedureSpy();
    ProcedureSpy(const ProcedureSpy &) = delete;
    ProcedureSpy &operator=(const ProcedureSpy &) = delete;

    // The values of each call, in order.
    const QList<QList<ado::Variant>> &calls() const { return m_calls; }
    // The same as texts.
    QList<QStringList> callTexts() const;
    // What the callers get in place of the procedure's result, as a procedure that differs
    // would give it.
    void setResultFilter(ResultFilter filter) { m_filter = std::move(filter); }

private:
    QString m_database;
    QString m_name;
    ado::Catalogue::ProcedureEntry m_original;
    QList<QList<ado::Variant>> m_calls;
    ResultFilter m_filter;
};

} // namespace testsupport
