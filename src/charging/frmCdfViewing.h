/*
 * Declares a display form that is fed entirely through its setters. The amounts wait in the
 * private fields until the form loads and are written to the boxes at that moment.
 */
#pragma once

#include "platform/base/Money.h"
#include "platform/forms/Control.h"
#include "platform/forms/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The fund details of a patient from five amounts the caller gives before it loads.
class frmCdfViewing : public forms::Form
{
    Q_OBJECT

public:
    static frmCdfViewing &instance();

    frmCdfViewing();

    // The setters only store the amount. Calling one after the form has loaded leaves the visible
    // box unchanged.
    void setHospBill(base::Money amount) { m_hospBill = amount; }
    void setTotalCDF(base::Money amount) { m_totalCdf = amount; }
    void setPaidCDF(base::Money amount) { m_paidCdf = amount; }
    void setCDFBalance(base::Money amount) { m_cdfBalance = amount; }
    void setNetHospBill(base::Money amount) { m_netHospBill = amount; }

    // These holders get their widgets in createControls, from the rows of the shared fund layout.
    forms::Control<QLabel> lblTitle{this};
    forms::Control<QLabel> lblHospBill{this};
    forms::Control<QLabel> lblTotalCDF{this};
    forms::Control<QLabel> lblPaidCDF{this};
    forms::Control<QLabel> lblCDFBalance{this};
    forms::Control<QLabel> lblNetHospBill{this};
    forms::Control<QLineEdit> txtHospBill{this};
    forms::Control<QLineEdit> txtTotalCDF{this};
    forms::Control<QLineEdit> txtPaidCDF{this};
    forms::Control<QLineEdit> txtCDFBalance{this};
    forms::Control<QLineEdit> txtNetHospBill{this};
    forms::Control<QPushButton> cmdClose{this};

    void cmdClose_Click();

protected:
    void createControls() override;
    void Form_Load() override;

private:
    // The five amounts are independent: no check is made that the balance equals the total less
    // the utilized part.
    base::Money m_hospBill;
    base::Money m_totalCdf;
    base::Money m_paidCdf;
    base::Money m_cdfBalance;
    base::Money m_netHospBill;
};
