/*
 * Builds the frame's menus, toolbar and MDI area, and turns menu and toolbar clicks into dialogs
 * and reports. createControls lays out the controls and wires the clicks. Form_Load opens the
 * patient list and connects the two drug components over the current user's SQL connection, so the
 * login must have come first. The registration and visit commands read their numbers from the
 * patient list's instance, look the patient up and fill a modal form before showing it. The report
 * commands call modMain's LoadReport and then ShowReport, with a date dialog in front where the
 * report needs a range.
 */
#include "shell/mdiVEKU.h"

#include "his/CurrentUserComponent.h"
#include "his/DrugComponent.h"
#include "his/DrugListComponent.h"
#include "his/RadiologySearchComponent.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/Toolbar.h"
#include "platform/controls/ToolbarButton.h"
#include "platform/forms/DefaultInstances.h"
#include "platform/forms/ErrorGuard.h"
#include "platform/forms/MenuShortcuts.h"
#include "platform/forms/MsgBox.h"
#include "program/frmReportDate2.h"
#include "program/modGlobals.h"
#include "shell/frmPatientList.h"
#include "shell/frmRegistration.h"
#include "shell/frmVEKUVisit.h"
#include "shell/modMain.h"
#include "shell/ToolbarPictures.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

using namespace modGlobals;

mdiVEKU &mdiVEKU::instance()
{
    return forms::DefaultInstances::get<mdiVEKU>();
}

mdiVEKU::mdiVEKU()
{
    setObjectName(QStringLiteral("mdiVEKU"));
    setCaption(QStringLiteral("ORVE: Vekutherm"));
}

void mdiVEKU::createControls()
{
    // The order of the steps matters: createMenus adds to menuBar and createToolbar adds to this
    // layout, so both must be set first. The toolbar goes in before the MDI area, which puts it
    // above the area.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QMenuBar(this);
    layout->setMenuBar(bar);
    menuBar = bar;
    new forms::MenuShortcuts(bar);
    createMenus();
    createToolbar();
    auto *area = new QMdiArea(this);
    layout->addWidget(area);
    // The area is set here, before Form_Load shows the patient list, and Form_Unload clears it
    // again.
    forms::Form::setMdiArea(area);
    // The frame fills the screen: the patient list sizes itself to the screen.
    if (const QScreen *screen = this->screen())
        setGeometry(screen->availableGeometry());
    setWindowState(Qt::WindowMaximized);
}

void mdiVEKU::createMenus()
{
    auto menu = [this](const char *name, const QString &caption) {
        auto *created = menuBar->addMenu(caption);
        created->setObjectName(QLatin1String(name));
        return created;
    };
    // An empty shortcut text makes an empty key sequence, which leaves the item without a
    // shortcut, as for mnuVEKUPatients.
    auto action = [](QMenu *parent, const char *name, const QString &caption, const QString &shortcut) {
        auto *item = parent->addAction(caption);
        item->setObjectName(QLatin1String(name));
        item->setShortcut(QKeySequence(shortcut));
        return item;
    };

    mnuRegistration = menu("mnuRegistration", QStringLiteral("Registration"));
    mnuNew = action(mnuRegistration, "mnuNew", QStringLiteral("&New Registration"), QStringLiteral("Ctrl+N"));
    mnuVist = action(mnuRegistration, "mnuVist", QStringLiteral("Register &Visit"), QStringLiteral("Ctrl+R"));

    mnuAssessment = menu("mnuAssessment", QStringLiteral("Assessment"));
    mnuAssessmentEntry = action(mnuAssessment, "mnuAssessmentEntry", QStringLiteral("&Assessment Entry"),
                                QStringLiteral("Ctrl+A"));
    mnuAssessmentStatus = action(mnuAssessment, "mnuAssessmentStatus", QStringLiteral("Assessment &Status"),
                                 QStringLiteral("Ctrl+S"));
    // Assessment entry and status arrive with the charging windows.
    mnuAssessmentEntry->setEnabled(false);
    mnuAssessmentStatus->setEnabled(false);

    mnuReports = menu("mnuReports", QStringLiteral("Reports"));
    mnuVEKUVisits =
        action(mnuReports, "mnuVEKUVisits", QStringLiteral("&VEKU Visits"), QStringLiteral("Ctrl+C"));
    mnuIncomeReport =
        action(mnuReports, "mnuIncomeReport", QStringLiteral("&Income Report"), QStringLiteral("Ctrl+I"));
    mnuVEKUPatients = action(mnuReports, "mnuVEKUPatients", QStringLiteral("&VEKU Patients"), QString());

    forms::connectGuarded(mnuNew.get(), &QAction::triggered, this, &mdiVEKU::mnuNew_Click);
    forms::connectGuarded(mnuVist.get(), &QAction::triggered, this, &mdiVEKU::mnuVist_Click);
    forms::connectGuarded(mnuVEKUVisits.get(), &QAction::triggered, this, &mdiVEKU::mnuVEKUVisits_Click);
    forms::connectGuarded(mnuIncomeReport.get(), &QAction::triggered, this, &mdiVEKU::mnuIncomeReport_Click);
    forms::connectGuarded(mnuVEKUPatients.get(), &QAction::triggered, this, &mdiVEKU::mnuVEKUPatients_Click);
}

