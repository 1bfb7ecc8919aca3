// Report printing: loading a template with its logon and values, the viewer's two modes, the
// date dialog, the report menus, and the unit's three reports laid out on a small hospital.
#include "support/ReportPageText.h"
#include "support/WindowTest.h"

#include "his/CurrentUserComponent.h"
#include "platform/ado/Connection.h"
#include "platform/controls/DatePicker.h"
#include "platform/forms/Form.h"
#include "platform/forms/ModalRunner.h"
#include "platform/forms/MsgBox.h"
#include "platform/report/CRViewer.h"
#include "platform/report/ReportDatabase.h"
#include "platform/report/ReportDatabaseTable.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPageView.h"
#include "platform/report/ReportParameterField.h"
#include "platform/settings/ReportLogonSettings.h"
#include "program/frmReportDate2.h"
#include "program/frmReportViewer.h"
#include "program/modGlobals.h"
#include "shell/mdiVEKU.h"
#include "shell/modMain.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace modGlobals;
using namespace Qt::StringLiterals;

// What the viewer showed while it was open.
struct ViewerSeen
{
    // Everything is copied out as plain values, because the report is released with the viewer and
    // could not be asked afterwards.
    QString caption;
    bool treeShown = false;
    // Whether the user is offered the Group Tree switch, which is a separate matter from whether
    // the tree is showing.
    bool treeToggleOffered = false;
    int treeItems = 0;
    int pages = 0;
    // How many print dialogs had been asked for when the script first saw the viewer; 1 means the
    // question came before the user could act.
    int printDialogsBefore = 0;
    QString file;
    QString title;
    QStringList values; // "name=value" of each parameter field, "name" alone without a value
};

// A test loads a report into gReport through modMain, or clicks a menu command that does, and the
// scripts set beforehand answer the windows that open. watchViewer copies what the viewer shows
// into m_seen and closes it, answerDates and closeDates deal with the date dialog, and a
// substitute print dialog counts its calls and prints to a PDF in a temporary folder. The layout
// tests skip the viewer and read the text of gReport's pages.
class ReportPrintingTest : public testsupport::WindowTest
{
protected:
    void SetUp() override
    {
        // Test mode moves the standard paths away from the user's own, so it is switched on before
        // the settings path is asked for.
        QStandardPaths::setTestModeEnabled(true);
        // A logon left by an interrupted run would give the tables a user where the tests expect
        // none.
        QFile::remove(settings::ReportLogonSettings::filePath());
        WindowTest::SetUp();
        setHospitalInfo(u"Mercy General"_s, u"12 Rizal Ave"_s);
        ASSERT_TRUE(m_folder.isValid());
        m_printTo = m_folder.filePath(u"printed.pdf"_s);
        // Takes the place of the real print dialog, which would wait for a user. It counts the
        // request, directs the printer to a PDF and answers with m_acceptPrint. The function holds
        // this fixture, and every SetUp installs its own.
        report::CRViewer::setDefaultPrintDialog([this](QPrinter &printer) {
            ++m_printDialogs;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(m_printTo);
            return m_acceptPrint;
        });
    }

    void TearDown() override
    {
        WindowTest::TearDown();
        // One test saves a logon, which must not carry over into the next.
        QFile::remove(settings::ReportLogonSettings::filePath());
    }

    // The tests load the templates from the program's own folder, so a change to a template's
    // layout or parameters shows up here.
    static QString templatePath(const QString &name) { return modMain::ProgramFolder() + u'/' + name; }

