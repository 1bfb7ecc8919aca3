#pragma once

#include "platform/ado/Recordset.h"
#include "platform/ado/Variant.h"

#include <QList>

namespace ado {
class Catalogue;
class Connection;
} // namespace ado

namespace hospitaldb {

// The revenue (department) code look-up of the charge and assessment entry grids.
class RevenueProcedures
{
public:
    static void registerIn(ado::Catalogue &catalogue);

    // (mode, code). Mode "1": the department with exactly this code, else every department
    // whose code or name starts with it; "2": how many rows mode "1" gives (recCount);
    // "0": the picker's list (Description, Code) of the departments starting with the text.
    static ado::Recordset searchRevenue(ado::Connection &connection, const QList<ado::Variant> &arguments);
};

} // namespace hospitaldb