void mdiVEKU::createToolbar()
{
    // The pictures go in before the buttons, under the names that the buttons pass as their last
    // argument.
    auto *images = new controls::ImageList(this);
    images->Add(QStringLiteral("New"), ToolbarPictures::newRegistration());
    images->Add(QStringLiteral("Assessment"), ToolbarPictures::assessment());
    ImageList1 = images;

    auto *toolbar = new controls::Toolbar(this);
    toolbar->setObjectName(QStringLiteral("Toolbar1"));
    toolbar->setImageList(images);
    toolbar->AddButton(QStringLiteral("New"), QStringLiteral("New Registration"), QStringLiteral("New"));
    toolbar->AddButton(QStringLiteral("Assessment"), QStringLiteral("Assessment Entry"),
                       QStringLiteral("Assessment"));
    // Assessment entry arrives with the charging windows.
    toolbar->Button(QStringLiteral("Assessment"))->setEnabled(false);
    // layout() returns a plain QLayout, so this cast holds only while createControls gives the
    // window a QVBoxLayout; change both together.
    static_cast<QVBoxLayout *>(layout())->addWidget(toolbar);
    Toolbar1 = toolbar;
    forms::connectGuarded(toolbar, &controls::Toolbar::ButtonClick, this,
                          [this](controls::ToolbarButton *button) { Toolbar1_ButtonClick(button); });
}

// The patient list is shown first, so a failure message comes up after it. The first connection
// that fails ends the load: without the early return the second would still be tried and could
// schedule another unload.
void mdiVEKU::Form_Load()
{
    frmPatientList::instance().Show();
    if (!gDrugList->InitConnection(gCurrentUser->SQLConnection())) {
        forms::MsgBox(QStringLiteral("Cannot load supplies list."), forms::vbCritical);
        closeAfterLoad();
        return;
    }
    if (!gDrug->InitConnect(gCurrentUser->SQLConnection())) {
        forms::MsgBox(QStringLiteral("Cannot load supplies information."), forms::vbCritical);
        closeAfterLoad();
    }
}

void mdiVEKU::closeAfterLoad()
{
    // A zero timer fires once control is back in the event loop. That matters for Form_Unload's
    // quit(), which does nothing while no event loop is running. With this window as context, the
    // call is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, [this] { Unload(); });
}

void mdiVEKU::Form_Unload(bool &cancel)
{
    // The flag is left as it came in, so nothing here holds the closing back.
    Q_UNUSED(cancel)
    forms::Form::setMdiArea(nullptr);
    QCoreApplication::quit();
}

void mdiVEKU::Toolbar1_ButtonClick(const controls::ToolbarButton *button)
{
    // The key is upper-cased before the comparison, so the "New" given in createToolbar matches as
    // "NEW". A key without a branch here does nothing.
    const QString key = button->Key().toUpper();
    if (key == QLatin1String("NEW"))
        NewRegistration();
}

void mdiVEKU::mnuNew_Click()
{
    NewRegistration();
}

