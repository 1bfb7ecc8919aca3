/*
 * Opens the component's own connection, shares it with the out-patient class and loads one
 * admission at a time through a stored procedure, so InitConnection has to come before
 * ValidateAdmission.
 */
#include "his/PatientSearchComponent.h"

#include "platform/ado/Connection.h"
#include "platform/ado/ProcedureCall.h"
#include "platform/base/Error.h"

using namespace Qt::StringLiterals;

namespace his {

ado::Variant PatientSearchComponent::InitConnection(const QString &connectionString, QString &serverName)
{
    Q_UNUSED(serverName)
    ado::Variant ready = m_own.open(connectionString, u"PATIENT_DATA..tbMaster"_s);
    m_classes.clsOutPatient().setConnection(m_own.connection());
    return ready;
}

bool PatientSearchComponent::ValidateAdmission(const QString &idNum)
{
    const std::shared_ptr<ado::Connection> connection = m_own.connection();
    if (!connection)
        throw base::Error(base::Error::ConnectionFailure,
                          u"The patient search component has no connection."_s);
    // Emptied before the call, so that neither an unknown number nor a failing procedure leaves
    // the previous patient's admission to be read as this one's.
    m_admission = {};
    const ado::Recordset row = connection->ExecuteProcedure(
        ado::ProcedureCall(u"PATIENT_DATA..sp_GetAdmissionRecord"_s).set(u"IdNum"_s, idNum));
    if (row.Eof())
        return false;
    m_admission = AdmissionRecord(row);
    return true;
}

} // namespace his
