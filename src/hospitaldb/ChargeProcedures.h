#pragma once

// The charge save's procedures: the slip counter, the unit's and the doctors' fees, the request
// rows, the posted lines the income report reads, the posted list and the patient class.
namespace ado {
class Catalogue;
}

namespace hospitaldb {

class ChargeProcedures
{
public:
    static void registerIn(ado::Catalogue &catalogue);
};

} // namespace hospitaldb
