/*
 * Puts the global state back to its starting values.
 */
#include "program/modGlobals.h"

#include "platform/ado/Connection.h"

namespace modGlobals {

void reset()
{
    gDepartmentCode.clear();
    gDeptType.clear();
    // For the AutoNew globals a reset drops the object and the next use creates a fresh one; the
    // plain shared pointers stay null until they are assigned again. A global added to the header
    // needs its line here too, or its value outlives the reset.
    gConnection.reset();
    gCurrentUser.reset();
    gPatient.reset();
    gAdmission.reset();
    gPatientMaster.reset();
    gKeyHelper.reset();
    gCodeSearch.reset();
    gPatientSearch.reset();
    gRadiologySearch.reset();
    gComputeDiscount.reset();
    gGenericSearchMode = false;
    gNursingRequest.reset();
    gNursingResults.reset();
    gConfinement.reset();
    gConfinementResults.reset();
    gLabResultViewer.reset();
    gDrugList.reset();
    gDrug.reset();
    gSupplyList.reset();
    gDeptFlag = false;
    gRevenueCode.reset();
    gReport.reset();
    gCompany.clear();
    gAddress1.clear();
    gUnmarkedRevenueID.clear();
    gTitle.clear();
    gTinNo.clear();
    gMtsServerName.clear();
    gLoadUltrasound = false;
    gLoadCT = false;
    gLoadLab = false;
    gLoadXray = false;
    gLoadSpare = false;
    gLoadRequests = false;
    gLoadClinical = false;
    gLoadNuclear = false;
}

} // namespace modGlobals
