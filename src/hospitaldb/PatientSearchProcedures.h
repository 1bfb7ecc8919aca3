#pragma once

#include "platform/ado/Recordset.h"
#include "platform/ado/Variant.h"

#include <QList>

namespace ado {
class Catalogue;
class Connection;
} // namespace ado

namespace hospitaldb {

// The unit's patient look-ups: the patient list's search over the registrations of each kind,
// and one patient's master and VEKU record for the registration window.
class PatientSearchProcedures
{
public:
    static void registerIn(ado::Catalogue &catalogue);

    // (patient-type code, hospital number, admission number, last name).
    static ado::Recordset patientSearch(ado::Connection &connection, const QList<ado::Variant> &arguments);
    // (hospital number).
    static ado::Recordset searchPatientData(ado::Connection &connection,
                                            const QList<ado::Variant> &arguments);
};

} // namespace hospitaldb
