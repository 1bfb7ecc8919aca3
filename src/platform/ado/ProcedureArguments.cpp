/*
 * Finds a procedure's received values by parameter name, through one index shared by the names and
 * the values.
 */
#include "ProcedureArguments.h"

#include "platform/base/Error.h"

namespace ado {

ProcedureArguments::ProcedureArguments(QString procedure, const ProcedureParameters &parameters,
                                       const QList<Variant> &values)
    : m_procedure(std::move(procedure)), m_parameters(parameters), m_values(values)
{
    // After this check the values can fall short only among the trailing optional parameters.
    parameters.checkCount(m_procedure, values.size());
}

Variant ProcedureArguments::value(const QString &name) const
{
    const qsizetype index = place(name);
    return index < m_values.size() ? m_values.at(index) : Variant::null();
}

bool ProcedureArguments::isGiven(const QString &name) const
{
    return place(name) < m_values.size();
}

qsizetype ProcedureArguments::place(const QString &name) const
{
    const qsizetype index = m_parameters.indexOf(name);
    // An unknown name throws, so a misspelt one is not mistaken for an omitted optional.
    if (index < 0)
        throw base::Error(base::Error::BadArgument,
                          QStringLiteral("%1 has no parameter '%2'.").arg(m_procedure, name));
    return index;
}

} // namespace ado
