#pragma once

// Records one visit of a patient the unit has registered, at most one a day per admission, and
// lists the patient's earlier visits.
#include "platform/forms/Control.h"
#include "platform/forms/Form.h"

#include <QString>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace controls {
class DatePicker;
class FlexGrid;
class OptionGroup;
} // namespace controls

class frmVEKUVisit : public forms::Form
{
    Q_OBJECT

public:
    static frmVEKUVisit &instance();

    frmVEKUVisit();

    QString HospNum() const { return m_hospNum; }
    void setHospNum(const QString &hospNum) { m_hospNum = hospNum; }
    // The admission the visit belongs to.
    QString IdNum() const { return m_idNum; }
    void setIdNum(const QString &idNum) { m_idNum = idNum; }
    // Kept only; the visit takes its number from txtVEKUNum.
    QString VEKUNum() const { return m_vekuNum; }
    void setVEKUNum(const QString &vekuNum) { m_vekuNum = vekuNum; }

    forms::Control<QLineEdit> txtVEKUNum{this};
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
    forms::Control<QPushButton> cmdSave{this};
    forms::Control<QPushButton> cmdClose{this};
    forms::Control<QPushButton> cmdView{this};
    forms::Control<QGroupBox> fraVisits{this};
    forms::Control<controls::FlexGrid> grdTable{this};

    void cmdSave_Click();
    void cmdClose_Click();
    void cmdView_Click();

protected:
    void createControls() override;

private:
    void createTreatmentControls();
    void createVisitList();
    bool IsVisitRegisteredToday();
    void SaveVisit();

    QString m_hospNum;
    QString m_idNum;
    QString m_vekuNum;
};
