#pragma once

namespace ado {
class Catalogue;
} // namespace ado

namespace hospitaldb {

// The discounts of the RADIOLOGY database: a patient's discount type, and an item's price,
// discount and net amount by discount type, social-service classification and revenue code.
class DiscountProcedures
{
public:
    static void registerIn(ado::Catalogue &catalogue);
};

} // namespace hospitaldb
