#pragma once

// Registers a patient with the unit, or updates the registration the unit already has: the
// patient's details and dialysis record, saved in one call of the registration procedure.
#include "platform/forms/Control.h"
#include "platform/forms/Form.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace controls {
class DatePicker;
class OptionGroup;
} // namespace controls

class frmRegistration : public forms::Form
{
    Q_OBJECT

public:
    static frmRegistration &instance();

    frmRegistration();

    // The hospital number the load looks up; set before the window loads.
    QString HospNum() const { return m_hospNum; }
    void setHospNum(const QString &hospNum) { m_hospNum = hospNum; }
    // Whether the patient already has a VEKU number; kept only.
    bool WithVEKUNum() const { return m_withVEKUNum; }
    void setWithVEKUNum(bool withVEKUNum) { m_withVEKUNum = withVEKUNum; }

    forms::Control<QLabel> lblVEKUNum{this};
    forms::Control<QLineEdit> txtHospNum{this};
    forms::Control<QLineEdit> txtIDNum{this};
    forms::Control<QLineEdit> txtLastName{this};
    forms::Control<QLineEdit> txtFirstName{this};
    forms::Control<QLineEdit> txtMiddleName{this};
    forms::Control<QLineEdit> txtAddress1{this};
    forms::Control<QLineEdit> txtAddress2{this};
    forms::Control<QLineEdit> txtAddress3{this};
    forms::Control<QLineEdit> txtAge{this};
    forms::Control<QLineEdit> txtSex{this};
    forms::Control<QLineEdit> txtOccupation{this};
    forms::Control<QLineEdit> txtNextKin{this};
    forms::Control<QLineEdit> txtStatus{this};
    forms::Control<QLineEdit> txtDiagnosis{this};
    forms::Control<controls::DatePicker> dtAcutePDStart{this};
    forms::Control<controls::DatePicker> dtChronicPDStart{this};
    forms::Control<controls::OptionGroup> optChronicPD{this};
    forms::Control<controls::OptionGroup> optCatheter{this};
    forms::Control<QLineEdit> txtWeight{this};
    forms::Control<QLineEdit> txtDiet{this};
    forms::Control<QLineEdit> txtBloodPressure{this};
    forms::Control<QLineEdit> txtFluidRestriction{this};
    forms::Control<controls::DatePicker> dtShifted{this};
    forms::Control<QLineEdit> txtBloodType{this};
    forms::Control<QLineEdit> txtHBsAg{this};
    forms::Control<QLineEdit> txtNewdialysis{this};
    forms::Control<QLineEdit> txtReson{this};
    forms::Control<controls::DatePicker> dtShiftedBack{this};
    forms::Control<controls::DatePicker> dtTransplant{this};
    forms::Control<controls::DatePicker> dtRejected{this};
    forms::Control<QLineEdit> txtComments{this};
    forms::Control<controls::OptionGroup> optPurpose{this};
    forms::Control<controls::OptionGroup> optWithPeritonitis{this};
    forms::Control<QPushButton> cmdSave{this};
    forms::Control<QPushButton> cmdClose{this};

    void cmdSave_Click();
    void cmdClose_Click();
    void txtDiagnosis_KeyPress(int &KeyAscii);
    void txtWeight_KeyPress(int &KeyAscii);
    void txtDiet_KeyPress(int &KeyAscii);
    void txtBloodPressure_KeyPress(int &KeyAscii);
    void txtFluidRestriction_KeyPress(int &KeyAscii);
    void txtBloodType_KeyPress(int &KeyAscii);
    void txtHBsAg_KeyPress(int &KeyAscii);
    void txtNewdialysis_KeyPress(int &KeyAscii);
    void txtReson_KeyPress(int &KeyAscii);
    void txtComments_KeyPress(int &KeyAscii);

protected:
    void createControls() override;
    void Form_Load() override;

private:
    void createPatientControls();
    void createTreatmentControls();
    void connectHandlers();
    void SaveRegistration();

    QString m_hospNum;
    bool m_withVEKUNum = false;
};
