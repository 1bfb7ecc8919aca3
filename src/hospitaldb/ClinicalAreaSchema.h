#pragma once

#include "SchemaModule.h"

namespace hospitaldb {

// CLINICAL_AREA: the VEKU unit's own tables: its registrations, the visit log book, its posted
// charges and its number counters.
class ClinicalAreaSchema
{
public:
    static SchemaModule module();
};

} // namespace hospitaldb
