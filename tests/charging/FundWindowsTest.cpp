// The two fund details windows: their captions and boxes, the amounts frmPDAF reads for the
// unit's cost centre as plain numbers, and frmCdfViewing's two-decimal grouped amounts.
#include "support/WindowTest.h"

#include "charging/clsPDAF.h"
#include "charging/frmCdfViewing.h"
#include "charging/frmPDAF.h"
#include "platform/forms/ModalRunner.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using base::Money;
using forms::ModalRunner;

namespace {

// Adds nothing to the base fixture; a class of its own gives these tests their own suite to
// instantiate for the engines. Each test registers a script before the modal Show, since Show does
// not return until the window closes, and the script both collects the texts and closes the
// window.
class FundWindowsTest : public testsupport::WindowTest
{
};

TEST_P(FundWindowsTest, FundDetailsShowTheUnitsChargesAndFund)
{
    db().addPatient({.hospNum = u"H1"_s, .lastName = u"FUND"_s});
    db().addAdmission({.idNum = u"400001"_s, .hospNum = u"H1"_s});
    db().addFundAccount(
        {.hospNum = u"H1"_s, .accountNum = u"A1"_s, .allocatedCents = 300000, .idNum = u"400001"_s});
    db().addFundAccount({.hospNum = u"H1"_s, .accountNum = u"A2"_s, .allocatedCents = 50050});
    // This account belongs to cost centre MD, so its 900.00 must not appear in the total shown for
    // the unit.
    db().addFundAccount(
        {.hospNum = u"H1"_s, .accountNum = u"MD"_s, .allocatedCents = 90000, .costCenter = u"MD"_s});
    db().addCharge({.idNum = u"400001"_s, .hospNum = u"H1"_s, .itemCode = u"VK01"_s, .amount = 1000.0});
    db().addCharge({.idNum = u"400001"_s,
                    .hospNum = u"H1"_s,
                    .deptCode = u"MD"_s,
                    .itemCode = u"DR1"_s,
                    .amount = 1500.0});

    // The payment has to be saved before the window opens, because frmPDAF reads its amounts from
    // the database. The 250.00 fits within the first account's 3000.00.
    clsPDAF payment;
    payment.setHospNum(u"H1"_s);
    payment.setIdNum(u"400001"_s);
    payment.setDeptID(u"CY"_s);
    payment.setRevenueID(u"CY"_s);
    payment.setRefNum(u"C9D"_s);
    payment.setItemID(u"VK01"_s);
    payment.setItemAmount(Money::fromCents(25000));
    ASSERT_TRUE(payment.With_Fund());
    payment.Save_PDAF();

    QStringList shown;
    ModalRunner::setScript<frmPDAF>([&](frmPDAF &w) {
        shown << w.Caption() << w.lblTitle->text() << w.lblHospBill->text() << w.txtHospBill->text()
              << w.lblTotalCDF->text() << w.txtTotalCDF->text() << w.lblCDFBalance->text()
              << w.txtCDFBalance->text() << w.lblNetHospBill->text() << w.txtNetHospBill->text()
              << w.cmdClose->text();
        // Closing from inside the script ends the modal loop; otherwise Show would never return.
        w.cmdClose->click();
    });
    frmPDAF &window = frmPDAF::instance();
    // The window is a shared instance that is told just the patient and the admission and works
    // out the amounts itself.
    window.setHospNum(u"H1"_s);
    window.setIdNum(u"400001"_s);
    window.Show(forms::Form::vbModal);
    // Plain numbers carry no grouping and no trailing zeros. The total of 3000.00 + 500.50 reads
    // 3500.5, the balance after 250.00 reads 3250.5, and the net bill is 1000 - 250 = 750, with
    // the 1500.00 of department MD left out.
    EXPECT_EQ(shown, (QStringList{u"Viewing"_s, u"CDF Details"_s, u"Cost Center Charges :"_s, u"1000"_s,
                                  u"Total CDF :"_s, u"3500.5"_s, u"CDF Balance :"_s, u"3250.5"_s,
                                  u"Net Hosp. Bill After CDF :"_s, u"750"_s, u"&Close"_s}));
    EXPECT_FALSE(window.isLoaded());
}

TEST_P(FundWindowsTest, CdfViewingShowsTwoDecimalsGroupedAndNegativesInParentheses)
{
    // This window calculates nothing from the database here: all five amounts are handed in, so
    // they need not agree with one another and can each cover one format.
    frmCdfViewing &window = frmCdfViewing::instance();
    window.setHospBill(Money::fromCents(123456780));
    window.setTotalCDF(Money::fromCents(500000));
    window.setPaidCDF(Money::fromCents(0));
    window.setCDFBalance(Money::fromCents(-1250));
    window.setNetHospBill(Money::fromCents(5));
    QStringList shown;
    ModalRunner::setScript<frmCdfViewing>([&](frmCdfViewing &w) {
        shown << w.Caption() << w.lblTitle->text() << w.lblHospBill->text() << w.txtHospBill->text()
              << w.lblTotalCDF->text() << w.txtTotalCDF->text() << w.lblPaidCDF->text()
              << w.txtPaidCDF->text() << w.lblCDFBalance->text() << w.txtCDFBalance->text()
              << w.lblNetHospBill->text() << w.txtNetHospBill->text();
        // Closing the native window takes the same path as the title bar. Its handle exists
        // because the script runs once the window is shown.
        w.windowHandle()->close();
    });
    window.Show(forms::Form::vbModal);
    // Amounts of 1000 and over get commas, -1250 cents becomes (12.50) without a minus sign, and 5
    // cents keeps its leading zero as 0.05.
    EXPECT_EQ(shown,
              (QStringList{u"CDF"_s, u"CDF Details"_s, u"Hospital Bill :"_s, u"1,234,567.80"_s,
                           u"Total CDF :"_s, u"5,000.00"_s, u"Utilized CDF :"_s, u"0.00"_s,
                           u"CDF Balance :"_s, u"(12.50)"_s, u"Net Hosp. Bill After CDF :"_s, u"0.05"_s}));
    EXPECT_FALSE(window.isLoaded());
}

INSTANTIATE_TEST_SUITE_P(Engines, FundWindowsTest, testsupport::allEngines(), testsupport::engineName);

} // namespace