    // A template with three text parameters and no table.
    QString threeParameterTemplate()
    {
        // Only First is placed on the page, so the first printed line tells whether its value
        // reached the layout, while the other two can be seen in the field list alone.
        const QString path = m_folder.filePath(u"Three.rpt"_s);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1">
  <page width="100" height="100"/>
  <parameters>
    <parameter name="First"/>
    <parameter name="Second"/>
    <parameter name="Third"/>
  </parameters>
  <report-header height="6">
    <text x="0" y="0" w="80" h="6"><parameter name="First"/></text>
  </report-header>
</report>
)");
        return path;
    }

    static QStringList fieldValues()
    {
        // Reads the report now loaded, so gReport must not be null. A field without a value gives
        // its bare name, which keeps it apart from one holding an empty text, shown as "name=".
        QStringList values;
        for (const report::ReportParameterField *field : gReport->ParameterFields())
            values << (field->HasCurrentValue() ? field->Name() + u'=' + field->CurrentValue().toText()
                                                : field->Name());
        return values;
    }

    // The date dialog answers with Enter and these dates, or with Close.
    static void answerDates(const QDate &start, const QDate &end)
    {
        // The script is found by the form's name, and the cast relies on that name belonging to
        // frmReportDate2 alone. The dates are captured by value because the script runs after this
        // method has returned.
        forms::ModalRunner::setScript(u"frmReportDate2"_s, [start, end](forms::Form &form) {
            auto &dialog = static_cast<frmReportDate2 &>(form);
            dialog.dtStart->setValue(start);
            dialog.dtEnd->setValue(end);
            dialog.cmdEnter_Click();
        });
    }
    static void closeDates()
    {
        // Replaces any script set for the dialog before, and leaves the dates as the load put
        // them.
        forms::ModalRunner::setScript(u"frmReportDate2"_s, [](forms::Form &form) {
            static_cast<frmReportDate2 &>(form).cmdClose_Click();
        });
    }

    // The viewer is looked at, then closed, as a user would.
    void watchViewer()
    {
        // Has to be called before the viewer opens. The script writes into this fixture's m_seen,
        // which the test reads once the modal display is over.
        forms::ModalRunner::setScript(u"frmReportViewer"_s, [this](forms::Form &form) {
            auto &window = static_cast<frmReportViewer &>(form);
            report::CRViewer &viewer = *window.CRViewer1;
            m_seen.caption = window.Caption();
            m_seen.treeShown = viewer.groupTree()->isVisible();
            // Stays false when the viewer has no such action at all, so a hidden switch and an
            // absent one count the same.
            m_seen.treeToggleOffered = false;
            for (const QAction *action : viewer.findChildren<QAction *>())
                if (action->text() == u"Group Tree"_s)
                    m_seen.treeToggleOffered = action->isVisible();
            m_seen.treeItems = viewer.groupTree()->topLevelItemCount();
            m_seen.pages = viewer.pageCount();
            m_seen.printDialogsBefore = m_printDialogs;
            // The report's file, title and values are read before Unload, since unloading the
            // viewer releases gReport.
            m_seen.file = gReport->fileName();
            m_seen.title = gReport->ReportTitle();
            m_seen.values = fieldValues();
            window.Unload();
        });
    }

    void addPatient(const QString &hospNum, const QString &last, const QString &first, const QString &middle,
                    const QString &sex, const QString &birthDate)
    {
        // The birth date is given year first; the patients report prints 1961-03-14 as 03/14/1961.
        db().addPatient({.hospNum = hospNum,
                         .lastName = last,
                         .firstName = first,
                         .middleName = middle,
                         .sex = sex,
                         .birthDate = birthDate});
    }

    // Four patients of the unit, each with the stay its registration was made on.
    void addUnitPatients()
    {
        // The patients are chosen for the groups they make: two on CIPD-C, one on NIPD and one
        // without a type. The second has no middle name, which tests the printing of names.
        addPatient(u"1000001"_s, u"Dela Cruz"_s, u"Maria"_s, u"Santos"_s, u"F"_s, u"1961-03-14"_s);
        addPatient(u"1000002"_s, u"Reyes"_s, u"Jose"_s, QString(), u"M"_s, u"1955-11-02"_s);
        addPatient(u"1000003"_s, u"Santos"_s, u"Ana"_s, u"Lim"_s, u"F"_s, u"1978-06-30"_s);
        addPatient(u"1000004"_s, u"Garcia"_s, u"Pedro"_s, u"Ramos"_s, u"M"_s, u"1949-01-21"_s);
        // Each registration names a stay, so the stays are added first: two outpatient visits and
        // two admissions.
        db().addOutPatient({.idNum = u"500101B"_s, .hospNum = u"1000001"_s});
        db().addAdmission({.idNum = u"300101"_s, .hospNum = u"1000002"_s});
        db().addOutPatient({.idNum = u"700101B"_s, .hospNum = u"1000003"_s, .patientType = u"E"_s});
        db().addAdmission({.idNum = u"300050"_s, .hospNum = u"1000004"_s});
        unitPatient(u"000001"_s, u"1000001"_s, u"500101B"_s, u"CIPD-C"_s, u"Diabetic nephropathy"_s,
                    u"Tenckhoff"_s, u"Active"_s);
        unitPatient(u"000002"_s, u"1000002"_s, u"300101"_s, u"CIPD-C"_s, u"Hypertension"_s, u"Silastic"_s,
                    u"Active"_s);
        unitPatient(u"000003"_s, u"1000003"_s, u"700101B"_s, u"NIPD"_s, u"Glomerulonephritis"_s,
                    u"Tenckhoff"_s, u"Active"_s);
        // The empty type is what the patients report lists under "Not recorded".
        unitPatient(u"000004"_s, u"1000004"_s, u"300050"_s, QString(), u"Polycystic kidneys"_s, u"Stiff"_s,
                    u"Shifted to HD"_s);
    }

    void unitPatient(const QString &vekuNum, const QString &hospNum, const QString &idNum,
                     const QString &type, const QString &diagnosis, const QString &catheter,
                     const QString &status)
    {
        // The row is added with its keys only, and the update then fills in the columns the
        // reports print. It finds the row by its VEKU number, so that number has to be unique.
        db().addVekuPatient(vekuNum, hospNum, idNum);
        db().connection()->Execute(
            u"UPDATE CLINICAL_AREA..tbVEKUPatient SET ChronicPDType = ?, Diagnosis = ?, "
            u"Catheter = ?, Status = ? WHERE VEKUNum = ?"_s,
            {type, diagnosis, catheter, status, vekuNum});
    }

    void logEntry(const QString &vekuNum, const QString &hospNum, const QString &idNum,
                  const QString &transDate, const QString &entryType, const QString &bp,
                  const QString &weight, const QString &remarks)
    {
        // The arguments come as VEKU number, hospital number and stay, but the columns run the
        // other way round, so the value list follows the columns. The entry type is R for a
        // registration or V for a visit.
        db().connection()->Execute(
            u"INSERT INTO CLINICAL_AREA..tbVEKULogBook (IdNum, HospNum, VEKUNum, TransDate, EntryType, BP, "
            u"Weight, "
            u"Remarks, UserID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {idNum, hospNum, vekuNum, transDate, entryType, bp, weight, remarks, u"1001"_s});
    }

    const report::ReportPages &load(const QString &name, const QList<ado::Variant> &values)
    {
        // The pages belong to gReport, so the reference is good only until another report is
        // loaded or this one is released.
        modMain::LoadReport(templatePath(name), u"CLINICAL_AREA"_s, values);
        return gReport->pages();
    }

    QTemporaryDir m_folder;
    QString m_printTo;
    // False unless a test changes it, so by default the print dialog is asked for but declined.
    bool m_acceptPrint = false;
    // Counts over the whole test and is not set back between cases.
    int m_printDialogs = 0;
    ViewerSeen m_seen;
};

