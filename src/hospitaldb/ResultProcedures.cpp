#include "ResultProcedures.h"

#include "platform/ado/Catalogue.h"
#include "platform/ado/Connection.h"
#include "platform/ado/ProcedureArguments.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace hospitaldb {

namespace {

const QString xrayName = u"Nurse_GetXray"_s;
const QString ultrasoundName = u"Nurse_GetUltra"_s;
const QString ctName = u"Nurse_GetCT"_s;
const QString heartName = u"Nurse_GetHrt"_s;
const QString rehabilitationName = u"Nurse_GetPT"_s;
const QString labExamsName = u"sp_AOPD_ViewLabExams"_s;

const ado::ProcedureParameters idNumParameters({u"IdNum"_s});
const ado::ProcedureParameters labExamsParameters({u"HospNum"_s, u"IdNum"_s});

ado::Recordset radiology(ado::Connection &connection, const QString &procedure, const QString &modality,
                         const QList<ado::Variant> &arguments)
{
    const ado::ProcedureArguments a(procedure, idNumParameters, arguments);
    const ado::Recordset rs = connection.Execute(
        u"SELECT TransNo, ExamName, TransDate, ResultDate, DoctorLastName, DoctorFirstName, "
        u"DoctorMiddleName, Interpretation FROM STATION.tbRadiologyResult "
        u"WHERE IdNum = ? AND Modality = ? ORDER BY TransDate DESC, TransNo DESC"_s,
        {a.value(u"IdNum"_s), modality});
    return ado::Recordset({u"TRANS. NO"_s, u"EXAM. NAME"_s, u"TRANS. DATE"_s, u"RESULT DATE"_s,
                           u"DR. LASTNAME"_s, u"DR. FIRSTNAME"_s, u"DR. MIDDLENAME"_s, u"Interpretation"_s},
                          rs.rows());
}

} // namespace

void ResultProcedures::registerIn(ado::Catalogue &catalogue)
{
    const auto no = ado::Catalogue::Writes::No;
    catalogue.addProcedure(u"STATION"_s, xrayName, no, idNumParameters, xray);
    catalogue.addProcedure(u"STATION"_s, ultrasoundName, no, idNumParameters, ultrasound);
    catalogue.addProcedure(u"STATION"_s, ctName, no, idNumParameters, ct);
    catalogue.addProcedure(u"CLINICAL_AREA"_s, heartName, no, idNumParameters, heart);
    catalogue.addProcedure(u"CLINICAL_AREA"_s, rehabilitationName, no, idNumParameters, rehabilitation);
    catalogue.addProcedure(u"PATIENT_DATA"_s, labExamsName, no, labExamsParameters, labExams);
}

ado::Recordset ResultProcedures::xray(ado::Connection &connection, const QList<ado::Variant> &arguments)
{
    return radiology(connection, xrayName, u"X"_s, arguments);
}

ado::Recordset ResultProcedures::ultrasound(ado::Connection &connection, const QList<ado::Variant> &arguments)
{
    return radiology(connection, ultrasoundName, u"U"_s, arguments);
}

ado::Recordset ResultProcedures::ct(ado::Connection &connection, const QList<ado::Variant> &arguments)
{
    return radiology(connection, ctName, u"C"_s, arguments);
}

ado::Recordset ResultProcedures::heart(ado::Connection &connection, const QList<ado::Variant> &arguments)
{
    const ado::ProcedureArguments a(heartName, idNumParameters, arguments);
    const ado::Recordset rs = connection.Execute(
        u"SELECT RequestNo, ExamName, TransDate, ResultDate, Form, AttendingDoctor, Cardiologist "
        u"FROM CLINICAL_AREA.tbHeartResult WHERE IdNum = ? ORDER BY TransDate DESC, RequestNo DESC"_s,
        {a.value(u"IdNum"_s)});
    return ado::Recordset({u"REQUEST NO."_s, u"EXAMINATION NAME"_s, u"TRANS. DATE"_s, u"RESULT DATE"_s,
                           u"Form"_s, u"ATTN. DOCTOR"_s, u"CARDIOLOGIST"_s},
                          rs.rows());
}

ado::Recordset ResultProcedures::rehabilitation(ado::Connection &connection,
                                                const QList<ado::Variant> &arguments)
{
    const ado::ProcedureArguments a(rehabilitationName, idNumParameters, arguments);
    const ado::Recordset rs = connection.Execute(
        u"SELECT RefNo, RequestNo, ExamName, ResultDate, Result, Code FROM CLINICAL_AREA.tbRehabResult "
        u"WHERE IdNum = ? ORDER BY ResultDate DESC, RefNo DESC"_s,
        {a.value(u"IdNum"_s)});
    return ado::Recordset(
        {u"REF. NO"_s, u"REQ. NO"_s, u"EXAM. NAME"_s, u"RESULT DATE"_s, u"result"_s, u"Code"_s}, rs.rows());
}

ado::Recordset ResultProcedures::labExams(ado::Connection &connection, const QList<ado::Variant> &arguments)
{
    const ado::ProcedureArguments a(labExamsName, labExamsParameters, arguments);
    const ado::Recordset rs = connection.Execute(
        u"SELECT IdNum, RequestNum, ResultDate, LabExamID, LabExam, SectionName, RefNum "
        u"FROM PATIENT_DATA.tbLabExam WHERE HospNum = ? AND IdNum = ? AND ResultDate IS NOT NULL "
        u"ORDER BY ResultDate DESC, RequestNum DESC, LabExamID"_s,
        {a.value(u"HospNum"_s), a.value(u"IdNum"_s)});
    return ado::Recordset({u"ID Number"_s, u"RequestNum"_s, u"Resultdate"_s, u"LabExamID"_s, u"LabExam"_s,
                           u"SectionName"_s, u"RefNum"_s},
                          rs.rows());
}

} // namespace hospitaldb
