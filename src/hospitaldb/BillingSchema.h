#pragma once

#include "SchemaModule.h"

namespace hospitaldb {

// BILLING: the drug and supply master with prices, the stock locations and the stock card.
class BillingSchema
{
public:
    static SchemaModule module();
};

} // namespace hospitaldb