// Start and end as month-first text, the form in which the date dialog gives them. Both come first
// in the value list, and the visits report has three more appended.
const QList<ado::Variant> january{u"01/01/2025"_s, u"01/31/2025"_s};

TEST_P(ReportPrintingTest, LoadReportHandsTheValuesToTheFieldsByPosition)
{
    struct Case
    {
        QList<ado::Variant> values;
        QStringList fields;
    };
    // Values are handed out by position until either side runs out: one value leaves Second and
    // Third without any, and the d and e of five values are ignored.
    const QList<Case> cases{
        {{}, {u"First"_s, u"Second"_s, u"Third"_s}},
        {{u"a"_s}, {u"First=a"_s, u"Second"_s, u"Third"_s}},
        {{u"a"_s, u"b"_s, u"c"_s}, {u"First=a"_s, u"Second=b"_s, u"Third=c"_s}},
        {{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}, {u"First=a"_s, u"Second=b"_s, u"Third=c"_s}},
    };
    const QString path = threeParameterTemplate();
    for (const Case &c : cases) {
        modMain::LoadReport(path, u"CLINICAL_AREA"_s, c.values);
        ASSERT_NE(gReport, nullptr);
        EXPECT_EQ(fieldValues(), c.fields) << c.values.size() << " values";
        // The title is the hospital's name set in SetUp, whatever values were handed over.
        EXPECT_EQ(gReport->ReportTitle(), u"Mercy General"_s);
        // Without a value the page has no text line; value(0) then gives an empty string where an
        // index would be out of range.
        EXPECT_EQ(testsupport::pageLines(gReport->pages().pages.value(0)).value(0),
                  c.values.isEmpty() ? QString() : u"a"_s);
    }
}

TEST_P(ReportPrintingTest, LoadReportLogsEveryTableOnWithTheInstallationsLogon)
{
    // No logon has been saved yet, so the tables get the current user's server and the named
    // database but an empty user and password.
    modMain::LoadReport(templatePath(u"Incomereport.rpt"_s), u"CLINICAL_AREA"_s, january);
    ASSERT_EQ(gReport->Database().Tables().size(), 3);
    for (const report::ReportDatabaseTable *table : gReport->Database().Tables()) {
        EXPECT_TRUE(table->isLoggedOn()) << table->Name().toStdString();
        EXPECT_EQ(table->server(), gCurrentUser->ServerName());
        EXPECT_EQ(table->database(), u"CLINICAL_AREA"_s);
        EXPECT_EQ(table->user(), QString()); // nothing built in
        EXPECT_EQ(table->password(), QString());
    }

    settings::ReportLogonSettings logon;
    logon.user = u"reports"_s;
    logon.password = u"kidney care 7"_s;
    // The next LoadReport has to pick up the saved logon, with no restart in between.
    logon.save();
    struct stat status
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(settings::ReportLogonSettings::filePath()).constData(), &status), 0);
    // The mask leaves only the permission bits. 0600 lets the owner read and write and gives group
    // and others nothing, since the settings hold a password.
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    // The database is the one the caller names.
    modMain::LoadReport(templatePath(u"VEKUVisits.rpt"_s), u"PATIENT_DATA"_s, january);
    // The visits template has two tables, and both must get the saved user and the database named
    // in this call, not the one of the load before.
    ASSERT_EQ(gReport->Database().Tables().size(), 2);
    for (const report::ReportDatabaseTable *table : gReport->Database().Tables()) {
        EXPECT_EQ(table->server(), u"localhost"_s);
        EXPECT_EQ(table->database(), u"PATIENT_DATA"_s);
        EXPECT_EQ(table->user(), u"reports"_s);
        EXPECT_EQ(table->password(), u"kidney care 7"_s);
    }
}

