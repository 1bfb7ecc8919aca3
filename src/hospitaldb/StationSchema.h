#pragma once

#include "SchemaModule.h"

namespace hospitaldb {

// STATION: the nursing station: its log book of requests, vital signs and radiology results.
class StationSchema
{
public:
    static SchemaModule module();
};

} // namespace hospitaldb
