#pragma once

#include "platform/ado/Recordset.h"
#include "platform/ado/Variant.h"

#include <QList>

namespace ado {
class Catalogue;
class Connection;
} // namespace ado

namespace hospitaldb {

// The unit's registrations and visits: register or update a patient with the unit, log a
// visit, list a patient's visits, and the server's clock for the one-visit-a-day check.
class RegistrationProcedures
{
public:
    static void registerIn(ado::Catalogue &catalogue);

    // 29 values from the registration window, 27 from the visit window.
    static ado::Recordset registerPatient(ado::Connection &connection, const QList<ado::Variant> &arguments);
    // (hospital number).
    static ado::Recordset getVisits(ado::Connection &connection, const QList<ado::Variant> &arguments);
};

} // namespace hospitaldb