TEST_P(ReportPrintingTest, ShowReportForTheMenusShowsTheTreeAndAsksForThePrinter)
{
    addUnitPatients();
    // Accepted, so that a PDF is really written and can be opened below.
    m_acceptPrint = true;
    watchViewer();
    modMain::LoadReport(templatePath(u"VEKUPatients.rpt"_s), u"CLINICAL_AREA"_s, {});
    // Both flags are true, as for the menus; the slip test passes false for both and gets neither
    // tree nor print dialog.
    modMain::ShowReport(true, u"List of VEKU Patients"_s, true);

    EXPECT_EQ(forms::ModalRunner::shownCount(u"frmReportViewer"_s), 1);
    EXPECT_EQ(m_seen.caption, u"List of VEKU Patients"_s);
    EXPECT_TRUE(m_seen.treeShown);
    EXPECT_TRUE(m_seen.treeToggleOffered);
    EXPECT_EQ(m_seen.treeItems, 3); // CIPD-C, NIPD, not recorded
    EXPECT_EQ(m_seen.pages, 1);
    EXPECT_EQ(m_seen.printDialogsBefore, 1); // asked for while loading, before the user saw it
    // Still one after the viewer has closed: the printer is asked for once per showing.
    EXPECT_EQ(m_printDialogs, 1);
    QFile printed(m_printTo);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    // A PDF begins with these five characters, so the print went through the printer and did not
    // just create an empty file.
    EXPECT_TRUE(printed.read(5) == "%PDF-");
    EXPECT_EQ(gReport, nullptr); // released with the viewer
}

TEST_P(ReportPrintingTest, ShowReportForASlipPreviewsWithoutTheTree)
{
    addUnitPatients();
    // Printing would be accepted here too, so if the dialog were asked for by mistake, a PDF would
    // be left for the check below to find.
    m_acceptPrint = true;
    watchViewer();
    modMain::LoadReport(templatePath(u"VEKUPatients.rpt"_s), u"CLINICAL_AREA"_s, {});
    modMain::ShowReport(false, u"VEKU ChargeSlip"_s, false);

    EXPECT_EQ(m_seen.caption, u"VEKU ChargeSlip"_s);
    EXPECT_FALSE(m_seen.treeShown);
    EXPECT_FALSE(m_seen.treeToggleOffered);
    EXPECT_EQ(m_seen.pages, 1);
    EXPECT_EQ(m_printDialogs, 0);
    EXPECT_FALSE(QFile::exists(m_printTo));
    EXPECT_EQ(gReport, nullptr);
}

TEST_P(ReportPrintingTest, DateDialogGivesBothDatesOnEnterAndKeepsThemOnClose)
{
    // The same dialog is shown three times, because the dates it gives have to outlast each
    // showing.
    frmReportDate2 &dialog = frmReportDate2::instance();
    answerDates(QDate(2025, 1, 2), QDate(2025, 2, 28));
    dialog.Show(forms::Form::vbModal);
    EXPECT_FALSE(dialog.CloseForm());
    EXPECT_EQ(dialog.startdate(), u"01/02/2025"_s);
    EXPECT_EQ(dialog.enddate(), u"02/28/2025"_s);

    QDate shownStart;
    QDate shownEnd;
    // The script takes down the dates on opening, then changes the start and closes. The changed
    // 06/01/2024 must not be taken over.
    forms::ModalRunner::setScript(u"frmReportDate2"_s, [&](forms::Form &form) {
        auto &again = static_cast<frmReportDate2 &>(form);
        shownStart = again.dtStart->Value();
        shownEnd = again.dtEnd->Value();
        again.dtStart->setValue(QDate(2024, 6, 1));
        again.cmdClose_Click();
    });
    dialog.Show(forms::Form::vbModal);
    // The dialog opens with today's date in both pickers, not with the dates of the last Enter.
    EXPECT_EQ(shownStart, QDate::currentDate());
    EXPECT_EQ(shownEnd, QDate::currentDate());
    // CloseForm tells the caller the dialog was dismissed. It has to be checked before the dates
    // are used, because startdate and enddate still give those of the last Enter.
    EXPECT_TRUE(dialog.CloseForm());
    EXPECT_EQ(dialog.startdate(), u"01/02/2025"_s);
    EXPECT_EQ(dialog.enddate(), u"02/28/2025"_s);

    answerDates(QDate(2025, 3, 1), QDate(2025, 3, 9));
    dialog.Show(forms::Form::vbModal);
    EXPECT_FALSE(dialog.CloseForm()); // the load lowers it again
    EXPECT_EQ(dialog.startdate(), u"03/01/2025"_s);
}

