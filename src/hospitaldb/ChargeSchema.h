#pragma once

// The tables a charge save writes: the slip counter, the unit's and the doctors' fees, the
// request rows, the posted lines' locations; and the patient class of an admission.
namespace ado {
class Connection;
}

namespace hospitaldb {

class Ddl;

class ChargeSchema
{
public:
    static void createClinicalAreaTables(ado::Connection &c, const Ddl &ddl);
    static void createPatientClass(ado::Connection &c, const Ddl &ddl);
};

} // namespace hospitaldb
