#pragma once

#include "platform/ado/Recordset.h"
#include "platform/ado/Variant.h"

#include <QList>

namespace ado {
class Catalogue;
class Connection;
} // namespace ado

namespace hospitaldb {

// A patient's stays (confinements) and what the nurse station recorded for one: medications and
// X-ray, ultrasound and CT examinations.
class ConfinementProcedures
{
public:
    static void registerIn(ado::Catalogue &catalogue);

    // (hospital number, admission date): the stays admitted up to that date, newest first;
    // every stay when the date is empty.
    static ado::Recordset confinementPeriod(ado::Connection &connection,
                                            const QList<ado::Variant> &arguments);
    // (admission number, result type "1" medications, "2" X-ray, "3" ultrasound, "4" CT scan).
    static ado::Recordset confinementResults(ado::Connection &connection,
                                             const QList<ado::Variant> &arguments);
    // (admission number): the stay's posted medications.
    static ado::Recordset postedMedicines(ado::Connection &connection, const QList<ado::Variant> &arguments);
};

} // namespace hospitaldb
