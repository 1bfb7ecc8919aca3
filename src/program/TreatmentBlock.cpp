/*
 * Builds the treatment controls a record window holds and turns their contents into a procedure
 * call. A window first has createTreatmentControls fill the control members, and
 * registerPatientCall later reads those same members, so it must not run before the controls
 * exist. The call is returned without being executed, which lets the window add its own values
 * first.
 */
#include "program/TreatmentBlock.h"

#include "his/CurrentUserComponent.h"
#include "platform/ado/ProcedureCall.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/OptionGroup.h"
#include "program/modGlobals.h"
#include "program/RecordLayout.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

void TreatmentBlock::createTreatmentControls(QWidget *parent, int firstRow,
                                             const QStringList &catheterCaptions)
{
    // Offsets count from the block's own first row, so a window moves the whole block by changing
    // firstRow. The last offset used is 9, and the purpose frame there is two rows high, which
    // gives the 11 of Rows.
    const auto row = [firstRow](int offset) { return firstRow + offset; };
    txtDiagnosis = RecordLayout::addBox(parent, u"Diagnosis"_s, 0, row(0), 3);
    dtAcutePDStart = RecordLayout::addPicker(parent, u"Acute PD Start"_s, 0, row(1));
    dtChronicPDStart = RecordLayout::addPicker(parent, u"Chronic PD Start"_s, 1, row(1));
    // The captions are data as well as display: registerPatientCall sends the checked one, so
    // rewording a caption here changes what the procedure receives.
    optChronicPD =
        RecordLayout::addOptions(parent, u"Type of Chronic PD"_s,
                                 {u"  VEKU"_s, u"  CIPD-C"_s, u"  CIPD-M"_s, u"  CCPD"_s, u"  NIPD"_s},
                                 RecordLayout::Margin, row(2), RecordLayout::LeftFrameWidth, 1200);
    // The frame is 4200 twips wide and each button takes 1360 after a margin of 120, so three
    // captions fit exactly: 120 + 3 * 1360 = 4200. A fourth would run past the edge.
    optCatheter =
        RecordLayout::addOptions(parent, u"Type of Catheter"_s, catheterCaptions,
                                 RecordLayout::RightFrameLeft, row(2), RecordLayout::RightFrameWidth, 1360);
    // Row 3 is skipped because the two option frames above start at row 2 and are two rows high.
    txtWeight = RecordLayout::addBox(parent, u"Weight"_s, 0, row(4));
    txtDiet = RecordLayout::addBox(parent, u"Diet"_s, 1, row(4));
    txtBloodPressure = RecordLayout::addBox(parent, u"Blood Pressure"_s, 2, row(4));
    txtFluidRestriction = RecordLayout::addBox(parent, u"Fluid Restriction"_s, 0, row(5));
    dtShifted = RecordLayout::addPicker(parent, u"Date Shifted"_s, 1, row(5));
    txtBloodType = RecordLayout::addBox(parent, u"Blood Type"_s, 2, row(5));
    txtHBsAg = RecordLayout::addBox(parent, u"HBsAg"_s, 0, row(6));
    txtNewdialysis = RecordLayout::addBox(parent, u"New Dialysis"_s, 1, row(6));
    txtReson = RecordLayout::addBox(parent, u"Reason"_s, 2, row(6));
    dtShiftedBack = RecordLayout::addPicker(parent, u"Date Shifted Back"_s, 0, row(7));
    dtTransplant = RecordLayout::addPicker(parent, u"Transplant Date"_s, 1, row(7));
    dtRejected = RecordLayout::addPicker(parent, u"Date Rejected"_s, 2, row(7));
    txtComments = RecordLayout::addBox(parent, u"Remarks"_s, 0, row(8), 3);
    optPurpose =
        RecordLayout::addOptions(parent, u"Purpose"_s, {u" Presciption"_s, u" Inquiry"_s, u"Treatment"_s},
                                 RecordLayout::Margin, row(9), RecordLayout::LeftFrameWidth, 1500);
}

ado::ProcedureCall TreatmentBlock::registerPatientCall() const
{
    // The value names are the procedure's parameter names and must match it, whatever the controls
    // are called. gCurrentUser must already be set, since its employee code is read here.
    ado::ProcedureCall call(u"CLINICAL_AREA..sp_VEKU_RegisterPatient"_s);
    call.set(u"Spare1"_s, QString())
        .set(u"Diagnosis"_s, txtDiagnosis->text())
        .set(u"AcutePDStartDate"_s, dtAcutePDStart->ValueText())
        .set(u"ChronicPDStartDate"_s, dtChronicPDStart->ValueText())
        .set(u"ChronicPDCaption"_s, optChronicPD->CheckedCaption())
        .set(u"Catheter"_s, optCatheter->CheckedCaption())
        .set(u"Weight"_s, txtWeight->text())
        .set(u"Spare2"_s, QString())
        .set(u"Diet"_s, txtDiet->text())
        .set(u"BP"_s, txtBloodPressure->text())
        .set(u"FluidRestriction"_s, txtFluidRestriction->text())
        .set(u"DialysisShiftDate"_s, dtShifted->ValueText())
        .set(u"BloodType"_s, txtBloodType->text())
        .set(u"HBsAg"_s, txtHBsAg->text())
        .set(u"Dialysis"_s, txtNewdialysis->text())
        .set(u"ShiftReason"_s, txtReson->text())
        .set(u"ShiftBackDate"_s, dtShiftedBack->ValueText())
        .set(u"TransplantDate"_s, dtTransplant->ValueText())
        .set(u"RejectionDate"_s, dtRejected->ValueText())
        .set(u"Remarks"_s, txtComments->text())
        .set(u"UserID"_s, modGlobals::gCurrentUser->EmployeeCode());
    return call;
}
