#include "StationSchema.h"

using namespace Qt::StringLiterals;

namespace hospitaldb {

SchemaModule StationSchema::module()
{
    // Step 1 only marks the database as created.
    return {u"STATION"_s, {{1, [](ado::Connection &, const Ddl &) {}}}};
}

} // namespace hospitaldb
