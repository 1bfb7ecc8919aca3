#pragma once

// The patient search component's out-patient and emergency registrations: opens one and holds
// it; empty before any load.

#include "his/OutPatientHistory.h"
#include "his/PatientMasterRecord.h"
#include "his/StayDoctor.h"

#include <QString>

#include <memory>

namespace ado {
class Connection;
}

namespace his {

class OutPatientRegistration
{
public:
    void setConnection(std::shared_ptr<ado::Connection> connection) { m_connection = std::move(connection); }

    // True when the registration of that number belongs to that hospital number and is now
    // held; false (holding nothing) otherwise. Throws when the component has no connection.
    bool OpenOutPatient(const QString &idNum, const QString &hospNum);

    const PatientMasterRecord &Patient() const { return m_patient; }
    const QString &IDNumber() const { return m_idNumber; }
    const QString &HospitalNumber() const { return m_hospitalNumber; }
    const StayDoctor &Doctor1() const { return m_doctor1; }
    const OutPatientHistory &OPDHistory() const { return m_history; }

private:
    std::shared_ptr<ado::Connection> m_connection;
    PatientMasterRecord m_patient;
    QString m_idNumber;
    QString m_hospitalNumber;
    StayDoctor m_doctor1;
    OutPatientHistory m_history;
};

} // namespace his
