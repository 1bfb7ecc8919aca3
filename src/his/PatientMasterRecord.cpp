/*
 * Builds the patient's personal data from the current row of a stay record, reading each column by
 * name through stayRecordField.
 */
#include "his/PatientMasterRecord.h"

#include "his/StayRecordField.h"

namespace his {

// The row is flat: address, spouse, father and mother are single text columns, wrapped here in
// their own types. Each initialiser reads only the row and no other member, so their order does
// not matter.
PatientMasterRecord::PatientMasterRecord(const ado::Recordset &row)
    : m_lastName(stayRecordField(row, "LastName")), m_firstName(stayRecordField(row, "FirstName")),
      m_middleName(stayRecordField(row, "MiddleName")), m_age(stayRecordField(row, "Age")),
      m_sex(stayRecordField(row, "Sex")), m_birthDate(stayRecordField(row, "BirthDate")),
      m_civilStatus(stayRecordField(row, "CivilStatus")), m_address(stayRecordField(row, "CompleteAddress")),
      m_birthPlace(stayRecordField(row, "BirthPlace")), m_nationality(stayRecordField(row, "Nationality")),
      m_religion(stayRecordField(row, "Religion")), m_spouse(stayRecordField(row, "SpouseName")),
      m_father(stayRecordField(row, "FatherName")), m_mother(stayRecordField(row, "MotherName"))
{
}

} // namespace his
