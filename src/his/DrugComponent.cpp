#include "his/DrugComponent.h"

#include "his/ItemMaster.h"
#include "his/StockCard.h"

namespace his {

bool DrugComponent::InitConnect(std::shared_ptr<ado::Connection> connection)
{
    // The item master is read and the stock card written: both must be there.
    if (!ItemMaster::isReadable(connection) || !StockCard::isReachable(*connection)) {
        m_drug.setConnection(nullptr);
        return false;
    }
    m_drug.setConnection(std::move(connection));
    return true;
}

} // namespace his
