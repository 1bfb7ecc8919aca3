/*
 * Builds an admission from the current row of a recordset, looking fields up by column name. The
 * patient part reads the same row, and the three diagnosis and complaint texts go into one
 * AdmissionHistory.
 */
#include "his/AdmissionRecord.h"

#include "his/StayRecordField.h"

namespace his {

AdmissionRecord::AdmissionRecord(const ado::Recordset &row)
    : m_patient(row), m_idNumber(stayRecordField(row, "IdNum")),
      m_hospitalNumber(stayRecordField(row, "HospNum")), m_room(stayRecordField(row, "Room")),
      m_attendingDoctor(stayRecordField(row, "Doctor1")),
      m_admittingDoctor(stayRecordField(row, "AdmittingDoctor")),
      m_history(stayRecordField(row, "AdmittingDiagnosis"), stayRecordField(row, "ChiefComplaint"),
                stayRecordField(row, "FinalDiagnosis")),
      m_admissionDate(stayRecordField(row, "AdmDate"))
{
}

} // namespace his
