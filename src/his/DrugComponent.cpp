#include "his/DrugComponent.h"

#include "his/ItemMaster.h"

namespace his {

bool DrugComponent::InitConnect(std::shared_ptr<ado::Connection> connection)
{
    if (!ItemMaster::isReadable(connection)) {
        m_drug.setConnection(nullptr);
        return false;
    }
    m_drug.setConnection(std::move(connection));
    return true;
}

} // namespace his
