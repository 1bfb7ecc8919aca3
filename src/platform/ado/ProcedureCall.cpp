/*
 * Gathers values by name in whatever order they come, then lays them out by position against the
 * procedure's parameter list.
 */
#include "ProcedureCall.h"

#include "ProcedureParameters.h"

#include "platform/base/Error.h"

namespace ado {

ProcedureCall &ProcedureCall::set(const QString &parameter, const Variant &value)
{
    // Nothing is checked yet: an unknown or repeated name is refused only in orderedBy().
    m_values.append({parameter, value});
    return *this;
}

QList<Variant> ProcedureCall::orderedBy(const ProcedureParameters &parameters) const
{
    const auto refused = [this](const QString &what, const QString &name) {
        return base::Error(base::Error::BadArgument,
                           QStringLiteral("%1: %2 parameter '%3'.").arg(m_procedure, what, name));
    };
    QList<Variant> values(parameters.names().size());
    QList<bool> given(parameters.names().size(), false);
    qsizetype sent = 0;
    for (const auto &[name, value] : m_values) {
        const qsizetype index = parameters.indexOf(name);
        if (index < 0)
            throw refused(QStringLiteral("no"), name);
        // Names match case-blind, so "Id" and "ID" collide here.
        if (given.at(index))
            throw refused(QStringLiteral("a second value for"), name);
        given[index] = true;
        values[index] = value;
        sent = std::max(sent, index + 1);
    }
    for (qsizetype index = 0; index < parameters.requiredCount(); ++index) {
        if (!given.at(index))
            throw refused(QStringLiteral("no value for"), parameters.names().at(index));
    }
    // For A required, B and C optional: A and C given keep three values, B staying default; A
    // alone leaves one.
    values.resize(sent);
    return values;
}

} // namespace ado
