#pragma once

#include "platform/ado/Recordset.h"
#include "platform/ado/Variant.h"

#include <QList>

namespace ado {
class Catalogue;
class Connection;
} // namespace ado

namespace hospitaldb {

// What the code search component's pickers read: doctors, the exams (other revenue) of a
// department with their rates, and dosages. Mode "1" finds the one row whose code is the text;
// mode "0" lists the rows whose code or name starts with it, by name, at most MaxRows when
// given.
class CodeSearchProcedures
{
public:
    static void registerIn(ado::Catalogue &catalogue);

    // (mode, text[, max rows]) -> DoctorID, LastName, FirstName, MiddleName.
    static ado::Recordset searchDoctor(ado::Connection &connection, const QList<ado::Variant> &arguments);
    // (department, mode, text[, max rows]) -> ItemCode, OtherRevenue, RateA (an exact amount as
    // text with two decimals).
    static ado::Recordset searchOtherRevenue(ado::Connection &connection,
                                             const QList<ado::Variant> &arguments);
    // (mode, text[, max rows]) -> DosageID, Dosage, Frequency.
    static ado::Recordset searchDosage(ado::Connection &connection, const QList<ado::Variant> &arguments);
};

} // namespace hospitaldb
