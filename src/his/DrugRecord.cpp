/*
 * Looks items up by code, holds the last one found and passes stock-card movements on, all over
 * one shared connection. Until setConnection has supplied it, a search or a posting throws.
 * Postings do not depend on the item held.
 */
#include "his/DrugRecord.h"

#include "his/ItemMaster.h"
#include "his/StockCard.h"
#include "platform/base/Error.h"

namespace his {

void DrugRecord::setConnection(std::shared_ptr<ado::Connection> connection)
{
    // Copied here first, as the move below empties the parameter.
    m_generic.setConnection(connection);
    m_connection = std::move(connection);
}

ado::Connection &DrugRecord::connection() const
{
    if (!m_connection)
        throw base::Error(base::Error::ConnectionFailure,
                          QStringLiteral("The drug component is not connected."));
    return *m_connection;
}

bool DrugRecord::SearchDrug(const QString &code, const QString &location)
{
    // Taken before the fields are cleared, so an unconnected call throws with the previous item
    // still in place.
    ado::Connection &c = connection();
    m_code.clear();
    m_name.clear();
    m_inactive = false;
    m_invent = {};
    const QString wanted = code.trimmed();
    if (wanted.isEmpty())
        return false;
    const std::optional<ItemMaster::Item> item = ItemMaster(c).find(wanted, location.trimmed());
    if (!item)
        return false;
    m_code = item->code;
    m_name = item->name;
    m_inactive = item->inactive;
    m_invent = DrugInvent(item->sellingPriceIn, item->sellingPriceOut);
    return true;
}

void DrugRecord::AppendStockCard(const StockCardArgs &args)
{
    StockCard(connection()).append(args);
}

void DrugRecord::AppendStockCards(const QList<StockCardArgs> &movements)
{
    StockCard(connection()).append(movements);
}

} // namespace his
