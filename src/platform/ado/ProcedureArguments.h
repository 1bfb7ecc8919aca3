#pragma once

#include "ProcedureParameters.h"
#include "Variant.h"

#include <QList>
#include <QString>

namespace ado {

// What a procedure receives, read by parameter name rather than by place.
class ProcedureArguments
{
public:
    // Refuses (base::Error) another number of values than `parameters` allow.
    // Keeps references to `parameters` and `values`: both must outlive it.
    ProcedureArguments(QString procedure, const ProcedureParameters &parameters,
                       const QList<Variant> &values);

    // Null for an optional parameter the caller left out.
    Variant value(const QString &name) const;
    // Null as empty text.
    QString text(const QString &name) const { return value(name).toText(); }
    bool isGiven(const QString &name) const;

private:
    qsizetype place(const QString &name) const;

    QString m_procedure;
    const ProcedureParameters &m_parameters;
    const QList<Variant> &m_values;
};

} // namespace ado
