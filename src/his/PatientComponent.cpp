/*
 * Opens the component's connection, checked against the patient master table, and builds the
 * admission and patient master objects on it.
 */
#include "his/PatientComponent.h"

#include "platform/base/Error.h"

namespace his {

void PatientComponent::OpenConnection(const QString &connectionString)
{
    if (!m_own.open(connectionString, QStringLiteral("PATIENT_DATA..tbMaster")).toBool())
        throw base::Error(base::Error::ConnectionFailure,
                          QStringLiteral("The patient component cannot connect to the hospital database."));
    // Both objects share the one connection and are made anew on each successful call; pointers
    // handed out earlier keep the former objects.
    m_admission = std::make_shared<his::clsAdmission>(m_own.connection());
    m_patientMaster = std::make_shared<his::clsPatientMaster>(m_own.connection());
}

} // namespace his
