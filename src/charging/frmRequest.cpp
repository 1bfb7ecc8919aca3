/*
 * Runs the entry of charges for one patient: a grid in which each line goes from department to
 * item or exam to quantity, with running totals below. Opening the form works out the patient's
 * class and discount and checks the fund balance before charges may be saved. Grid events are
 * routed by the current column to a step for that column, and the look-ups fill the line and store
 * its unit amounts in m_units, from which later quantity changes are scaled. The list of earlier
 * charges sits in the lower part, revealed by enlarging the window.
 */
#include "charging/frmRequest.h"

#include "charging/ChargeSave.h"
#include "charging/clsComputeDiscount.h"
#include "charging/clsRevenueCode.h"
#include "charging/frmPDAF.h"
#include "charging/modCDF.h"
#include "his/CodeSearchComponent.h"
#include "his/CurrentUserComponent.h"
#include "his/DrugComponent.h"
#include "his/DrugListComponent.h"
#include "platform/ado/Connection.h"
#include "platform/ado/ProcedureCall.h"
#include "platform/ado/Recordset.h"
#include "platform/forms/DefaultInstances.h"
#include "platform/forms/ErrorGuard.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Twips.h"
#include "program/modGlobals.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

using namespace Qt::StringLiterals;
using base::Money;
using namespace modGlobals;

namespace {

// Column numbers of the entry grid, matching the order of the titles and widths in
// Initialize_TableInput. The columns from WithItems onward get width 0: they carry values for the
// code and are not meant to be seen.
enum Column {
    ExamFlag = 0,
    Dept = 1,
    Code = 2,
    Description = 3,
    Type = 4,
    Price = 5,
    Quantity = 6,
    Amount = 7,
    WithItems = 8,
    Location = 9,
    BasePrice = 10,
    InventoryCode = 11,
    NetAmount = 12,
    Discount = 13,
};

// Window sizes in twips. The compact height ends above the lower row of buttons at 7860, which the
// full height brings into view.
const int compactHeight = 5895;
const int fullHeight = 8790;
const int windowWidth = 11000;
const int maxQuantity = 32767;

// Names and positions a widget in twips and returns it with its own type, so creation and
// assignment to the member fit in one expression.
template <typename T> T *place(T *widget, const QString &name, int left, int top, int width, int height)
{
    widget->setObjectName(name);
    forms::twips::setGeometry(widget, left, top, width, height);
    return widget;
}

// Goes through whole cents, so comparisons and products of cell amounts use the same reading of
// the text as the grid model.
Money moneyOf(const QString &text)
{
    return Money::centsAsMoney(controls::ctlGridModel::cents(text));
}

// Turns a column sum in cents into display text; 1250 stands for an amount of 12.50.
QString total(qint64 cents)
{
    return Money::centsAsMoney(cents).toString();
}

} // namespace

frmRequest &frmRequest::instance()
{
    return forms::DefaultInstances::get<frmRequest>();
}

frmRequest::frmRequest()
{
    setObjectName(u"frmRequest"_s);
    setCaption(u"RequestEntry"_s);
}