void mdiVEKU::mnuVist_Click()
{
    RegisterVisit();
}

// Shared by the menu item and the toolbar button. The patient's details come from the looked-up
// record, while the admission and VEKU numbers come from the patient list.
void mdiVEKU::NewRegistration()
{
    frmPatientList &list = frmPatientList::instance();
    QString idNum = list.IdNum();
    const QString vekuNum = list.VEKUNum();

    // The record is read through Outpatient() only after this lookup succeeds; on failure the
    // command ends without a message of its own.
    if (!gRadiologySearch->PatientListing(idNum, 204, false).toBool())
        return;
    const his::PatientRecord &patient = gRadiologySearch->Outpatient();
    frmRegistration &registration = frmRegistration::instance();
    registration.setHospNum(patient.HospitalNumber());
    // An empty VEKU number in the list sets this to false, and the label below is then blank.
    registration.setWithVEKUNum(!vekuNum.isEmpty());
    registration.lblVEKUNum->setText(vekuNum);
    registration.txtHospNum->setText(patient.HospitalNumber());
    registration.txtLastName->setText(patient.LastName());
    registration.txtFirstName->setText(patient.FirstName());
    registration.txtMiddleName->setText(patient.MiddleName());
    registration.txtAge->setText(patient.Age());
    registration.txtSex->setText(patient.Sex());
    registration.txtIDNum->setText(idNum);
    registration.Show(forms::Form::vbModal);
}

// Unlike NewRegistration, this takes the hospital number from the patient list and refuses a
// patient without a VEKU number. The lookup runs before that test, so when it fails the "Register
// First" message does not appear.
void mdiVEKU::RegisterVisit()
{
    frmPatientList &list = frmPatientList::instance();
    const QString hospNum = list.HospNum();
    QString idNum = list.IdNum();
    const QString vekuNum = list.VEKUNum();

    if (!gRadiologySearch->PatientListing(idNum, 204, false).toBool())
        return;
    if (vekuNum.isEmpty()) {
        forms::MsgBox(QStringLiteral("Patient does not exist in VEKU record. Register First."),
                      forms::vbInformation, QStringLiteral("Message"));
        return;
    }
    frmVEKUVisit &visit = frmVEKUVisit::instance();
    // The form must be filled before Show, because a modal Show returns only after the form has
    // closed.
    visit.txtVEKUNum->setText(vekuNum);
    visit.setHospNum(hospNum);
    visit.setIdNum(idNum);
    visit.Show(forms::Form::vbModal);
}

void mdiVEKU::mnuVEKUPatients_Click()
{
    // This report takes no dates, so it bypasses showDatedReport and passes an empty value list.
    modMain::LoadReport(modMain::ProgramFolder() + QStringLiteral("/VEKUPatients.rpt"),
                        QStringLiteral("CLINICAL_AREA"), {});
    modMain::ShowReport(true, QStringLiteral("List of VEKU Patients"), true);
}

void mdiVEKU::mnuVEKUVisits_Click()
{
    // With the two dates in front, this report receives five values: start, end, company, address
    // and employee name. Their order must match what the report file expects.
    showDatedReport(QStringLiteral("/VEKUVisits.rpt"), QStringLiteral("VEKU Visits Report"),
                    {gCompany, gAddress1, gCurrentUser->employeename()});
}

void mdiVEKU::mnuIncomeReport_Click()
{
    showDatedReport(QStringLiteral("/Incomereport.rpt"), QStringLiteral("IncomeReport"), {});
}

void mdiVEKU::showDatedReport(const QString &fileName, const QString &caption,
                              const QList<ado::Variant> &moreValues)
{
    // The modal Show returns when the dialog closes, so CloseForm and the two dates must be read
    // after it.
    frmReportDate2 &dates = frmReportDate2::instance();
    dates.Show(forms::Form::vbModal);
    if (dates.CloseForm())
        return;
    QList<ado::Variant> values{dates.startdate(), dates.enddate()};
    values.append(moreValues);
    modMain::LoadReport(modMain::ProgramFolder() + fileName, QStringLiteral("CLINICAL_AREA"), values);
    modMain::ShowReport(true, caption, true);
}