TEST_P(ReportPrintingTest, ClosingTheDateDialogOpensNoReport)
{
    closeDates();
    // No viewer is expected, but if one did open, this script would close it and the test could go
    // on to report it.
    watchViewer();
    mdiVEKU::instance().mnuVEKUVisits_Click();
    mdiVEKU::instance().mnuIncomeReport_Click();
    // One dialog for each of the two commands, both answered with Close.
    EXPECT_EQ(forms::ModalRunner::shownCount(u"frmReportDate2"_s), 2);
    EXPECT_EQ(forms::ModalRunner::shownCount(u"frmReportViewer"_s), 0);
    EXPECT_EQ(gReport, nullptr);
    EXPECT_EQ(m_printDialogs, 0);
}

TEST_P(ReportPrintingTest, TheMenusOpenTheirReportsWithTheValuesInOrder)
{
    struct Case
    {
        // A pointer to the menu handler, so that one loop can run all three commands.
        void (mdiVEKU::*click)();
        QString file;
        QString caption;
        QStringList values;
        int dateDialogs;
    };
    // The visits report takes five values and the income report only the dates. The patients list
    // takes none, and so asks for no dates.
    const QList<Case> cases{
        {&mdiVEKU::mnuVEKUVisits_Click,
         u"/VEKUVisits.rpt"_s,
         u"VEKU Visits Report"_s,
         {u"StartDate=01/02/2025"_s, u"EndDate=01/31/2025"_s, u"Company=Mercy General"_s,
          u"Address=12 Rizal Ave"_s, u"PreparedBy=Test Nurse"_s},
         1},
        {&mdiVEKU::mnuIncomeReport_Click,
         u"/Incomereport.rpt"_s,
         u"IncomeReport"_s,
         {u"StartDate=01/02/2025"_s, u"EndDate=01/31/2025"_s},
         1},
        {&mdiVEKU::mnuVEKUPatients_Click, u"/VEKUPatients.rpt"_s, u"List of VEKU Patients"_s, {}, 0},
    };
    for (const Case &c : cases) {
        // The counts checked below are for one case at a time, so this call has to set them back
        // along with the scripts, and both scripts are set anew after it.
        forms::ModalRunner::clearScripts();
        answerDates(QDate(2025, 1, 2), QDate(2025, 1, 31));
        watchViewer();
        // Emptied so that a viewer that never opened cannot pass on the results of the case
        // before.
        m_seen = {};
        // The print count runs on over the cases, so each one compares with its value before the
        // click.
        const int dialogs = m_printDialogs;
        (mdiVEKU::instance().*c.click)();
        EXPECT_EQ(forms::ModalRunner::shownCount(u"frmReportDate2"_s), c.dateDialogs) << c.file.toStdString();
        EXPECT_EQ(forms::ModalRunner::shownCount(u"frmReportViewer"_s), 1) << c.file.toStdString();
        EXPECT_EQ(m_seen.file, modMain::ProgramFolder() + c.file);
        EXPECT_EQ(m_seen.caption, c.caption);
        EXPECT_EQ(m_seen.title, u"Mercy General"_s);
        EXPECT_EQ(m_seen.values, c.values);
        EXPECT_TRUE(m_seen.treeShown);
        // The dialog is asked for once, even though it is declined here; declining does not keep
        // the viewer from opening.
        EXPECT_EQ(m_printDialogs, dialogs + 1) << c.file.toStdString();
    }
}

TEST_P(ReportPrintingTest, PatientsReportListsTheUnitByTypeOfTreatment)
{
    addUnitPatients();
    // This report has no parameters, so the value list is empty.
    const report::ReportPages &pages = load(u"VEKUPatients.rpt"_s, {});
    ASSERT_EQ(pages.pages.size(), 1);
    // The page is compared line by line, top to bottom. Types come in order with the patients
    // lacking one last, each group ends with its count, and 2 + 1 + 1 gives the total of 4. A
    // middle name is cut to its initial, "Maria S.", and one without it is printed plainly as
    // "Reyes, Jose".
    EXPECT_EQ(
        testsupport::pageLines(pages.pages[0]),
        (QStringList{
            u"MERCY GENERAL"_s,
            u"12 Rizal Ave"_s,
            u"LIST OF VEKU PATIENTS"_s,
            u"Patients registered with the peritoneal dialysis unit"_s,
            u"VEKU No. | Hosp. No. | Patient | Sex | Born | Diagnosis | Catheter | Status"_s,
            u"Chronic PD type: CIPD-C"_s,
            u"000001 | 1000001 | Dela Cruz, Maria S. | F | 03/14/1961 | Diabetic nephropathy | Tenckhoff | Active"_s,
            u"000002 | 1000002 | Reyes, Jose | M | 11/02/1955 | Hypertension | Silastic | Active"_s,
            u"Patients, CIPD-C: 2"_s,
            u"Chronic PD type: NIPD"_s,
            u"000003 | 1000003 | Santos, Ana L. | F | 06/30/1978 | Glomerulonephritis | Tenckhoff | Active"_s,
            u"Patients, NIPD: 1"_s,
            u"Chronic PD type: Not recorded"_s,
            u"000004 | 1000004 | Garcia, Pedro R. | M | 01/21/1949 | Polycystic kidneys | Stiff | Shifted to HD"_s,
            u"Patients, Not recorded: 1"_s,
            u"Total patients registered with the unit: 4"_s,
            u"List of VEKU Patients | Page 1 of 1"_s,
        }));
}

