/*
 * Sets up the department, opens the working session after login and runs reports, all through the
 * globals in modGlobals. SetDepartment comes before StartSession, which hands the department code
 * to the radiology search, and StartSession needs a connected gCurrentUser. A report takes two
 * steps: LoadReport fills gReport, then ShowReport displays or prints it, and closing the viewer
 * empties gReport again.
 */
#include "program/modMain.h"

#include "his/CodeSearchComponent.h"
#include "his/ConfinementComponent.h"
#include "his/ConfinementResultsComponent.h"
#include "his/CurrentUserComponent.h"
#include "his/DrugComponent.h"
#include "his/DrugListComponent.h"
#include "his/KeyHelperComponent.h"
#include "his/LabResultViewerComponent.h"
#include "his/NursingRequestComponent.h"
#include "his/NursingResultsComponent.h"
#include "his/PatientComponent.h"
#include "his/PatientSearchComponent.h"
#include "his/RadiologySearchComponent.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/report/ReportApplication.h"
#include "platform/report/ReportDatabase.h"
#include "platform/report/ReportDatabaseTable.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportParameterField.h"
#include "platform/settings/ReportLogonSettings.h"
#include "program/frmReportViewer.h"
#include "program/modGlobals.h"

#include <QCoreApplication>

namespace modMain {

using namespace modGlobals;

namespace {

void readHospitalIdentity()
{
    ado::Recordset info;
    // Only the row the recordset opens on is read; the query has no filter or order.
    info.Open(QStringLiteral("Select * from PATIENT_DATA..tbHospitalInfo"), *gCurrentUser->SQLConnection());
    gCompany = info.Fields(QStringLiteral("Company")).Value().toText();
    gAddress1 = info.Fields(QStringLiteral("address1")).Value().toText();
    gTitle = info.Fields(QStringLiteral("Title")).Value().toText();
    gTinNo = info.Fields(QStringLiteral("TinNo")).Value().toText();
    gMtsServerName = info.Fields(QStringLiteral("MtsServerName")).Value().toText();
    info.Close();
}

// Four of the constructors take gMtsServerName, so readHospitalIdentity has to run first.
void createComponents()
{
    gLabResultViewer = std::make_shared<his::LabResultViewerComponent>();
    gKeyHelper = std::make_shared<his::KeyHelperComponent>();
    gPatient = std::make_shared<his::PatientComponent>();
    gPatientSearch = std::make_shared<his::PatientSearchComponent>();
    gCodeSearch = std::make_shared<his::CodeSearchComponent>();
    gRadiologySearch = std::make_shared<his::RadiologySearchComponent>(QString());
    gNursingRequest = std::make_shared<his::NursingRequestComponent>(gMtsServerName);
    gNursingResults = std::make_shared<his::NursingResultsComponent>(gMtsServerName);
    gConfinement = std::make_shared<his::ConfinementComponent>(gMtsServerName);
    gConfinementResults = std::make_shared<his::ConfinementResultsComponent>(gMtsServerName);
}

// Hands the search components the login's connection along with the company and department read so
// far; gDepartmentCode is passed as it stands at this moment, so a later change does not reach the
// component from here.
void configureSearchComponents()
{
    gCodeSearch->setMTS_Server(QString());
    gCodeSearch->Initialize_Classes();
    gCodeSearch->setCompanyName(gCompany);
    gCodeSearch->setSearchMode(true);
    gCodeSearch->setConnection(gCurrentUser->SQLConnection());

    gRadiologySearch->Initialize_Classes();
    gRadiologySearch->setInitConnection(gCurrentUser->SQLConnection());
    gRadiologySearch->setHospital(gCompany);
    gRadiologySearch->setRevenueID(gDepartmentCode);
}

} // namespace

void SetDepartment(const QString &departmentCode)
{
    // Any other code leaves the three globals as they were. With "46" the type becomes "D", the
    // code "CY" and the flag true.
    if (departmentCode == QLatin1String("46")) {
        gDeptType = QStringLiteral("D");
        gDepartmentCode = QStringLiteral("CY");
        gDeptFlag = true;
    }
}

bool StartSession()
{
    // The default database is set before the first query runs on this connection.
    gCurrentUser->SQLConnection()->setDefaultDatabase(QStringLiteral("CLINICAL_AREA"));
    readHospitalIdentity();
    createComponents();
    configureSearchComponents();

    // On failure the components made above stay in their globals, but this call has not yet
    // assigned gConnection, gAdmission, gPatientMaster or the drug and supply lists.
    if (!gPatientSearch->InitConnection(gCurrentUser->SQLConnection()->ConnectionString(), gMtsServerName)
             .toBool())
        return false;

    // The pointer is shared, not the connection copied, so the cursor location set next applies to
    // every holder of this object. Assigning it also keeps AutoNew from creating a connection of
    // its own.
    gConnection = gCurrentUser->SQLConnection();
    gConnection->setCursorLocation(ado::Connection::adUseClient);
    gPatient->OpenConnection(gConnection->ConnectionString());
    // Both objects come out of gPatient, which has its connection opened first.
    gAdmission = gPatient->clsAdmission();
    gPatientMaster = gPatient->clsPatientMaster();

    gDrugList = std::make_shared<his::DrugListComponent>();
    gDrug = std::make_shared<his::DrugComponent>();
    gSupplyList = std::make_shared<his::DrugListComponent>();

    return true;
}

QString ProgramFolder()
{
    return QCoreApplication::applicationDirPath();
}

void LoadReport(const QString &templatePath, const QString &database, const QList<ado::Variant> &values)
{
    // The index of the last value, or -1 for an empty list, in which case the parameter fields are
    // left untouched below.
    const qsizetype highest = values.size() - 1;
    report::ReportApplication application;
    application.setConnectionString(gCurrentUser->SQLConnection()->ConnectionString());
    // This replaces whatever report gReport still held.
    gReport = application.OpenReport(templatePath, 1);
    gReport->setReportTitle(gCompany);

    const settings::ReportLogonSettings logon = settings::ReportLogonSettings::load();
    // Each table gets its own logon. Without a logon file the user and password are empty texts.
    for (report::ReportDatabaseTable *table : gReport->Database().Tables())
        table->SetLogOnInfo(gCurrentUser->ServerName(), database, logon.user, logon.password);

    if (highest < 0)
        return;
    // Values and fields are paired until either runs out: with two values and three fields,
    // highest is 1, the loop stops at index 2 and the third field gets nothing. Surplus values are
    // ignored.
    qsizetype index = 0;
    for (report::ReportParameterField *field : gReport->ParameterFields()) {
        if (index > highest)
            break;
        field->AddCurrentValue(values.at(index));
        ++index;
    }
}

void ShowReport(bool showGroupTree, const QString &caption, bool directPrint)
{
    // The viewer lives on the stack, which works because the modal Show does not return before it
    // has closed. All three settings precede Show, since loading the window reads the group tree
    // and print choices.
    frmReportViewer viewer;
    viewer.setShowGroupTree(showGroupTree);
    viewer.setCaption(caption);
    viewer.setDirectPrint(directPrint);
    viewer.Show(forms::Form::vbModal);
}

} // namespace modMain
