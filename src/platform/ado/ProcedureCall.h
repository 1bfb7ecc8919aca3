#pragma once

#include "Variant.h"

#include <QList>
#include <QString>

#include <utility>

namespace ado {

class ProcedureParameters;

// One call of a stored procedure with its values given by parameter name. The connection puts
// them in the procedure's order; a name the procedure lacks, one given twice, or a required
// one left out is refused with an error naming it.
class ProcedureCall
{
public:
    explicit ProcedureCall(QString procedure) : m_procedure(std::move(procedure)) {}

    ProcedureCall &set(const QString &parameter, const Variant &value);

    // "CLINICAL_AREA..sp_X", or a bare name in the connection's default database.
    const QString &procedure() const { return m_procedure; }
    // The values in the order of `parameters`, up to the last one given; optional ones left
    // out before it are Null.
    QList<Variant> orderedBy(const ProcedureParameters &parameters) const;

private:
    QString m_procedure;
    QList<std::pair<QString, Variant>> m_values;
};

} // namespace ado
