#pragma once

#include "ProcedureParameters.h"
#include "Recordset.h"
#include "Variant.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace ado {

class Connection;

// The stored procedures and functions of the hospital's databases, registered as C++
// functions under (database, name), case-blind, each procedure with its ordered parameter
// names. The program calls them by name on the connection exactly as it would on the
// hospital's server; a procedure receives its values in its parameters' order.
class Catalogue
{
public:
    using Procedure = std::function<Recordset(Connection &, const QList<Variant> &)>;
    using Function = std::function<Variant(Connection &, const QList<Variant> &)>;

    enum class Writes { No, Yes };

    static Catalogue &instance();

    void addProcedure(const QString &database, const QString &name, Writes writes,
                      ProcedureParameters parameters, Procedure procedure);
    void addFunction(const QString &database, const QString &name, Function function);

    struct ProcedureEntry
    {
        Writes writes = Writes::No;
        ProcedureParameters parameters;
        Procedure call;
    };
    // Null when there is no such procedure. An entry stays at its address for good (adding a
    // name again replaces what is there), so callers may keep the pointer.
    const ProcedureEntry *procedure(const QString &database, const QString &name) const;
    const Function *function(const QString &database, const QString &name) const;

private:
    static QString key(const QString &database, const QString &name);

    QHash<QString, std::shared_ptr<ProcedureEntry>> m_procedures;
    QHash<QString, std::shared_ptr<Function>> m_functions;
};

} // namespace ado