// Builds every control before connecting any signal, because the handlers reach across to other
// controls. The grid, the totals and the fund button are children of the charges frame, so their
// positions count from that frame and not from the window.
void frmRequest::createControls()
{
    lblRequestingDoctor =
        place(new QLabel(u"Requesting Doctor : "_s, this), u"lblRequestingDoctor"_s, 120, 120, 1800, 300);
    txtDoctorID = place(new QLineEdit(this), u"txtDoctorID"_s, 1980, 90, 1200, 315);
    txtDoctor = place(new QLineEdit(this), u"txtDoctor"_s, 3240, 90, 4500, 315);
    txtDoctor->setReadOnly(true);
    cmdDoctor = place(new QPushButton(u"..."_s, this), u"cmdDoctor"_s, 7800, 90, 400, 315);

    fraPostCharges = place(new QGroupBox(u"Post Charges"_s, this), u"fraPostCharges"_s, 60, 480, 10800, 4300);
    QGroupBox *top = fraPostCharges.get();
    grdInput = place(new controls::ctlGrid(top), u"grdInput"_s, 120, 300, 10560, 2700);
    place(new QLabel(u"Gross Amount:"_s, top), u"lblGross"_s, 5400, 3120, 1500, 300);
    txtGross = place(new QLineEdit(top), u"txtGross"_s, 6900, 3090, 1200, 315);
    place(new QLabel(u"Discount:"_s, top), u"lblDiscountTotal"_s, 5400, 3480, 1500, 300);
    txtDiscount = place(new QLineEdit(top), u"txtDiscount"_s, 6900, 3450, 1200, 315);
    place(new QLabel(u"Net Amount:"_s, top), u"lblNet"_s, 5400, 3840, 1500, 300);
    txtNetAmount = place(new QLineEdit(top), u"txtNetAmount"_s, 6900, 3810, 1200, 315);
    for (QLineEdit *box : {txtGross.get(), txtDiscount.get(), txtNetAmount.get()}) {
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
    }
    txtGross->setText(u"0.00"_s);
    lblCompany = place(new QLabel(top), u"lblCompany"_s, 120, 3120, 5200, 300);
    lblPatientClass = place(new QLabel(top), u"lblPatientClass"_s, 120, 3480, 5200, 300);
    lblDiscount = place(new QLabel(top), u"lblDiscount"_s, 120, 3840, 5200, 300);
    cmdCDF = place(new QPushButton(u"CDF Viewing"_s, top), u"cmdCDF"_s, 8400, 3450, 1500, 400);

    lblHint = place(new QLabel(u"Supplies of the unit: revenue code CS"_s, this), u"lblHint"_s, 120, 4950,
                    4000, 300);
    cmdSave = place(new QPushButton(u"&Save"_s, this), u"cmdSave"_s, 4800, 4860, 1300, 450);
    cmdSavePrint = place(new QPushButton(u"Save/&Print"_s, this), u"cmdSavePrint"_s, 6150, 4860, 1300, 450);
    cmdClose = place(new QPushButton(u"&Close"_s, this), u"cmdClose"_s, 7500, 4860, 1300, 450);
    cmdList = place(new QPushButton(u"&List of Charges "_s, this), u"cmdList"_s, 8850, 4860, 1800, 450);

    fraCharges =
        place(new QGroupBox(u"List of Charges Entered"_s, this), u"fraCharges"_s, 60, 5400, 10800, 2400);
    grdCharges = place(new controls::FlexGrid(fraCharges.get()), u"grdCharges"_s, 120, 300, 10560, 1980);
    cmdRevoke = place(new QPushButton(u"Re&voke"_s, this), u"cmdRevoke"_s, 6150, 7860, 1300, 450);
    cmdRePrint = place(new QPushButton(u"&RePrint"_s, this), u"cmdRePrint"_s, 7500, 7860, 1300, 450);
    Command1 = place(new QPushButton(u"&Close"_s, this), u"Command1"_s, 8850, 7860, 1300, 450);

    forms::connectGuarded(grdInput.get(), &controls::ctlGrid::CellChanged, this,
                          [this] { grdInput_CellChanged(); });
    forms::connectGuarded(grdInput.get(), &controls::ctlGrid::CellConfirmed, this,
                          [this](int &keyCode) { grdInput_CellConfirmed(keyCode); });
    forms::connectGuarded(cmdDoctor.get(), &QPushButton::clicked, this, [this] { cmdDoctor_Click(); });
    forms::connectGuarded(txtDoctorID.get(), &QLineEdit::textChanged, this, [this] { txtDoctorID_Change(); });
    // The line edit reports Return as a signal without a key, so the code 13 that the key handler
    // tests for is supplied here.
    forms::connectGuarded(txtDoctorID.get(), &QLineEdit::returnPressed, this, [this] {
        int key = 13;
        txtDoctorID_KeyPress(key);
    });
    forms::connectGuarded(cmdList.get(), &QPushButton::clicked, this, [this] { cmdList_Click(); });
    forms::connectGuarded(Command1.get(), &QPushButton::clicked, this, [this] { Command1_Click(); });
    forms::connectGuarded(cmdClose.get(), &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    forms::connectGuarded(cmdCDF.get(), &QPushButton::clicked, this, [this] { cmdCDF_Click(); });
    forms::connectGuarded(cmdSave.get(), &QPushButton::clicked, this, [this] { cmdSave_Click(); });
}

void frmRequest::placeWindow(int height)
{
    forms::twips::setGeometry(this, 800, 1500, windowWidth, height);
}

// Prepares the shared form for the patient whose numbers were set beforehand. The grid is rebuilt
// first, then the class and discount labels, then the fund check, and last the list of charges
// already entered.
void frmRequest::Form_Load()
{
    placeWindow(compactHeight);
    Initialize_TableInput();
    lblDiscount->setText(QString());
    lblPatientClass->setText(QString());
    // A class left from the previous opening would be printed for this patient.
    strPatientClass.clear();
    // The discount object needs the patient before DiscountName or the classification is asked for
    // below.
    gComputeDiscount->setIdNum(strIdNum.trimmed());
    // The header source is optional; without one the company, age and sex come from a default
    // header.
    const ChargeHeader header = m_header ? m_header() : ChargeHeader{};
    lblCompany->setText(header.company);
    strAge = header.age;
    strSex = header.sex;

    const QString patientClass = GetPatientClass(strIdNum);
    if (patientClass == u"P"_s) {
        strPatientClass = u"Pay"_s;
        lblPatientClass->setText(u"Pay Patient"_s);
        lblDiscount->setText(gComputeDiscount->DiscountName());
    } else if (patientClass == u"S"_s) {
        strPatientClass = u"Service"_s;
        // The classification has to be fetched before it is read. When it is empty, the "Class: "
        // prefix is dropped as well, so no bare prefix appears on the labels.
        gComputeDiscount->getMSSClassification();
        const QString classText = gComputeDiscount->MSSClassification().isEmpty()
                                      ? QString()
                                      : u"Class: "_s + gComputeDiscount->MSSClassification();
        lblDiscount->setText(gComputeDiscount->DiscountName() + u' ' + classText);
        lblPatientClass->setText(classText + u" Service Patient"_s);
    }

    // Only patients who pass the company check are tied to the fund. For them the balance is
    // computed for department CY, and a balance of exactly 0.00 blocks posting just as a negative
    // one does, since only a positive balance passes.
    if (modCDF::CheckCompany(strIdNum.trimmed())) {
        objPDAF->setHospNum(strHospNum);
        objPDAF->setIdNum(strIdNum);
        objPDAF->setDeptID(u"CY"_s);
        objPDAF->Show_FundBalance();
        if (!objPDAF->OutputFundBalance().isPositive()) {
            forms::MsgBox(
                u"Cannot post charges, CDF Balance is 0.00 or Cost Center is not applicable for the "
                u"Fund.Contact Credit and Collection for Information"_s,
                forms::vbExclamation);
            // Hiding both save buttons is what stops the posting; the form stays open so the
            // charges can still be viewed.
            cmdSave->hide();
            cmdSavePrint->hide();
        } else {
            cmdCDF->show();
        }
    } else {
        cmdCDF->hide();
    }
    LoadCharges();
}

// Sets the entry grid back to a header and one empty line. Cell texts, editors and locks all refer
// to column numbers, so the 14 columns are set up before them.
void frmRequest::Initialize_TableInput()
{
    controls::ctlGrid &grid = *grdInput;
    grid.setLookupKey(112);
    grid.setNextControl(cmdSave.get());
    grid.setCancelKey(27);
    grid.setInitFlag(true);
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    grid.setCols(14);
    grid.setRows(1);
    grid.ApplyLayout();
    grid.setFixedCols(1);
    grid.setRows(2);
    grid.ApplyLayout();
    grid.SetColumnWidths({100, 1000, 1000, 4000, 1500, 1000, 1000, 1000, 0, 0, 0, 0, 0, 0});
    const QStringList titles{u"Dept."_s,  u"Code"_s,      u"Examimantion Description"_s,
                             u"Type"_s,   u"Price"_s,     u"Quantity"_s,
                             u"Amount"_s, u"WithItems"_s, u"LocationID"_s};
    // Column 0 has no title, so the title for column 1 is at index 0 and that for column 9 at
    // index 8.
    for (int col = 1; col <= 9; ++col)
        grid.SetCellText(0, col, titles.at(col - 1));
    grid.SetCellText(0, 11, u"InventoryCode"_s);
    grid.SetCellText(0, 12, u"NetAmount"_s);
    grid.SetCellText(0, 13, u"Discount"_s);
    grid.SetColumnEditor(1, 1, 3, QString());
    grid.SetColumnEditor(1, 2, 3, QString());
    grid.SetColumnEditor(1, 4, 2, u"ROUTINE\r\nSTAT\r\n"_s);
    grid.SetColumnFormat(6, 4);
    grid.SetColumnFormat(7, 4);
    // Locked columns are filled by the look-ups and steps. Department, code, type and quantity
    // stay open to the user.
    for (const int col : {3, 7, 8, 9, 5, 10, 11, 12, 13})
        grid.LockColumn(col);
    // The stored unit amounts are keyed by row, so entries from an earlier patient would otherwise
    // scale the new lines.
    m_units.clear();
}

void frmRequest::LoadCharges()
{
    // Clearing comes first because an empty result is never bound; without it the previous
    // patient's rows would stay on view.
    grdCharges->Clear();
    const ado::Recordset rs = gConnection->ExecuteProcedure(
        ado::ProcedureCall(u"CLINICAL_AREA..sp_VEKU_GetRequest"_s).set(u"IdNum"_s, strIdNum.trimmed()));
    if (rs.RecordCount() > 0)
        grdCharges->setDataSource(rs);
    const QList<int> widths{100, 2400, 800, 2500, 700, 1000, 1000, 1000, 0, 1100, 1100, 1100, 0};
    // The result decides how many columns there are. With 5 columns only the first five widths are
    // used, and with more than 13 the rest keep their own.
    for (int col = 0; col < std::min(grdCharges->Cols(), static_cast<int>(widths.size())); ++col)
        grdCharges->setColWidth(col, widths.at(col));
}

QString frmRequest::GetPatientClass(const QString &idNum) const
{
    const ado::Recordset rs = gConnection->ExecuteProcedure(
        ado::ProcedureCall(u"RADIOLOGY..spRadio_CheckPatientClass"_s).set(u"IdNum"_s, idNum.trimmed()));
    // A patient without a row gives an empty class, which matches neither P nor S and so leaves
    // the class and discount labels blank.
    return rs.RecordCount() == 0 ? QString() : rs.Fields(u"PatientClass"_s).Value().toText();
}

// Handles a changed cell. For a code it looks up inventory only, when the line's department has a
// location; an exam code waits for confirmation in grdInput_CellConfirmed.
void frmRequest::grdInput_CellChanged()
{
    const int col = grdInput->Col();
    if (col == Dept) {
        departmentStep(false);
    } else if (col == Code) {
        QString location = grdInput->CellText(grdInput->Row(), Location);
        if (!location.isEmpty()) {
            QString code = grdInput->CellText(grdInput->Row(), Code);
            if (LookupInventoryItem(code, location))
                grdInput->setCol(Type);
        }
        cmdSave->setEnabled(true);
        cmdSavePrint->setEnabled(true);
        showTotals();
    } else if (col == Quantity) {
        quantityStep();
    } else if (col == Amount) {
        amountStep();
    }
}

// Handles a confirmed cell. Here the code is always looked up: as an exam when the line has no
// location, otherwise as an inventory item. The key code is left untouched.
void frmRequest::grdInput_CellConfirmed(int &)
{
    const int col = grdInput->Col();
    if (col == Dept) {
        departmentStep(true);
    } else if (col == Code) {
        // Lets pending events run before the code and location are read from the grid.
        QCoreApplication::processEvents();
        QString code = grdInput->CellText(grdInput->Row(), Code);
        QString location = grdInput->CellText(grdInput->Row(), Location);
        const bool found = location.isEmpty() ? LookupExam(code) : LookupInventoryItem(code, location);
        if (found)
            grdInput->setCol(Type);
        cmdSave->setEnabled(true);
        cmdSavePrint->setEnabled(true);
        showTotals();
    } else if (col == Quantity) {
        quantityStep();
    } else if (col == Amount) {
        amountStep();
    }
}

// Checks the department and copies its properties into the line, where the code step later finds
// the location. A refused department keeps the cursor in its column and leaves the other cells
// alone.
void frmRequest::departmentStep(bool confirmed)
{
    controls::ctlGrid &grid = *grdInput;
    const int row = grid.Row();
    if (!gRevenueCode->ValidateRevenue(grid.CellText(row, Dept))) {
        grid.setCol(Dept);
        return;
    }
    grid.SetCellText(row, Dept, gRevenueCode->RevenueID());
    grid.SetCellText(row, InventoryCode, gRevenueCode->InventoryCode());
    grid.SetCellText(row, Description, gRevenueCode->Revenue());
    grid.SetCellText(row, WithItems, gRevenueCode->WithItems());
    grid.SetCellText(row, Location, gRevenueCode->LocationID());
    const bool withItems = gRevenueCode->WithItems() == u"Y"_s;
    // A confirmed cell moves on to the code only for a department without items that searches
    // inventory; a merely changed cell moves on if either property holds. With items "Y" and no
    // inventory search, a change moves the cursor and a confirmation does not.
    const bool toCode = confirmed ? !withItems && gRevenueCode->SearchInventory()
                                  : withItems || gRevenueCode->SearchInventory();
    if (toCode)
        grid.setCol(Code);
}

// Gives the line's quantity, or nothing when the text is empty, not a whole number or out of
// range. "2.5", "0" and "32768" are all refused, while " 12 " is read as 12.
std::optional<int> frmRequest::quantityOf(int row) const
{
    bool ok = false;
    const int quantity = grdInput->CellText(row, Quantity).trimmed().toInt(&ok);
    if (!ok || quantity < 1 || quantity > maxQuantity)
        return std::nullopt;
    return quantity;
}

// Scales the line from the stored unit amounts and not from the cells, so repeated changes do not
// build on each other. At a price of 12.50 a quantity of 3 gives 37.50, and going back to 2 gives
// 25.00.
void frmRequest::quantityStep()
{
    controls::ctlGrid &grid = *grdInput;
    const int row = grid.Row();
    const auto unit = m_units.constFind(row);
    if (unit == m_units.constEnd())
        return; // no item or exam on the line yet: nothing to scale
    // A refused quantity leaves the amounts and totals at their last values and puts the cursor
    // back on the cell.
    const std::optional<int> quantity = quantityOf(row);
    if (!quantity) {
        forms::MsgBox(u"The quantity must be a whole number from 1 to 32,767."_s, forms::vbInformation,
                      u"Message"_s);
        grid.setCol(Quantity);
        return;
    }
    grid.SetCellText(row, Amount, (unit->price * *quantity).toString());
    grid.SetCellText(row, NetAmount, (unit->netAmount * *quantity).toString());
    grid.SetCellText(row, Discount, (unit->discount * *quantity).toString());
    showTotals();
}

// Keeps the amount from falling below the unit price: with a price of 100.00, an entry of 80.00 is
// put back to 100.00, while 100.00 itself passes.
void frmRequest::amountStep()
{
    const int row = grdInput->Row();
    if (moneyOf(grdInput->CellText(row, Price)) > moneyOf(grdInput->CellText(row, Amount))) {
        forms::MsgBox(u"You cannot enter amount lesser than the price."_s, forms::vbInformation,
                      u"Message"_s);
        grdInput->SetCellText(row, Amount, grdInput->CellText(row, Price));
    }
    showTotals();
}

void frmRequest::showTotals()
{
    // Summing starts at row 1 because row 0 holds the titles. The sums come in cents.
    const int last = grdInput->Rows() - 1;
    txtDiscount->setText(total(grdInput->ColumnSum(Discount, 1, last)));
    txtNetAmount->setText(total(grdInput->ColumnSum(NetAmount, 1, last)));
    txtGross->setText(total(grdInput->ColumnSum(Amount, 1, last)));
}

// Works on the current row, whatever argument is passed. A price of 40.00 with quantity 3 gives
// 120.00, and a missing or refused quantity counts as 1.
Money frmRequest::ComputeAmount(int) const
{
    const int row = grdInput->Row();
    return moneyOf(grdInput->CellText(row, Price)) * quantityOf(row).value_or(1);
}

// Fills the current line with an inventory item and returns whether one was found. A code that is
// not found directly opens the list, and nothing is written to the line until the picked code has
// been confirmed.
bool frmRequest::LookupInventoryItem(QString &code, QString &location)
{
    gDrugList->setListTitle(u"Medicines/Supplies"_s);
    gDrugList->setDrugsORCSR(false);
    const QString picked =
        gDrug->Drug().SearchDrug(code, location) ? code : gDrugList->ShowList(code, true, location);
    controls::ctlGrid &grid = *grdInput;
    const int row = grid.Row();
    const QString department = grid.CellText(row, Dept);
    // Searching again for the picked code makes the drug object hold that item, since the name and
    // price below are read from it. An empty pick, with nothing chosen from the list, is refused
    // before any search.
    if (picked.isEmpty() || !gDrug->Drug().SearchDrug(picked, location)) {
        forms::MsgBox(u"Item not found on file."_s, forms::vbInformation);
        return false;
    }
    const Money price = Money::fromValue(gDrug->Drug().Invent().SellingPriceOut().toVariant());
    grid.SetCellText(row, Code, picked);
    grid.SetCellText(row, Description, gDrug->Drug().DrugName());
    grid.SetCellText(row, Price, price.toString());
    grid.SetCellText(row, BasePrice, price.toString());
    grid.SetCellText(row, Quantity, u"1"_s);
    grid.SetCellText(row, Amount, price.toString());
    // Department, item and mark-up must all be set before the net amount and discount are asked
    // for.
    gComputeDiscount->setRevenueID(department);
    gComputeDiscount->setItemCode(picked.trimmed());
    gComputeDiscount->setWithMarkUp(0);
    const Money net = gComputeDiscount->NetAmount();
    const Money discount = gComputeDiscount->DiscountAmount();
    grid.SetCellText(row, NetAmount, net.toString());
    grid.SetCellText(row, Discount, discount.toString());
    // Recorded for quantity 1. A new look-up on the same row replaces the earlier entry, so the
    // scaling follows the item now on the line.
    m_units.insert(row, {price, net, discount});
    return true;
}

// Fills the current line with an exam of the line's department. The department cell must therefore
// be set first, as it restricts the search.
bool frmRequest::LookupExam(QString &code)
{
    controls::ctlGrid &grid = *grdInput;
    const int row = grid.Row();
    gCodeSearch->setSearchMode(true);
    gCodeSearch->setOtherSectionID(grid.CellText(row, Dept));
    if (!gCodeSearch->SearchListing(code, his::CodeSearchComponent::OtherRevenues))
        return false;
    const his::OtherRevenueRecord &exam = gCodeSearch->OtherRevenueRecord();
    const QString examCode = exam.ResultCode();
    // The test uses the code the search returned, not the typed text, and runs before the line is
    // filled. A duplicate clears only the current cell.
    if (IsExamSelected(row, grid.CellText(row, Dept), examCode)) {
        forms::MsgBox(u"Exam already selected."_s, forms::vbExclamation, u"Assessment"_s);
        grid.SetCellText(row, grid.Col(), QString());
        return false;
    }
    const Money rate = Money::centsAsMoney(exam.RateA());
    grid.SetCellText(row, Code, examCode);
    grid.SetCellText(row, Description, exam.OtherRevenue());
    grid.SetCellText(row, Price, rate.toString());
    // A zero rate is marked Y in the first column, any other rate N.
    grid.SetCellText(row, ExamFlag, rate.isZero() ? u"Y"_s : u"N"_s);
    grid.SetCellText(row, BasePrice, rate.toString());
    grid.SetCellText(row, Quantity, u"1"_s);
    grid.SetCellText(row, Amount, rate.toString());
    grid.SetCellText(row, NetAmount, rate.toString());
    grid.SetCellText(row, Discount, u"0"_s);
    // An exam has no discount here, so its net amount equals its rate: at 150.00 and quantity 2,
    // amount and net are both 300.00.
    m_units.insert(row, {rate, rate, Money()});
    return true;
}

// The same code under another department is not a duplicate. The line being edited is skipped, or
// it would match itself when its code is looked up again.
bool frmRequest::IsExamSelected(int row, const QString &department, const QString &examCode) const
{
    for (int other = 1; other < grdInput->Rows(); ++other) {
        if (other != row && grdInput->CellText(other, Code) == examCode &&
            grdInput->CellText(other, Dept) == department)
            return true;
    }
    return false;
}

void frmRequest::cmdDoctor_Click()
{
    if (gCodeSearch->SearchListing(txtDoctor->text(), his::CodeSearchComponent::Doctors)) {
        const his::DoctorRecord &doctor = gCodeSearch->DoctorRecord();
        txtDoctor->setText(u"DR. "_s + doctor.FirstName() + doctor.MiddleName() + doctor.LastName());
        txtDoctorID->setText(doctor.ResultCode());
        // Focus goes to the grid only when it is visible.
        if (grdInput->Visible())
            grdInput->SetFocus();
    } else if (gCodeSearch->Cancelled()) {
        forms::MsgBox(u"You must fill in the Requesting Doctor First!"_s, forms::vbCritical, u"DoctorId"_s);
    }
}

// Looks the doctor up on Return only. A search that fails without being cancelled leaves both
// boxes as they are and shows no message here.
void frmRequest::txtDoctorID_KeyPress(int &keyAscii)
{
    if (keyAscii != 13)
        return;
    gCodeSearch->setSearchMode(true);
    if (gCodeSearch->SearchListing(txtDoctorID->text(), his::CodeSearchComponent::Doctors)) {
        const his::DoctorRecord &doctor = gCodeSearch->DoctorRecord();
        txtDoctor->setText(u"DR. "_s + doctor.FirstName() + u' ' + doctor.LastName());
        txtDoctorID->setText(doctor.ResultCode());
        if (grdInput->Visible())
            grdInput->SetFocus();
    } else if (gCodeSearch->Cancelled()) {
        forms::MsgBox(u"You must fill in the Requesting Doctor First!"_s, forms::vbCritical, u"DoctorId"_s);
    }
}

// An id of exactly 0 means the doctor's name is typed by hand: the name box opens and the search
// button is disabled. Any other id reverses both. The handler also runs when a look-up writes a
// different id, which locks the name box again.
void frmRequest::txtDoctorID_Change()
{
    const bool typed = txtDoctorID->text() == u"0"_s;
    cmdDoctor->setEnabled(!typed);
    txtDoctor->setReadOnly(!typed);
    if (typed)
        txtDoctor->setFocus();
}

// Reloads on each press, so the list shows what the database holds at that moment.
void frmRequest::cmdList_Click()
{
    placeWindow(fullHeight);
    LoadCharges();
}

// Only shrinks the window to hide the list; the form and its entries stay.
void frmRequest::Command1_Click()
{
    placeWindow(compactHeight);
}

void frmRequest::cmdClose_Click()
{
    Unload();
}

// The patient's numbers must be passed before Show, because the fund form reads its figures while
// loading. It is modal, so entry waits until it is closed.
void frmRequest::cmdCDF_Click()
{
    if (!modCDF::CheckCompany(strIdNum.trimmed()))
        return;
    frmPDAF::instance().setHospNum(strHospNum.trimmed());
    frmPDAF::instance().setIdNum(strIdNum.trimmed());
    frmPDAF::instance().Show(forms::Form::vbModal);
}
