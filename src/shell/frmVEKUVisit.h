#pragma once

// Records one visit of a patient the unit has registered, at most one a day per admission, and
// lists the patient's earlier visits.
#include "platform/forms/Control.h"
#include "platform/forms/DefaultInstances.h"
#include "platform/forms/Form.h"
#include "program/TreatmentBlock.h"

#include <QString>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace controls {
class FlexGrid;
} // namespace controls

class frmVEKUVisit : public forms::Form, public TreatmentBlock
{
    Q_OBJECT

public:
    static frmVEKUVisit &instance() { return forms::DefaultInstances::get<frmVEKUVisit>(); }

    frmVEKUVisit();

    forms::Control<QLineEdit> txtVEKUNum{this};
    forms::Control<QPushButton> cmdSave{this};
    forms::Control<QPushButton> cmdClose{this};
    forms::Control<QPushButton> cmdView{this};

    QString HospNum() const { return m_hospNum; }
    void setHospNum(const QString &hospNum) { m_hospNum = hospNum; }
    // The admission the visit belongs to.
    QString IdNum() const { return m_idNum; }
    void setIdNum(const QString &idNum) { m_idNum = idNum; }
    // Kept only; the visit takes its number from txtVEKUNum.
    QString VEKUNum() const { return m_vekuNum; }
    void setVEKUNum(const QString &vekuNum) { m_vekuNum = vekuNum; }

    // The earlier visits, below the entry fields.
    forms::Control<QGroupBox> fraVisits{this};
    forms::Control<controls::FlexGrid> grdTable{this};

    void cmdSave_Click();
    void cmdClose_Click();
    void cmdView_Click();

protected:
    void createControls() override;

private:
    void createVisitList();
    bool IsVisitRegisteredToday();
    void SaveVisit();

    QString m_hospNum;
    QString m_idNum;
    QString m_vekuNum;
};
