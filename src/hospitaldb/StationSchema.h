#pragma once

#include "SchemaModule.h"

namespace hospitaldb {

// STATION: the nursing station's tables; none are needed by the unit yet.
class StationSchema
{
public:
    static SchemaModule module();
};

} // namespace hospitaldb
