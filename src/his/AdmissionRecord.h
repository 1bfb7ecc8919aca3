#pragma once

// One admission as the patient search component holds it; empty before any load.

#include "his/AdmissionHistory.h"
#include "his/PatientMasterRecord.h"
#include "his/StayDoctor.h"

#include <QString>

namespace ado {
class Recordset;
}

namespace his {

class AdmissionRecord
{
public:
    AdmissionRecord() = default;
    // The current row of PATIENT_DATA..sp_GetAdmissionRecord.
    explicit AdmissionRecord(const ado::Recordset &row);

    const PatientMasterRecord &Patient() const { return m_patient; }
    const QString &Age() const { return m_patient.Age(); }
    const QString &IDNumber() const { return m_idNumber; }
    const QString &HospitalNumber() const { return m_hospitalNumber; }
    const QString &Room() const { return m_room; }
    const StayDoctor &AttendingDoctor1() const { return m_attendingDoctor; }
    const StayDoctor &AdmittingDoctor() const { return m_admittingDoctor; }
    const AdmissionHistory &history() const { return m_history; }
    // "MM/dd/yyyy hh:mm"; empty before any load.
    const QString &AdmissionDate() const { return m_admissionDate; }

private:
    PatientMasterRecord m_patient;
    QString m_idNumber;
    QString m_hospitalNumber;
    QString m_room;
    StayDoctor m_attendingDoctor;
    StayDoctor m_admittingDoctor;
    AdmissionHistory m_history;
    QString m_admissionDate;
};

} // namespace his
