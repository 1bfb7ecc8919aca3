#pragma once

#include "platform/ado/Recordset.h"
#include "platform/ado/Variant.h"

#include <QList>

namespace ado {
class Catalogue;
class Connection;
} // namespace ado

namespace hospitaldb {

// The writes of the nursing log book: one requested item per row, pending until the nursing
// station processes it.
class NurseLogBookProcedures
{
public:
    static void registerIn(ado::Catalogue &catalogue);

    // STATION..Nurse_AppendNurseLogBook, 22 values: HospNum, IdNum, PatientType, ItemCode,
    // Amount, Quantity, DosageCode, RoomID, RequestDate ("MM/dd/yyyy hh:mm:ss AM"), DeptCode,
    // RequestNum, Frequency, RequestedBy, Remarks, Description, RequestingUnit, Flag, UnitPrice,
    // Reserved1, Reserved2, Reserved3, Revision. Amounts are decimal texts stored as whole cents.
    // Refuses an item still pending for the admission in the department, holding the
    // admission's requests until the caller's transaction ends, so two workstations cannot
    // both request it.
    static ado::Recordset append(ado::Connection &connection, const QList<ado::Variant> &arguments);
};

} // namespace hospitaldb
