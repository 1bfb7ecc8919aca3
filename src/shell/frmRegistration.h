#pragma once

// Registers a patient with the unit, or updates the registration the unit already has: the
// patient's details and dialysis record, saved in one call of the registration procedure.
#include "platform/forms/Control.h"
#include "platform/forms/DefaultInstances.h"
#include "platform/forms/Form.h"
#include "program/TreatmentBlock.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ado {
class Recordset;
}

class frmRegistration : public forms::Form, public TreatmentBlock
{
    Q_OBJECT

public:
    static frmRegistration &instance() { return forms::DefaultInstances::get<frmRegistration>(); }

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
    forms::Control<controls::OptionGroup> optWithPeritonitis{this};
    forms::Control<QPushButton> cmdSave{this};
    forms::Control<QPushButton> cmdClose{this};

    void cmdSave_Click();
    void cmdClose_Click();

protected:
    void createControls() override;
    void Form_Load() override;

private:
    void createPatientControls();
    void connectHandlers();
    void loadTreatment(const ado::Recordset &rs);
    void SaveRegistration();

    QString m_hospNum;
    bool m_withVEKUNum = false;
};
