/*
 * Supplies the default reader, which runs the statement through execute before handing out any
 * row.
 */
#include "EngineSession.h"

#include "FetchedRowReader.h"

namespace ado {

std::unique_ptr<RowReader> EngineSession::openReader(const QString &sql, const QList<Variant> &parameters)
{
    return std::make_unique<FetchedRowReader>(execute(sql, parameters));
}

} // namespace ado
