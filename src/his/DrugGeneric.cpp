/*
 * Finds one item by the start of its generic name and keeps that item's generic and classification
 * names.
 */
#include "his/DrugGeneric.h"

#include "his/ItemMaster.h"
#include "platform/base/Error.h"

namespace his {

bool DrugGeneric::Search(const QString &text)
{
    if (!m_connection)
        throw base::Error(base::Error::ConnectionFailure,
                          QStringLiteral("The drug component is not connected."));
    // Cleared before the look-up, so blank text or a miss leaves no names of an earlier item
    // behind.
    m_genericName.clear();
    m_classificationName.clear();
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        return false;
    const std::optional<ItemMaster::Item> item = ItemMaster(*m_connection).findGeneric(wanted);
    if (!item)
        return false;
    m_genericName = item->genericName;
    m_classificationName = item->classificationName;
    return true;
}

} // namespace his
