#pragma once

#include "SchemaModule.h"

namespace hospitaldb {

// RADIOLOGY: the radiology department's tables; none are needed by the unit yet.
class RadiologySchema
{
public:
    static SchemaModule module();
};

} // namespace hospitaldb
