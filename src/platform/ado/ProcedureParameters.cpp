/*
 * Keeps required and optional names in one list, so a position below the required count marks a
 * mandatory parameter.
 */
#include "ProcedureParameters.h"

#include "platform/base/Error.h"

namespace ado {

// The count is taken from m_names, which must stay declared before m_required, and before the
// optional names are appended.
ProcedureParameters::ProcedureParameters(QStringList required, const QStringList &optional)
    : m_names(std::move(required)), m_required(m_names.size())
{
    m_names += optional;
}

qsizetype ProcedureParameters::indexOf(const QString &name) const
{
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void ProcedureParameters::checkCount(const QString &procedure, qsizetype count) const
{
    if (count >= m_required && count <= m_names.size())
        return;
    // Two required and one optional read "2 to 3"; two required alone read "2".
    const QString expected = m_required == m_names.size()
                                 ? QString::number(m_required)
                                 : QStringLiteral("%1 to %2").arg(m_required).arg(m_names.size());
    throw base::Error(base::Error::BadArgument,
                      QStringLiteral("%1 takes %2 arguments, not %3.").arg(procedure, expected).arg(count));
}

} // namespace ado
