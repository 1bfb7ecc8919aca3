#pragma once

#include <QString>
#include <QStringList>

namespace ado {

// The ordered parameter names of one stored procedure. The leading ones must be given; the
// trailing optional ones may be left out (from the end), as a procedure's defaults would be.
class ProcedureParameters
{
public:
    ProcedureParameters() = default;
    explicit ProcedureParameters(QStringList required, const QStringList &optional = {});

    const QStringList &names() const { return m_names; }
    qsizetype requiredCount() const { return m_required; }
    // The place of a name (case-blind), -1 when the procedure has no such parameter.
    qsizetype indexOf(const QString &name) const;
    // Refuses (base::Error) a call of `procedure` with a number of values it cannot take.
    void checkCount(const QString &procedure, qsizetype count) const;

private:
    QStringList m_names;
    qsizetype m_required = 0;
};

} // namespace ado
