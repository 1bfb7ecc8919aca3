/*
 * Shows five fund amounts that the caller has already worked out; nothing is computed or read from
 * a database here. The caller sets the amounts on the shared instance and then shows the form, and
 * loading copies them into the boxes.
 */
#include "charging/frmCdfViewing.h"

#include "charging/FundDetailsLayout.h"
#include "platform/forms/DefaultInstances.h"
#include "platform/forms/ErrorGuard.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Two decimals, grouped, a negative amount in parentheses.
QString accounting(base::Money amount)
{
    // An amount of -1234.50 is negated first, so it reads (1,234.50) with no minus sign inside the
    // parentheses.
    return amount.isNegative() ? u'(' + (-amount).toGroupedString() + u')' : amount.toGroupedString();
}

} // namespace

frmCdfViewing &frmCdfViewing::instance()
{
    return forms::DefaultInstances::get<frmCdfViewing>();
}

frmCdfViewing::frmCdfViewing()
{
    setObjectName(u"frmCdfViewing"_s);
    setCaption(u"CDF"_s);
    // The title bar takes the same path as the Close button.
    setTitleBarClose([this] { cmdClose_Click(); });
}

void frmCdfViewing::createControls()
{
    // The order of the captions fixes the row indexes used below, so a caption inserted or moved
    // means renumbering them.
    const FundDetailsLayout layout(this, {u"Hospital Bill :"_s, u"Total CDF :"_s, u"Utilized CDF :"_s,
                                          u"CDF Balance :"_s, u"Net Hosp. Bill After CDF :"_s});
    lblTitle = layout.title();
    lblHospBill = layout.rows().at(0).label;
    txtHospBill = layout.rows().at(0).box;
    lblTotalCDF = layout.rows().at(1).label;
    txtTotalCDF = layout.rows().at(1).box;
    lblPaidCDF = layout.rows().at(2).label;
    txtPaidCDF = layout.rows().at(2).box;
    lblCDFBalance = layout.rows().at(3).label;
    txtCDFBalance = layout.rows().at(3).box;
    lblNetHospBill = layout.rows().at(4).label;
    txtNetHospBill = layout.rows().at(4).box;
    cmdClose = layout.close();
    forms::connectGuarded(layout.close(), &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

void frmCdfViewing::Form_Load()
{
    txtHospBill->setText(accounting(m_hospBill));
    txtTotalCDF->setText(accounting(m_totalCdf));
    txtPaidCDF->setText(accounting(m_paidCdf));
    txtCDFBalance->setText(accounting(m_cdfBalance));
    txtNetHospBill->setText(accounting(m_netHospBill));
}

void frmCdfViewing::cmdClose_Click()
{
    Unload();
}
