#pragma once

#include "program/AutoNew.h"

#include <QString>

#include <memory>

namespace ado {
class Connection;
}
namespace his {
class CodeSearchComponent;
class ConfinementComponent;
class ConfinementResultsComponent;
class CurrentUserComponent;
class DrugComponent;
class DrugListComponent;
class KeyHelperComponent;
class LabResultViewerComponent;
class NursingRequestComponent;
class NursingResultsComponent;
class PatientComponent;
class PatientSearchComponent;
class RadiologySearchComponent;
class clsAdmission;
class clsPatientMaster;
} // namespace his
namespace report {
class ReportDocument;
}
class clsComputeDiscount;
class clsRevenueCode;

// The process-wide state every part of the program reads: the department, the login and its
// connection, the outside components, the hospital's identity, the open report and the
// load-once flags of the services window. Everything lives for the whole run.
namespace modGlobals {

inline QString gDepartmentCode;
inline QString gDeptType;
inline AutoNew<ado::Connection> gConnection;
inline std::shared_ptr<his::CurrentUserComponent> gCurrentUser;
inline std::shared_ptr<his::PatientComponent> gPatient;
inline std::shared_ptr<his::clsAdmission> gAdmission;
inline std::shared_ptr<his::clsPatientMaster> gPatientMaster;
inline std::shared_ptr<his::KeyHelperComponent> gKeyHelper;
inline std::shared_ptr<his::CodeSearchComponent> gCodeSearch;
inline std::shared_ptr<his::PatientSearchComponent> gPatientSearch;
inline std::shared_ptr<his::RadiologySearchComponent> gRadiologySearch;
inline AutoNew<clsComputeDiscount> gComputeDiscount;
inline bool gGenericSearchMode = false;
inline std::shared_ptr<his::NursingRequestComponent> gNursingRequest;
inline std::shared_ptr<his::NursingResultsComponent> gNursingResults;
inline std::shared_ptr<his::ConfinementComponent> gConfinement;
inline std::shared_ptr<his::ConfinementResultsComponent> gConfinementResults;
inline std::shared_ptr<his::LabResultViewerComponent> gLabResultViewer;
inline std::shared_ptr<his::DrugListComponent> gDrugList;
inline std::shared_ptr<his::DrugComponent> gDrug;
inline std::shared_ptr<his::DrugListComponent> gSupplyList;
inline bool gDeptFlag = false;
inline AutoNew<clsRevenueCode> gRevenueCode;
inline std::shared_ptr<report::ReportDocument> gReport;
inline QString gCompany;
inline QString gAddress1;
inline QString gUnmarkedRevenueID;
inline QString gTitle;
inline QString gTinNo;
inline QString gMtsServerName;
inline bool gLoadUltrasound = false;
inline bool gLoadCT = false;
inline bool gLoadLab = false;
inline bool gLoadXray = false;
inline bool gLoadSpare = false;
inline bool gLoadRequests = false;
inline bool gLoadClinical = false;
inline bool gLoadNuclear = false;

// Back to the state the process starts with (the program's end, and between tests).
void reset();

} // namespace modGlobals
