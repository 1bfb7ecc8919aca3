/*
 * Loads one registration by admission and hospital number and spreads its row over the record
 * objects held here. Each call first empties the object, so what it holds comes from the latest
 * look-up alone. References taken earlier from the accessors therefore show the new content after
 * a call.
 */
#include "his/OutPatientRegistration.h"

#include "his/StayRecordField.h"
#include "platform/ado/Connection.h"
#include "platform/ado/ProcedureCall.h"
#include "platform/base/Error.h"

using namespace Qt::StringLiterals;

namespace his {

bool OutPatientRegistration::OpenOutPatient(const QString &idNum, const QString &hospNum)
{
    if (!m_connection)
        throw base::Error(base::Error::ConnectionFailure,
                          u"The patient search component has no connection."_s);
    // The reset below clears the connection with everything else, so it is kept aside and put
    // back; without this the next line to use it would dereference null.
    const std::shared_ptr<ado::Connection> connection = m_connection;
    *this = {};
    m_connection = connection;
    const ado::Recordset row =
        m_connection->ExecuteProcedure(ado::ProcedureCall(u"PATIENT_DATA..sp_GetOutPatientRecord"_s)
                                           .set(u"IdNum"_s, idNum)
                                           .set(u"HospNum"_s, hospNum));
    // The object was emptied before the query, so returning here leaves nothing of the previously
    // opened patient.
    if (row.Eof())
        return false;
    m_patient = PatientMasterRecord(row);
    m_idNumber = stayRecordField(row, "IdNum");
    m_hospitalNumber = stayRecordField(row, "HospNum");
    m_doctor1 = StayDoctor(stayRecordField(row, "Doctor1"));
    m_history =
        OutPatientHistory(stayRecordField(row, "ChiefComplaint"), stayRecordField(row, "FinalDiagnosis"));
    return true;
}

} // namespace his
