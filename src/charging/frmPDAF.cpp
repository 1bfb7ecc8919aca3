/*
 * Shows a patient's fund figures, fetched afresh each time the form loads. The caller supplies the
 * patient's two numbers first; loading passes them with the current department to the fund object,
 * has it compute, and copies the results to the boxes.
 */
#include "charging/frmPDAF.h"

#include "charging/FundDetailsLayout.h"
#include "platform/forms/DefaultInstances.h"
#include "platform/forms/ErrorGuard.h"
#include "program/modGlobals.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

frmPDAF &frmPDAF::instance()
{
    return forms::DefaultInstances::get<frmPDAF>();
}

frmPDAF::frmPDAF()
{
    setObjectName(u"frmPDAF"_s);
    setCaption(u"Viewing"_s);
    setTitleBarClose([this] { cmdClose_Click(); });
}

void frmPDAF::createControls()
{
    // Four rows here, without the utilized amount, so the balance is row 2 and the net bill row 3.
    const FundDetailsLayout layout(this, {u"Cost Center Charges :"_s, u"Total CDF :"_s, u"CDF Balance :"_s,
                                          u"Net Hosp. Bill After CDF :"_s});
    lblTitle = layout.title();
    lblHospBill = layout.rows().at(0).label;
    txtHospBill = layout.rows().at(0).box;
    lblTotalCDF = layout.rows().at(1).label;
    txtTotalCDF = layout.rows().at(1).box;
    lblCDFBalance = layout.rows().at(2).label;
    txtCDFBalance = layout.rows().at(2).box;
    lblNetHospBill = layout.rows().at(3).label;
    txtNetHospBill = layout.rows().at(3).box;
    cmdClose = layout.close();
    forms::connectGuarded(layout.close(), &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

void frmPDAF::Form_Load()
{
    // The patient and department must be set before Show_FundBalance, and the outputs read after
    // it, or the boxes would show figures for earlier inputs.
    objPDAF->setHospNum(m_hospNum);
    objPDAF->setIdNum(m_idNum);
    objPDAF->setDeptID(modGlobals::gDepartmentCode);
    objPDAF->Show_FundBalance();
    txtHospBill->setText(objPDAF->OutputHospBill().toPlainString());
    txtTotalCDF->setText(objPDAF->OutputTotalFund().toPlainString());
    txtCDFBalance->setText(objPDAF->OutputFundBalance().toPlainString());
    txtNetHospBill->setText(objPDAF->OutputNetBill().toPlainString());
}

void frmPDAF::cmdClose_Click()
{
    Unload();
}
