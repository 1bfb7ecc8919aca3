#pragma once

// The hospital system's item master component: drugs and supplies, their prices and stock
// cards, on the program's connection.

#include "his/DrugRecord.h"

#include <memory>

namespace ado {
class Connection;
}

namespace his {

class DrugComponent
{
public:
    // True when the item master can be read through the connection; the component then works
    // on it. False (and not connected) otherwise.
    bool InitConnect(std::shared_ptr<ado::Connection> connection);

    // The item record, as the last SearchDrug left it.
    DrugRecord &Drug() { return m_drug; }

private:
    DrugRecord m_drug;
};

} // namespace his
