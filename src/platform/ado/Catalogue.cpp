/*
 * Keeps procedures and functions in two hash tables of the process's single catalogue.
 * Registration and lookup build their key the same way, so a name is found whatever its letter
 * case, and a lookup that finds nothing gives null.
 */
#include "Catalogue.h"

namespace ado {

namespace {

template <typename T> void put(QHash<QString, std::shared_ptr<T>> &entries, const QString &key, T entry)
{
    // Operator [] makes an empty slot for a new key. An existing object is assigned into, not
    // exchanged, so the pointers that Connection caches stay valid and see the new entry.
    std::shared_ptr<T> &slot = entries[key];
    if (slot)
        *slot = std::move(entry);
    else
        slot = std::make_shared<T>(std::move(entry));
}

template <typename T> const T *find(const QHash<QString, std::shared_ptr<T>> &entries, const QString &key)
{
    const auto found = entries.constFind(key);
    return found == entries.cend() ? nullptr : found.value().get();
}

} // namespace

Catalogue &Catalogue::instance()
{
    static Catalogue catalogue;
    return catalogue;
}

void Catalogue::addProcedure(const QString &database, const QString &name, Writes writes,
                             ProcedureParameters parameters, Procedure procedure)
{
    put(m_procedures, key(database, name),
        ProcedureEntry{writes, std::move(parameters), std::move(procedure)});
}

void Catalogue::addFunction(const QString &database, const QString &name, Function function)
{
    put(m_functions, key(database, name), std::move(function));
}

const Catalogue::ProcedureEntry *Catalogue::procedure(const QString &database, const QString &name) const
{
    return find(m_procedures, key(database, name));
}

const Catalogue::Function *Catalogue::function(const QString &database, const QString &name) const
{
    return find(m_functions, key(database, name));
}

// "BILLING" with "sp_X" gives "billing.sp_x".
QString Catalogue::key(const QString &database, const QString &name)
{
    return database.toCaseFolded() + u'.' + name.toCaseFolded();
}

} // namespace ado
