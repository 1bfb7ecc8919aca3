#pragma once

#include "platform/ado/Recordset.h"
#include "platform/ado/Variant.h"

#include <QList>

namespace ado {
class Catalogue;
class Connection;
} // namespace ado

namespace hospitaldb {

// One stay's record for the patient search component: an admission, or an out-patient or
// emergency registration, with the patient's personal data, doctors and history.
class PatientRecordProcedures
{
public:
    static void registerIn(ado::Catalogue &catalogue);

    // (admission number): at most one row.
    static ado::Recordset admissionRecord(ado::Connection &connection, const QList<ado::Variant> &arguments);
    // (registration number, hospital number): at most one row.
    static ado::Recordset outPatientRecord(ado::Connection &connection, const QList<ado::Variant> &arguments);
};

} // namespace hospitaldb