TEST_P(ReportPrintingTest, VisitsReportGroupsTheDaysOfTheRangeWithTheirCounts)
{
    addUnitPatients();
    // One second before the range begins. The entries from here on test both ends: this one and
    // the one at midnight on February 1 stay out, while 23:30 on January 31 counts, so the end
    // date covers its whole day.
    logEntry(u"000001"_s, u"1000001"_s, u"500101B"_s, u"2024-12-31 23:59:59"_s, u"V"_s, u"130/80"_s,
             u"58 kg"_s, u"Before the range"_s);
    logEntry(u"000003"_s, u"1000003"_s, u"700101B"_s, u"2025-01-02 08:30:00"_s, u"R"_s, u"120/70"_s,
             u"49 kg"_s, u"Registered"_s);
    logEntry(u"000001"_s, u"1000001"_s, u"500101B"_s, u"2025-01-02 10:15:00"_s, u"V"_s, u"130/80"_s,
             u"58 kg"_s, u"Monthly review"_s);
    logEntry(u"000002"_s, u"1000002"_s, u"300101"_s, u"2025-01-06 09:00:00"_s, u"V"_s, u"150/90"_s,
             u"71 kg"_s, u"Cloudy effluent"_s);
    logEntry(u"000001"_s, u"1000001"_s, u"500101B"_s, u"2025-01-31 23:30:00"_s, u"V"_s, u"135/85"_s,
             u"57 kg"_s, u"Late review"_s);
    logEntry(u"000002"_s, u"1000002"_s, u"300101"_s, u"2025-02-01 00:00:00"_s, u"V"_s, u"150/90"_s,
             u"71 kg"_s, u"After the range"_s);

    // The values go by position: start, end, company, address and the name of the person preparing
    // the report.
    const report::ReportPages &pages =
        load(u"VEKUVisits.rpt"_s, january + QList<ado::Variant>{gCompany, gAddress1, u"Test Nurse"_s});
    ASSERT_EQ(pages.pages.size(), 1);
    // Days without entries get no heading. The summary counts 1 registration and 3 visits, 4
    // entries in all, but only 3 patients, since 000001 came on two days.
    EXPECT_EQ(
        testsupport::pageLines(pages.pages[0]),
        (QStringList{
            u"MERCY GENERAL"_s,
            u"12 Rizal Ave"_s,
            u"VEKU VISITS REPORT"_s,
            u"Period covered: January 1, 2025 to January 31, 2025"_s,
            u"Time | VEKU No. | Hosp. No. | Patient | Adm. No. | Entry | BP | Weight | Remarks"_s,
            u"Thursday, January 2, 2025"_s,
            u"08:30 | 000003 | 1000003 | Santos, Ana L. | 700101B | Registration | 120/70 | 49 kg | Registered"_s,
            u"10:15 | 000001 | 1000001 | Dela Cruz, Maria S. | 500101B | Visit | 130/80 | 58 kg | Monthly review"_s,
            u"Entries on January 2, 2025: 2 (registrations 1, visits 1)"_s,
            u"Monday, January 6, 2025"_s,
            u"09:00 | 000002 | 1000002 | Reyes, Jose | 300101 | Visit | 150/90 | 71 kg | Cloudy effluent"_s,
            u"Entries on January 6, 2025: 1 (registrations 0, visits 1)"_s,
            u"Friday, January 31, 2025"_s,
            u"23:30 | 000001 | 1000001 | Dela Cruz, Maria S. | 500101B | Visit | 135/85 | 57 kg | Late review"_s,
            u"Entries on January 31, 2025: 1 (registrations 0, visits 1)"_s,
            u"Summary for the period"_s,
            u"New registrations | 1 | Patients seen | 3"_s,
            u"Follow-up visits | 3 | Total entries | 4"_s,
            u"Prepared by: | Test Nurse | Noted by:"_s,
            u"Signature over printed name | Head, VEKU Unit"_s,
            u"Mercy General · VEKU Visits Report · 01/01/2025 to 01/31/2025 | Page 1 of 1"_s,
        }));
}

