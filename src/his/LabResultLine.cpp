/*
 * Reads the resulted exams of one request with a single parameterised query and copies each row
 * into a LabResultLine, so the caller holds plain text and no recordset.
 */
#include "his/LabResultLine.h"

#include "platform/ado/Connection.h"

namespace his {

QList<LabResultLine> LabResultLine::ofRequest(ado::Connection &connection, const QString &idNumber,
                                              const QString &requestNumber)
{
    // The left join keeps an exam that has no result rows, with the columns of r null, while the
    // ResultDate test drops exams not yet resulted.
    const ado::Recordset rs = connection.Execute(
        QStringLiteral(
            "SELECT e.LabExamID, e.LabExam, e.SectionName, e.ResultDate, r.TestName, r.ResultValue, "
            "r.Unit, r.ReferenceRange FROM PATIENT_DATA.tbLabExam e "
            "LEFT JOIN PATIENT_DATA.tbLabResult r ON r.IdNum = e.IdNum AND r.RequestNum = e.RequestNum "
            "AND r.LabExamID = e.LabExamID "
            "WHERE e.IdNum = ? AND e.RequestNum = ? AND e.ResultDate IS NOT NULL "
            "ORDER BY e.LabExamID, r.LineNo"),
        {idNumber, requestNumber});
    QList<LabResultLine> lines;
    // The struct is filled by position, so the selected columns must stay in the order of its
    // members.
    for (const QList<ado::Variant> &row : rs.rows())
        lines.append({row.at(0).toText(), row.at(1).toText(), row.at(2).toText(), row.at(3).toText(),
                      row.at(4).toText(), row.at(5).toText(), row.at(6).toText(), row.at(7).toText()});
    return lines;
}

} // namespace his
