/*
 * Asks the database for a patient's stays through one stored procedure and returns its recordset
 * untouched.
 */
#include "his/ConfinementComponent.h"

#include "platform/ado/Connection.h"
#include "platform/ado/ProcedureCall.h"

using namespace Qt::StringLiterals;

namespace his {

ado::Recordset ConfinementComponent::GetConfinementPeriod(const QString &connectionString,
                                                          const QString &hospNum,
                                                          const QString &admissionDate)
{
    // Both values travel as text under their parameter names; the date is not parsed or checked
    // here.
    return m_connection.forString(connectionString)
        .ExecuteProcedure(ado::ProcedureCall(u"PATIENT_DATA..sp_GetConfinementPeriod"_s)
                              .set(u"HospNum"_s, hospNum)
                              .set(u"AdmissionDate"_s, admissionDate));
}

} // namespace his
