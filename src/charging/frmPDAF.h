#pragma once

#include "charging/clsPDAF.h"
#include "platform/forms/Control.h"
#include "platform/forms/Form.h"
#include "program/AutoNew.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// The fund details of a patient for the unit's cost centre: its charges, the total fund, the
// balance and the bill that remains after the fund.
class frmPDAF : public forms::Form
{
    Q_OBJECT

public:
    static frmPDAF &instance();

    frmPDAF();

    void setIdNum(const QString &idNum) { m_idNum = idNum; }
    void setHospNum(const QString &hospNum) { m_hospNum = hospNum; }

    forms::Control<QLabel> lblTitle{this};
    forms::Control<QLabel> lblHospBill{this};
    forms::Control<QLabel> lblTotalCDF{this};
    forms::Control<QLabel> lblCDFBalance{this};
    forms::Control<QLabel> lblNetHospBill{this};
    forms::Control<QLineEdit> txtHospBill{this};
    forms::Control<QLineEdit> txtTotalCDF{this};
    forms::Control<QLineEdit> txtCDFBalance{this};
    forms::Control<QLineEdit> txtNetHospBill{this};
    forms::Control<QPushButton> cmdClose{this};

    void cmdClose_Click();

protected:
    void createControls() override;
    void Form_Load() override;

private:
    AutoNew<clsPDAF> objPDAF;
    QString m_idNum;
    QString m_hospNum;
};
