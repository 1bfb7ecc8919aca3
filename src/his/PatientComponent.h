#pragma once

#include "his/clsAdmission.h"
#include "his/clsPatientMaster.h"
#include "his/OwnConnection.h"

#include <QString>

#include <memory>

namespace his {

// The hospital system's patient component: admissions and the patient master.
class PatientComponent
{
public:
    // Opens the component's own connection; throws base::Error when it cannot.
    void OpenConnection(const QString &connectionString);

    std::shared_ptr<his::clsAdmission> clsAdmission() const { return m_admission; }
    std::shared_ptr<his::clsPatientMaster> clsPatientMaster() const { return m_patientMaster; }

private:
    OwnConnection m_own;
    std::shared_ptr<his::clsAdmission> m_admission;
    std::shared_ptr<his::clsPatientMaster> m_patientMaster;
};

} // namespace his
