#include "his/PatientSearchComponent.h"

namespace his {

ado::Variant PatientSearchComponent::InitConnection(const QString &connectionString, QString &serverName)
{
    Q_UNUSED(serverName)
    return m_own.open(connectionString, QStringLiteral("PATIENT_DATA..tbMaster"));
}

} // namespace his
