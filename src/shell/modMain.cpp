#include "shell/modMain.h"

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
#include "program/modGlobals.h"
#include "shell/mdiVEKU.h"

namespace modMain {

using namespace modGlobals;

namespace {

void readHospitalIdentity()
{
    ado::Recordset info;
    info.Open(QStringLiteral("Select * from PATIENT_DATA..tbHospitalInfo"), *gCurrentUser->SQLConnection());
    gCompany = info.Fields(QStringLiteral("Company")).Value().toText();
    gAddress1 = info.Fields(QStringLiteral("address1")).Value().toText();
    gTitle = info.Fields(QStringLiteral("Title")).Value().toText();
    gTinNo = info.Fields(QStringLiteral("TinNo")).Value().toText();
    gMtsServerName = info.Fields(QStringLiteral("MtsServerName")).Value().toText();
    info.Close();
}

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

void Main()
{
    SetDepartment(QStringLiteral("46"));
    gCurrentUser = std::make_shared<his::CurrentUserComponent>();
    gCurrentUser->setPasswordDeptCode(QStringLiteral("46"));
    gCurrentUser->ShowMain();
    if (!gCurrentUser->Connected().toBool())
        return;

    gCurrentUser->SQLConnection()->setDefaultDatabase(QStringLiteral("CLINICAL_AREA"));
    readHospitalIdentity();
    createComponents();
    configureSearchComponents();

    if (!gPatientSearch->InitConnection(gCurrentUser->SQLConnection()->ConnectionString(), gMtsServerName)
             .toBool())
        return;

    gConnection = gCurrentUser->SQLConnection();
    gConnection->setCursorLocation(ado::Connection::adUseClient);
    gPatient->OpenConnection(gConnection->ConnectionString());
    gAdmission = gPatient->clsAdmission();
    gPatientMaster = gPatient->clsPatientMaster();

    gDrugList = std::make_shared<his::DrugListComponent>();
    gDrug = std::make_shared<his::DrugComponent>();
    gSupplyList = std::make_shared<his::DrugListComponent>();

    mdiVEKU::instance().Show();
}

} // namespace modMain
