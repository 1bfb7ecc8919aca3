#pragma once

#include "his/AdmissionRecord.h"
#include "his/OwnConnection.h"
#include "his/PatientClasses.h"

#include <QString>

namespace his {

// Admission and out-patient records of the hospital system, on a connection of its own. Each
// record is empty until one is loaded.
class PatientSearchComponent
{
public:
    // Opens the component's connection; the server name may be rewritten by the component.
    // True when ready; false or Null when not.
    ado::Variant InitConnection(const QString &connectionString, QString &serverName);

    // True when the admission of that number is now held in Admission(); false, holding
    // nothing, when there is none. Throws when the component has no connection.
    bool ValidateAdmission(const QString &idNum);
    const AdmissionRecord &Admission() const { return m_admission; }

    PatientClasses &PatientClass() { return m_classes; }
    const PatientClasses &PatientClass() const { return m_classes; }

private:
    OwnConnection m_own;
    AdmissionRecord m_admission;
    PatientClasses m_classes;
};

} // namespace his