TEST_P(ReportPrintingTest, IncomeReportTotalsTheChargesByDayAndDepartment)
{
    addUnitPatients();
    // Names the ten values in the order a line of the report is thought of. The amount is that of
    // the whole line, not of one unit: eight bags at 4160 are printed as 4,160.00.
    const auto charge = [this](const QString &slip, const QString &idNum, const QString &hospNum,
                               const QString &department, const QString &code, const QString &description,
                               double quantity, double amount, double discount, const QString &transDate) {
        db().addCharge({.chargeSlipNo = slip,
                        .idNum = idNum,
                        .hospNum = hospNum,
                        .deptCode = department,
                        .itemCode = code,
                        .description = description,
                        .quantity = quantity,
                        .amount = amount,
                        .discount = discount,
                        .transDate = transDate});
    };
    // The day before the range; the charge at midnight on February 1 below is out as well, and
    // neither may reach a total.
    charge(u"C1D"_s, u"500101B"_s, u"1000001"_s, u"CY"_s, u"VK01"_s, u"PD unit consultation"_s, 1, 500, 0,
           u"2024-12-31 16:00:00"_s);
    // Slip C2D is posted as CS, MD, CY, but the report lists CY, MD, CS, so the order of
    // departments does not come from the order of posting.
    charge(u"C2D"_s, u"500101B"_s, u"1000001"_s, u"CS"_s, u"S0001"_s, u"PD solution 1.5% 2 L"_s, 8, 4160, 832,
           u"2025-01-06 09:05:00"_s);
    charge(u"C2D"_s, u"500101B"_s, u"1000001"_s, u"MD"_s, u"DR015"_s, u"Professional fee"_s, 1, 1500, 0,
           u"2025-01-06 09:05:00"_s);
    charge(u"C2D"_s, u"500101B"_s, u"1000001"_s, u"CY"_s, u"VK01"_s, u"PD unit consultation"_s, 1, 500, 100,
           u"2025-01-06 09:05:00"_s);
    charge(u"C3D"_s, u"300101"_s, u"1000002"_s, u"CY"_s, u"VK02"_s, u"Exit-site care"_s, 1, 350, 0,
           u"2025-01-06 10:00:00"_s);
    // Takes back the professional fee with a negative quantity and amount. Both lines stay on the
    // report and are counted, while their subtotal comes to 0.00.
    charge(u"C2D"_s, u"500101B"_s, u"1000001"_s, u"MD"_s, u"DR015"_s, u"Professional fee"_s, -1, -1500, 0,
           u"2025-01-06 14:30:00"_s);
    // Late on the last day of the range, so it has to be included.
    charge(u"C4D"_s, u"700101B"_s, u"1000003"_s, u"PH"_s, u"D0002"_s, u"Epoetin alfa 4000 IU"_s, 2, 1900, 380,
           u"2025-01-31 23:00:00"_s);
    charge(u"C5D"_s, u"300101"_s, u"1000002"_s, u"CY"_s, u"VK01"_s, u"PD unit consultation"_s, 1, 500, 0,
           u"2025-02-01 00:00:00"_s);

    const report::ReportPages &pages = load(u"Incomereport.rpt"_s, january);
    ASSERT_EQ(pages.pages.size(), 1);
    // Net is amount less discount at every level. January 6 has 850 + 0 + 4,160 = 5,010 gross and
    // 100 + 832 = 932 in discounts, which leaves 4,078. With 1,520 from January 31 the net income
    // is 5,598. Six lines are posted on three slips, C2D, C3D and C4D, since a slip counts once
    // however many lines it has.
    EXPECT_EQ(
        testsupport::pageLines(pages.pages[0]),
        (QStringList{
            u"MERCY GENERAL"_s,
            u"12 Rizal Ave"_s,
            u"VEKU UNIT INCOME REPORT"_s,
            u"Period covered: January 1, 2025 to January 31, 2025"_s,
            u"Slip No. | Hosp. No. | Patient | Code | Description | Qty | Amount | Discount | Net Amount"_s,
            u"Monday, January 6, 2025"_s,
            u"CY · VEKU unit fees"_s,
            u"C2D | 1000001 | Dela Cruz, Maria | VK01 | PD unit consultation | 1 | 500.00 | 100.00 | 400.00"_s,
            u"C3D | 1000002 | Reyes, Jose | VK02 | Exit-site care | 1 | 350.00 | 0.00 | 350.00"_s,
            u"Subtotal, VEKU unit fees (lines: 2) | 850.00 | 100.00 | 750.00"_s,
            u"MD · Professional fees"_s,
            u"C2D | 1000001 | Dela Cruz, Maria | DR015 | Professional fee | 1 | 1,500.00 | 0.00 | 1,500.00"_s,
            u"C2D | 1000001 | Dela Cruz, Maria | DR015 | Professional fee | -1 | -1,500.00 | 0.00 | -1,500.00"_s,
            u"Subtotal, Professional fees (lines: 2) | 0.00 | 0.00 | 0.00"_s,
            u"CS · Central supply"_s,
            u"C2D | 1000001 | Dela Cruz, Maria | S0001 | PD solution 1.5% 2 L | 8 | 4,160.00 | 832.00 | 3,328.00"_s,
            u"Subtotal, Central supply (lines: 1) | 4,160.00 | 832.00 | 3,328.00"_s,
            u"Total for January 6, 2025 (lines: 5) | 5,010.00 | 932.00 | 4,078.00"_s,
            u"Friday, January 31, 2025"_s,
            u"PH · Pharmacy"_s,
            u"C4D | 1000003 | Santos, Ana | D0002 | Epoetin alfa 4000 IU | 2 | 1,900.00 | 380.00 | 1,520.00"_s,
            u"Subtotal, Pharmacy (lines: 1) | 1,900.00 | 380.00 | 1,520.00"_s,
            u"Total for January 31, 2025 (lines: 1) | 1,900.00 | 380.00 | 1,520.00"_s,
            u"Summary for the period"_s,
            u"Charge slips | 3 | Gross amount | 6,910.00"_s,
            u"Patients charged | 3 | Less discounts | 1,312.00"_s,
            u"Lines posted | 6 | NET INCOME | 5,598.00"_s,
            u"Prepared by: | Noted by:"_s,
            u"Signature over printed name | Head, VEKU Unit"_s,
            u"VEKU Unit Income Report · 01/01/2025 to 01/31/2025 | Page 1 of 1"_s,
        }));
}

