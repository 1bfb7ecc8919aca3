/*
 * Runs the laboratory result viewer against a seeded test database and checks what its window
 * shows, prints and refuses. SetUp stores two requests of one patient and fills the component's
 * properties; each test then registers a script for LabResultsWindow and calls Show_Results, which
 * runs the script on the open window. The scripts copy what they read into locals of the test, and
 * the assertions on those follow once the window has closed. A script has to close the window
 * itself, or Show_Results would not come back.
 */
#include "HisTest.h"

#include "his/LabResultsWindow.h"
#include "his/LabResultViewerComponent.h"
#include "platform/base/Error.h"
#include "platform/controls/FlexGrid.h"

#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using his::LabResultsWindow;

namespace {

// The tests share one viewer, set up for request L1, and change only the property they are about.
class LabResultViewerTest : public HisTest
{
protected:
    void SetUp() override
    {
        HisTest::SetUp();
        db().addLabExam({.hospNum = u"H1"_s,
                         .idNum = u"300"_s,
                         .requestNum = u"L1"_s,
                         .labExamId = u"CBC"_s,
                         .labExam = u"COMPLETE BLOOD COUNT"_s,
                         .refNum = u"C10D"_s,
                         .values = {{u"Hemoglobin"_s, u"13.5"_s, u"g/dL"_s, u"12.0-16.0"_s},
                                    {u"Hematocrit"_s, u"0.41"_s, u""_s, u"0.37-0.47"_s}}});
        // A second request of the same patient and registration. Its Glucose value must stay out
        // of what is shown for L1, which proves that the request number filters and not just the
        // patient.
        db().addLabExam({.hospNum = u"H1"_s,
                         .idNum = u"300"_s,
                         .requestNum = u"L2"_s,
                         .labExamId = u"FBS"_s,
                         .values = {{u"Glucose"_s, u"5.1"_s, u"mmol/L"_s, u"3.9-6.1"_s}}});
        m_viewer.setSQLConnection(db().connection());
        m_viewer.setHospitalNumber(u"H1"_s);
        m_viewer.setIDNumber(u"300"_s);
        m_viewer.setRoomNumber(u"OPD"_s);
        m_viewer.setPatientName(u"DELA CRUZ, MARIA SANTOS"_s);
        m_viewer.setAge(u"63"_s);
        m_viewer.setSex(u"F"_s);
        m_viewer.setStatus(u""_s);
        m_viewer.setUserID(u"1001"_s);
        m_viewer.setCSnumber(u"C10D"_s);
        m_viewer.setRequestNum(u"L1"_s);
    }

    // Reads the grid as text, one string per row with the cells joined by a bar. Row 0 and column
    // 0 are skipped, so an empty unit shows as two bars in a row, as in
    // "Hematocrit|0.41||0.37-0.47".
    static QStringList gridRows(LabResultsWindow &w)
    {
        QStringList rows;
        for (int row = 1; row < w.grdResults->Rows(); ++row) {
            QStringList cells;
            for (int col = 1; col < w.grdResults->Cols(); ++col)
                cells << w.grdResults->TextMatrix(row, col);
            rows << cells.join(u'|');
        }
        return rows;
    }

    his::LabResultViewerComponent m_viewer;
};

TEST_P(LabResultViewerTest, ShowsTheRequestsExamsWithValuesUnitsAndRanges)
{
    QStringList shown;
    QString patient;
    forms::ModalRunner::setScript<LabResultsWindow>([&](LabResultsWindow &w) {
        shown = gridRows(w);
        patient = w.lblPatient->text();
        w.cmdClose_Click();
    });
    m_viewer.Show_Results();
    EXPECT_EQ(forms::ModalRunner::shownCount(u"LabResultsWindow"_s), 1);
    EXPECT_EQ(shown, (QStringList{u"COMPLETE BLOOD COUNT|Hemoglobin|13.5|g/dL|12.0-16.0"_s,
                                  u"COMPLETE BLOOD COUNT|Hematocrit|0.41||0.37-0.47"_s}));
    EXPECT_TRUE(patient.contains(u"DELA CRUZ, MARIA SANTOS"_s));
}

TEST_P(LabResultViewerTest, PrintsOnlyWhenTheUserAsks)
{
    QTemporaryDir folder;
    int dialogs = 0;
    bool printed = false;
    QString text;
    bool printIsDefault = false;
    const QString pdf = folder.filePath(u"lab.pdf"_s);
    forms::ModalRunner::setScript<LabResultsWindow>([&](LabResultsWindow &w) {
        // Stands in for the printer dialog: it counts its calls, sends the output to a PDF in the
        // temporary folder and returns true, as an accepted dialog does.
        w.setPrintDialog([&](QPrinter &printer) {
            ++dialogs;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
        // Autoprint only makes Print the default button; the dialog count is still 0 here, before
        // the click.
        printIsDefault = w.cmdPrint->isDefault();
        EXPECT_EQ(dialogs, 0) << "nothing prints before the user asks";
        printed = w.cmdPrint_Click();
        text = w.printText();
        w.cmdClose_Click();
    });
    m_viewer.setautoprint(true);
    m_viewer.Show_Results();
    EXPECT_TRUE(printIsDefault);
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(printed);
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    EXPECT_TRUE(text.contains(u"Hemoglobin"_s) && text.contains(u"g/dL"_s) && text.contains(u"12.0-16.0"_s));
    EXPECT_FALSE(text.contains(u"Glucose"_s)) << "another request's exam";
}

TEST_P(LabResultViewerTest, WithoutAutoprintCloseIsTheDefaultAndACancelledDialogPrintsNothing)
{
    // Both flags start as the opposite of what is expected, so the test also fails if the script
    // never runs.
    bool printIsDefault = true;
    bool printed = true;
    forms::ModalRunner::setScript<LabResultsWindow>([&](LabResultsWindow &w) {
        w.setPrintDialog([](QPrinter &) { return false; });
        printIsDefault = w.cmdPrint->isDefault();
        printed = w.cmdPrint_Click();
        w.cmdClose_Click();
    });
    m_viewer.setautoprint(false);
    m_viewer.Show_Results();
    EXPECT_FALSE(printIsDefault);
    EXPECT_FALSE(printed);
}

TEST_P(LabResultViewerTest, ARequestWithoutResultsShowsAnEmptyListThatCannotBePrinted)
{
    bool printEnabled = true;
    int rows = 0;
    forms::ModalRunner::setScript<LabResultsWindow>([&](LabResultsWindow &w) {
        printEnabled = w.cmdPrint->isEnabled();
        rows = w.grdResults->Rows();
        w.cmdClose_Click();
    });
    m_viewer.setRequestNum(u"NONE"_s);
    m_viewer.Show_Results();
    EXPECT_FALSE(printEnabled);
    // Row 0 and one more row remain when nothing is found, so a row count of 2 does not mean that
    // there is a result.
    EXPECT_EQ(rows, 2);
}

TEST_P(LabResultViewerTest, WithoutAConnectionNothingOpens)
{
    // A fresh component without a connection, as m_viewer already has one from SetUp.
    his::LabResultViewerComponent viewer;
    EXPECT_THROW(viewer.Show_Results(), base::Error);
    EXPECT_EQ(forms::ModalRunner::shownCount(u"LabResultsWindow"_s), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, LabResultViewerTest, testsupport::allEngines(), testsupport::engineName);

} // namespace
