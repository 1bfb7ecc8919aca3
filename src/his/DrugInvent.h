#pragma once

// The inventory side of the drug component's item record: the item's two unit selling prices.

#include "platform/ado/Variant.h"

namespace his {

class DrugInvent
{
public:
    DrugInvent() = default;
    DrugInvent(ado::Variant sellingPriceIn, ado::Variant sellingPriceOut)
        : m_sellingPriceIn(std::move(sellingPriceIn)), m_sellingPriceOut(std::move(sellingPriceOut))
    {
    }

    const ado::Variant &SellingPriceIn() const { return m_sellingPriceIn; }
    const ado::Variant &SellingPriceOut() const { return m_sellingPriceOut; }

private:
    ado::Variant m_sellingPriceIn;
    ado::Variant m_sellingPriceOut;
};

} // namespace his