TEST_P(ReportPrintingTest, AReportTooLongForOnePageRepeatsItsHeadingsOnEveryPage)
{
    addUnitPatients();
    // One entry a minute from 08:00 to 09:39: entry 99 falls at 8 + 99 / 60 = 9 hours and 39
    // minutes. No two share a time, so the order of the rows is settled, and the numbered remark
    // shows where each one ended up.
    for (int i = 0; i < 100; ++i)
        logEntry(u"000001"_s, u"1000001"_s, u"500101B"_s,
                 u"2025-01-02 %1:%2:00"_s.arg(8 + i / 60, 2, 10, QChar(u'0')).arg(i % 60, 2, 10, QChar(u'0')),
                 u"V"_s, u"130/80"_s, u"58 kg"_s, u"Review %1"_s.arg(i + 1));
    // A second, short day, so that the report goes on after the long one: 100 + 5 gives the 105
    // rows expected.
    for (int i = 0; i < 5; ++i)
        logEntry(u"000002"_s, u"1000002"_s, u"300101"_s, u"2025-01-03 09:0%1:00"_s.arg(i), u"V"_s,
                 u"150/90"_s, u"71 kg"_s, u"Ward review"_s);

    const report::ReportPages &pages =
        load(u"VEKUVisits.rpt"_s, january + QList<ado::Variant>{gCompany, gAddress1, u"Test Nurse"_s});
    const int count = int(pages.pages.size());
    ASSERT_EQ(count, 3);
    // Matches a line that starts with a time, such as "08:00 | ". The column headings start with
    // the word Time and the day headings with a weekday, so neither is taken for a row.
    const QRegularExpression row(u"^\\d\\d:\\d\\d \\| "_s);
    QStringList reviews;
    for (int page = 0; page < count; ++page) {
        const QStringList text = testsupport::pageLines(pages.pages[page]);
        ASSERT_GE(text.size(), 6);
        EXPECT_EQ(text[0], u"MERCY GENERAL"_s);
        EXPECT_EQ(text[3], u"Period covered: January 1, 2025 to January 31, 2025"_s);
        EXPECT_EQ(text[4],
                  u"Time | VEKU No. | Hosp. No. | Patient | Adm. No. | Entry | BP | Weight | Remarks"_s);
        EXPECT_TRUE(text.constLast().endsWith(u" | Page %1 of %2"_s.arg(page + 1).arg(count)));
        // Collects the last column, the remark, of each row over all the pages, so that rows lost
        // or printed twice at a page break change the list.
        for (const QString &line : text)
            if (row.match(line).hasMatch())
                reviews << line.section(u" | "_s, -1);
    }
    ASSERT_EQ(reviews.size(), 105);
    EXPECT_EQ(reviews.first(), u"Review 1"_s);
    EXPECT_EQ(reviews[99], u"Review 100"_s); // every row once, in order, across the pages
    const QStringList first = testsupport::pageLines(pages.pages[0]);
    // The first page has the day's heading under the column headings. The second has a row in that
    // place, so a day that runs over a page is not announced again.
    EXPECT_EQ(first[5], u"Thursday, January 2, 2025"_s);
    const QStringList second = testsupport::pageLines(pages.pages[1]);
    EXPECT_TRUE(row.match(second[5]).hasMatch()) << second[5].toStdString(); // the day goes on
    const QStringList last = testsupport::pageLines(pages.pages[count - 1]);
    // The day's count covers all its rows, not just those on the page where it is printed.
    EXPECT_TRUE(last.contains(u"Entries on January 2, 2025: 100 (registrations 0, visits 100)"_s));
    EXPECT_TRUE(last.contains(u"Follow-up visits | 105 | Total entries | 105"_s));
}

// The reports are laid out from a real database, so each test runs once on every engine in the
// list.
INSTANTIATE_TEST_SUITE_P(Engines, ReportPrintingTest, testsupport::allEngines(), testsupport::engineName);

} // namespace
