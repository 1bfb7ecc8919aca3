#include "RadiologySchema.h"

using namespace Qt::StringLiterals;

namespace hospitaldb {

SchemaModule RadiologySchema::module()
{
    // Step 1 only marks the database as created.
    return {u"RADIOLOGY"_s, {{1, [](ado::Connection &, const Ddl &) {}}}};
}

} // namespace hospitaldb
