// The services window's result lists and the detail view of its radiology lists.
#include "workspace/frmFinal.h"

#include "his/CurrentUserComponent.h"
#include "his/NursingResultsComponent.h"
#include "platform/ado/Connection.h"
#include "platform/ado/ProcedureCall.h"
#include "program/modGlobals.h"

using namespace Qt::StringLiterals;
using namespace modGlobals;

// The value labels of one radiology pane, by what they show.
struct frmFinal::RadiologyPane
{
    // The five numbers index lblXrayInfo, the one label array that the three radiology panes
    // share. The click handlers fill this struct by position, so changing the order of the fields
    // would put values under the wrong labels without a compile error.
    int transNo;
    int transDate;
    int resultDate;
    int examName;
    int doctor;
    QPlainTextEdit *interpretation;
};

namespace {

// One entry for each of columns 1 to 8; column 0 is left out because layOutResultList sets it
// itself.
const QList<int> radiologyWidths{1000, 3000, 2000, 2000, 1500, 1500, 1500, 1500};

// Empties the list to its title row and one empty row, lays it out by the format string (or
// nine columns without one) and gives column i the width of column 0 plus widths[i - 1].
void layOutResultList(controls::FlexGrid &list, const QString &format, const QList<int> &widths)
{
    list.Clear();
    list.setRows(2);
    if (format.isEmpty())
        list.setCols(9);
    else
        list.setFormatString(format);
    // Column 0 must get its width before the loop, which reads it back as the base of the others:
    // with 1 here, an entry of 1000 gives a column of 1001.
    list.setColWidth(0, 1);
    for (int col = 1; col <= widths.size(); ++col)
        list.setColWidth(col, list.ColWidth(0) + widths.at(col - 1));
}

} // namespace

// Loads result type 1. The fields are named one by one and written from row 1 on, so the columns
// stay in the order that showRadiologyRow reads them whatever order the query returns.
void frmFinal::Get_XrayResults()
{
    layOutResultList(*mshflexXray,
                     u" |<Trans. No |<Exam. Name               |<Trans. Date        |<Result Date       "
                     u"|<DR. Lastname |<DR. Firstname |<DR. Middlename |<Interpretation"_s,
                     radiologyWidths);
    // These numbers cover the labels of the ultrasound and CT panes as well, so loading the X-ray
    // list blanks those details too. Labels 18 to 23 belong to none of the three panes and are
    // left out.
    for (const int label : {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 24, 25, 26, 27, 28, 29})
        lblXrayInfo->Item(label)->clear();
    txtXrayInterp->clear();
    rsResults = gNursingResults->GetResults(gCurrentUser->SQLConnection()->ConnectionString(),
                                            txtIDNum->text(), u"1"_s);
    // The count is kept because the recordset is closed below, and an empty list still has its
    // blank row 1. The click handler uses the count to tell that row from a real result.
    m_xrayCount = rsResults.RecordCount();
    mshflexXray->AddRecords(rsResults,
                            {u"TRANS. NO"_s, u"EXAM. NAME"_s, u"TRANS. DATE"_s, u"RESULT DATE"_s,
                             u"DR. LASTNAME"_s, u"DR. FIRSTNAME"_s, u"DR. MIDDLENAME"_s, u"Interpretation"_s},
                            1);
    mshflexXray->setEnabled(m_xrayCount > 0);
    rsResults.Close();
}

// Result type 2; the count goes by reference into m_ultraCount, which mshflexUltra_Click checks
// before it reads a row.
void frmFinal::Get_UltraResults()
{
    bindImagingResults(*mshflexUltra, *txtUltraInterp, u"2"_s, m_ultraCount);
}

void frmFinal::Get_CTResults()
{
    bindImagingResults(*mshflexCT, *txtCTInterp, u"3"_s, m_ctCount);
}

// Binds the recordset to the list instead of copying named fields. The query's own column order
// therefore decides what showRadiologyRow finds in columns 1 to 8. The detail labels are not
// touched here, only the interpretation box.
void frmFinal::bindImagingResults(controls::FlexGrid &list, QPlainTextEdit &interpretation,
                                  const QString &type, int &resultCount)
{
    layOutResultList(list, QString(), radiologyWidths);
    interpretation.clear();
    rsResults = gNursingResults->GetResults(gCurrentUser->SQLConnection(), txtIDNum->text(), type);
    list.setDataSource(rsResults);
    // Must be read before Close, as the shared rsResults is reused by the other loaders.
    resultCount = rsResults.RecordCount();
    list.setEnabled(list.Rows() > 1);
    rsResults.Close();
}

