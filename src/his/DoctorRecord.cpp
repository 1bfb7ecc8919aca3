/*
 * Copies the current row of a doctor search into a record by column name; the recordset must stand
 * on a row, and the complete name stays empty.
 */
#include "his/DoctorRecord.h"

#include "platform/ado/Recordset.h"

using namespace Qt::StringLiterals;

namespace his {

DoctorRecord DoctorRecord::fromRow(const ado::Recordset &rs)
{
    DoctorRecord doctor;
    doctor.m_resultCode = rs.Fields(u"DoctorID"_s).Value().toText();
    doctor.m_lastName = rs.Fields(u"LastName"_s).Value().toText();
    doctor.m_firstName = rs.Fields(u"FirstName"_s).Value().toText();
    doctor.m_middleName = rs.Fields(u"MiddleName"_s).Value().toText();
    return doctor;
}

} // namespace his
