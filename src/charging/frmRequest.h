#pragma once

// The charge entry window: the lines of new charges for the patient open in the services
// window, their totals and discount, the requesting doctor, the charges posted so far, and
// the save of the lines as one charge slip.
#include "charging/ChargeLine.h"
#include "charging/clsPDAF.h"
#include "platform/base/Money.h"
#include "platform/controls/ctlGrid.h"
#include "platform/controls/FlexGrid.h"
#include "platform/forms/Control.h"
#include "platform/forms/Form.h"
#include "program/AutoNew.h"
#include "program/ChargeHeader.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmRequest : public forms::Form
{
    Q_OBJECT

public:
    static frmRequest &instance();
    frmRequest();

    const QString &HospNum() const { return strHospNum; }
    void setHospNum(const QString &hospNum) { strHospNum = hospNum; }
    const QString &IdNum() const { return strIdNum; }
    void setIdNum(const QString &idNum) { strIdNum = idNum; }
    // How the window reads the services window's header, as it stands when asked.
    void setHeaderSource(std::function<ChargeHeader()> source) { m_header = std::move(source); }
    const QString &ChargeSlipNo() const { return strChargeSlipNo; }
    const QString &PatientClass() const { return strPatientClass; }

    void Initialize_TableInput();

    forms::Control<QLabel> lblRequestingDoctor{this};
    forms::Control<QLineEdit> txtDoctorID{this};
    forms::Control<QLineEdit> txtDoctor{this};
    forms::Control<QPushButton> cmdDoctor{this};
    forms::Control<QGroupBox> fraPostCharges{this};
    forms::Control<controls::ctlGrid> grdInput{this};
    forms::Control<QLineEdit> txtGross{this};
    forms::Control<QLineEdit> txtDiscount{this};
    forms::Control<QLineEdit> txtNetAmount{this};
    forms::Control<QLabel> lblCompany{this};
    forms::Control<QLabel> lblPatientClass{this};
    forms::Control<QLabel> lblDiscount{this};
    forms::Control<QPushButton> cmdCDF{this};
    forms::Control<QLabel> lblHint{this};
    forms::Control<QPushButton> cmdSave{this};
    forms::Control<QPushButton> cmdSavePrint{this};
    forms::Control<QPushButton> cmdClose{this};
    forms::Control<QPushButton> cmdList{this};
    forms::Control<QGroupBox> fraCharges{this};
    forms::Control<controls::FlexGrid> grdCharges{this};
    forms::Control<QPushButton> cmdRevoke{this};
    forms::Control<QPushButton> cmdRePrint{this};
    forms::Control<QPushButton> Command1{this};

    void grdInput_CellChanged();
    void grdInput_CellConfirmed(int &keyCode);
    void cmdDoctor_Click();
    void txtDoctorID_Change();
    void txtDoctorID_KeyPress(int &keyAscii);
    void cmdList_Click();
    void Command1_Click();
    void cmdClose_Click();
    void cmdCDF_Click();
    void cmdSave_Click();
    // True when the lines were posted; the slip number is given back through chargeSlipNo.
    bool SaveCharges(QString &chargeSlipNo);

protected:
    void createControls() override;
    void Form_Load() override;

private:
    // A line's amounts for one unit, so that each quantity change scales from them.
    struct UnitValues
    {
        base::Money price;
        base::Money netAmount;
        base::Money discount;
    };

    void LoadCharges();
    QString GetPatientClass(const QString &idNum) const;
    base::Money ComputeAmount(int col) const;
    bool LookupInventoryItem(QString &code, QString &location);
    bool LookupExam(QString &code);
    bool IsExamSelected(int row, const QString &department, const QString &examCode) const;
    void departmentStep(bool confirmed);
    void quantityStep();
    void amountStep();
    void showTotals();
    std::optional<int> quantityOf(int row) const;
    QList<ChargeLine> chargeLines() const;
    void placeWindow(int height);

    QString strHospNum;
    QString strIdNum;
    QString strAge;
    QString strSex;
    QString strPatientClass;
    QString strChargeSlipNo;
    AutoNew<clsPDAF> objPDAF;
    std::function<ChargeHeader()> m_header;
    QHash<int, UnitValues> m_units;
};