void frmFinal::Get_HeartResults()
{
    // The format string ends with a separator, which makes an untitled column 8. The seven widths
    // cover columns 1 to 7 only.
    layOutResultList(*mshflexHeart,
                     u" |<Trans. No |<Exam. Name               |<Trans. Date        |<Result Date       "
                     u"|<FORM |<ATTN. DOCTOR             |<CARDIOLOGIST             |"_s,
                     {1000, 3000, 2000, 2000, 1000, 4000, 4000});
    for (int label = 6; label <= 11; ++label)
        lblHEart->Item(label)->clear();
    // Disabled before the query runs, and left so by this method even when records are found.
    cmdOption->Item(1)->setEnabled(false);
    ado::Recordset results;
    results.OpenProcedure(ado::ProcedureCall(u"Nurse_GetHrt"_s).set(u"IdNum"_s, txtIDNum->text()),
                          *gCurrentUser->SQLConnection());
    if (!results.Eof()) {
        mshflexHeart->setEnabled(true);
        mshflexHeart->AddRecords(results,
                                 {u"REQUEST NO."_s, u"EXAMINATION NAME"_s, u"TRANS. DATE"_s, u"RESULT DATE"_s,
                                  u"Form"_s, u"ATTN. DOCTOR"_s, u"CARDIOLOGIST"_s},
                                 1);
    }
    results.Close();
}

void frmFinal::Get_PTResults()
{
    layOutResultList(*mshflexPT, u" |<REF. NO |<REQ. NO |<EXAM. NAME |<RESULT DATE |<DIAGNOSIS |<CODE "_s,
                     {1500, 1500, 3000, 1700, 3500, 800});
    txtPT->Item(0)->clear();
    ado::Recordset results;
    results.OpenProcedure(ado::ProcedureCall(u"Nurse_GetPT"_s).set(u"IdNum"_s, txtIDNum->text()),
                          *gCurrentUser->SQLConnection());
    if (results.Eof()) {
        mshflexPT->setRows(2);
        mshflexPT->setEnabled(false);
    } else {
        mshflexPT->setEnabled(true);
        // Fields are matched to columns by position from column 1, so the DIAGNOSIS column shows
        // the field named result.
        mshflexPT->AddRecords(
            results, {u"REF. NO"_s, u"REQ. NO"_s, u"EXAM. NAME"_s, u"RESULT DATE"_s, u"result"_s, u"Code"_s},
            1);
    }
    results.Close();
}

void frmFinal::Get_LabResults()
{
    layOutResultList(
        *mshflexLab,
        u" |<Adm. Num. |<Request No.|<Result Date/Time  |<Exam. Code  |<Exam. Name               "
        u"|<Section Name             |<ChargeSlipNum"_s,
        {1000, 2000, 2000, 1000, 4000, 2000, 2000});
    // Both numbers are trimmed before the call, as padding in the text boxes would become part of
    // the search values. The recordset is the shared one, so it has to be closed at the end on
    // both branches.
    rsResults.OpenProcedure(ado::ProcedureCall(u"PATIENT_DATA..sp_AOPD_ViewLabExams"_s)
                                .set(u"HospNum"_s, txtHospNum->text().trimmed())
                                .set(u"IdNum"_s, txtIDNum->text().trimmed()),
                            *gCurrentUser->SQLConnection());
    // Here the result decides the state of the view button, not that of the list, so there is
    // nothing to open when no examination was found.
    if (rsResults.Eof()) {
        cmdLabView->setEnabled(false);
    } else {
        mshflexLab->AddRecords(rsResults,
                               {u"ID Number"_s, u"RequestNum"_s, u"Resultdate"_s, u"LabExamID"_s,
                                u"LabExam"_s, u"SectionName"_s, u"RefNum"_s},
                               1);
        cmdLabView->setEnabled(true);
    }
    rsResults.Close();
}

void frmFinal::mshflexXray_Click()
{
    // In field order: 6 transaction number, 7 transaction date, 8 result date, 9 examination name,
    // 11 doctor. Number 10 is skipped.
    showRadiologyRow(*mshflexXray, m_xrayCount, {6, 7, 8, 9, 11, txtXrayInterp});
}

void frmFinal::mshflexUltra_Click()
{
    // This pane's labels run downwards, from 17 for the transaction number to 14 for the
    // examination name, then 12 for the doctor.
    showRadiologyRow(*mshflexUltra, m_ultraCount, {17, 16, 15, 14, 12, txtUltraInterp});
}

void frmFinal::mshflexCT_Click()
{
    showRadiologyRow(*mshflexCT, m_ctCount, {29, 28, 27, 26, 24, txtCTInterp});
}

// Clears the pane before anything else, so a click in a list without results leaves it blank
// instead of showing the previous row. The column numbers below are the same for the three lists,
// which therefore need one common column order.
void frmFinal::showRadiologyRow(const controls::FlexGrid &list, int resultCount, const RadiologyPane &pane)
{
    for (const int label : {pane.transNo, pane.transDate, pane.resultDate, pane.examName, pane.doctor})
        lblXrayInfo->Item(label)->clear();
    pane.interpretation->clear();
    if (resultCount == 0)
        return;
    const int row = list.Row();
    auto cell = [&list, row](int col) { return list.TextMatrix(row, col); };
    lblXrayInfo->Item(pane.transNo)->setText(cell(1));
    lblXrayInfo->Item(pane.transDate)->setText(cell(3));
    lblXrayInfo->Item(pane.resultDate)->setText(cell(4));
    lblXrayInfo->Item(pane.examName)->setText(cell(2));
    // Columns 5 to 7 hold last, first and middle name: Smith, Ann and B become "Smith , Ann B".
    lblXrayInfo->Item(pane.doctor)->setText(cell(5) + u" , "_s + cell(6) + u" "_s + cell(7));
    pane.interpretation->setPlainText(cell(8));
}
