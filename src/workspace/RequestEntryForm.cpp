/*
 * Runs the keyboard entry of request lines in a grid. One text box floats over the current cell:
 * PutTextBox places and fills it, txtEntry_KeyPress filters the typing, and Enter in
 * txtEntry_KeyDown hands the text to enterStep, which checks and stores it, then to enterTail,
 * which moves on. Typed text reaches the grid only through Enter; other moves reload the box from
 * the grid. The handlers share the grid's current row and column, so these are set before the box
 * is placed.
 */
#include "workspace/RequestEntryForm.h"

#include "his/CodeSearchComponent.h"
#include "his/DrugRecord.h"
#include "platform/ado/Convert.h"
#include "platform/forms/ErrorGuard.h"
#include "platform/forms/KeyCodes.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Twips.h"
#include "program/modGlobals.h"
#include "workspace/frmFinal.h"
#include "workspace/RequestAmount.h"
#include "workspace/RequestChecks.h"

using namespace Qt::StringLiterals;
using namespace modGlobals;

namespace {

constexpr int gridLeft = 120;
constexpr int gridTop = 120;
constexpr int gridWidth = 11100;
constexpr int gridHeight = 3975;
constexpr int buttonWidth = 1215;
constexpr int dosageKind = 16;

const QString itemPrompt = u"Type Item Code or first 4 letters of Item Name then Press <Enter>...."_s;

// A quantity is wholly a number above zero; a slash or a second point is none.
bool isQuantity(const QString &text)
{
    return ado::convert::isNumeric(text.trimmed()) && ado::convert::val(text) > 0;
}

} // namespace

RequestEntryForm::RequestEntryForm(const QString &name, const QString &caption)
{
    setObjectName(name);
    setCaption(caption);
    // Closing by the title bar takes the Cancel path, so that frmFinal is refreshed there too.
    setTitleBarClose([this] { cmdMedOption_Click(1); });
}

void RequestEntryForm::createControls()
{
    auto *grid = new controls::FlexGrid(this);
    grid->setObjectName(u"mshflexEntry"_s);
    forms::twips::setGeometry(grid, gridLeft, gridTop, gridWidth, gridHeight);
    mshflexEntry = grid;
    auto *box = new QLineEdit(this);
    box->setObjectName(u"txtEntry"_s);
    txtEntry = box;
    auto *label = new QLabel(this);
    label->setObjectName(u"lblMessage"_s);
    forms::twips::setGeometry(label, gridLeft, gridTop + gridHeight + 120, gridWidth, 300);
    lblMessage = label;

    auto *buttons = new controls::ControlArray<QPushButton>(this);
    cmdMedOption = buttons;
    const QStringList captions{u"&Save"_s, u"&Cancel"_s, u"&Delete"_s};
    const int top = gridTop + gridHeight + 540;
    for (int index = 0; index < captions.size(); ++index) {
        auto *button = buttons->Add(index, new QPushButton(captions.at(index), this));
        button->setObjectName(u"cmdMedOption_%1"_s.arg(index));
        // Counts back from the grid's right edge at 120 + 11100 = 11220: button 2 starts at 11220
        // - 1275 + 60 = 10005 and, being 1215 wide, ends exactly on that edge.
        forms::twips::setGeometry(button, gridLeft + gridWidth - (3 - index) * (buttonWidth + 60) + 60, top,
                                  buttonWidth, 420);
    }
    resize(forms::twips::toPixels(gridLeft * 2 + gridWidth), forms::twips::toPixels(top + 420 + 180));

    buttons->onEach(&QPushButton::clicked, [this](int index) { cmdMedOption_Click(index); });
    forms::connectGuarded(grid, &controls::FlexGrid::EnterCell, this,
                          &RequestEntryForm::mshflexEntry_EnterCell);
    forms::connectGuarded(grid, &controls::FlexGrid::LeaveCell, this,
                          &RequestEntryForm::mshflexEntry_LeaveCell);
    forms::connectGuarded(box, &QLineEdit::textChanged, this, [this] { txtEntry_Change(); });
    forms::onKeyDown(box, [this](int &keyCode, int shift) { txtEntry_KeyDown(keyCode, shift); });
    forms::onKeyPress(box, [this](int &keyAscii) { txtEntry_KeyPress(keyAscii); });
    forms::onKeyDown(this, [this](int &keyCode, int shift) { Form_KeyDown(keyCode, shift); });
}

void RequestEntryForm::Form_Load()
{
    mshflexEntry->setCols(8);
    // The column tables are filled before layOutGrid moves the current cell, because the EnterCell
    // handler reads them.
    ColMaxLen = {0, 5, 35, 8, 3, 3, 30, 0};
    ExcemptCols = {};
    // The slots left at 0 name ColNumber, so the number column is skipped as well. Slot 1 stays
    // free for a derived window, which may exempt a further column.
    ExcemptCols[2] = ColAmount;
    NumericCol = {};
    NumericCol[ColQuantity] = NumericCol[ColAmount] = true;
    m_itemCount = 1;
    layOutGrid();
    lblMessage->setText(itemPrompt);
    // Only the height changes here; PutTextBox later sets place and width but keeps this height.
    forms::twips::setGeometry(txtEntry, forms::twips::left(txtEntry), forms::twips::top(txtEntry),
                              forms::twips::width(txtEntry), mshflexEntry->CellHeight());
    txtEntry->setMaxLength(ColMaxLen[static_cast<size_t>(mshflexEntry->Col())]);
    PutTextBox(ColCode, 1);
}

void RequestEntryForm::layOutGrid()
{
    controls::FlexGrid &grid = *mshflexEntry;
    grid.Clear();
    grid.setFormatString(u"<# |<Code |<Item Description    |<Freq.  |<Quantity|<Amount |<Remarks    |"_s);
    // The format string titles seven columns; the two price columns have to be added after it.
    grid.setCols(9);
    grid.setRows(2);
    grid.setTextMatrix(1, ColNumber, u" 1"_s);
    // In this order: column 0 is a third of the Freq. title's width before Freq. is set.
    grid.setColWidth(ColQuantity, forms::twips::width(&grid) / 11);
    grid.setColWidth(ColNumber, grid.ColWidth(ColFreq) / 3 + 50);
    grid.setColWidth(ColCode, grid.ColWidth(ColNumber) + 500);
    grid.setColWidth(ColDescription, grid.ColWidth(ColCode) * 4);
    grid.setColWidth(ColFreq, grid.ColWidth(ColNumber) + 500);
    // A width of one twip keeps the column out of sight while its text stays available to
    // writeAmount and the save.
    grid.setColWidth(ColAmount, 1);
    grid.setColWidth(ColRemarks, grid.ColWidth(ColQuantity) * 2 + 500);
    grid.setColWidth(ColPrice7, 1);
    grid.setColWidth(ColPrice8, 1);
    grid.setRow(1);
    grid.setCol(ColCode);
}

QString RequestEntryForm::cell(int col) const
{
    return mshflexEntry->TextMatrix(mshflexEntry->Row(), col);
}

void RequestEntryForm::setCell(int col, const QString &text)
{
    mshflexEntry->setTextMatrix(mshflexEntry->Row(), col, text);
}

QString RequestEntryForm::admission()
{
    return frmFinal::instance().txtIDNum->text();
}

QString RequestEntryForm::patientKind()
{
    return ado::convert::isNumeric(admission().trimmed()) ? u"I"_s : u"O"_s;
}

// Does nothing for an exempt column: the box stays where it was, with its text. It does not move
// the grid's current cell either, so a caller that wants Enter to write at this place sets row and
// column first.
void RequestEntryForm::PutTextBox(int col, int row)
{
    if (ExcemptCol(col))
        return;
    const controls::FlexGrid &grid = *mshflexEntry;
    forms::twips::setGeometry(txtEntry, forms::twips::left(&grid) + grid.ColPos(col) + 25,
                              forms::twips::top(&grid) + grid.RowPos(row) + 25, grid.ColWidth(col) - 20,
                              forms::twips::height(txtEntry));
    if (!txtEntry->isVisible())
        txtEntry->show();
    txtEntry->setText(grid.TextMatrix(row, col));
}

bool RequestEntryForm::ExcemptCol(int col) const
{
    // Code "00" on the current line opens every column, so Enter then stops at Amount too.
    if (cell(ColCode) == u"00"_s)
        return false;
    // Only slots 0 to 5 count; an exemption put into slot 6 or 7 has no effect.
    for (size_t i = 0; i <= 5; ++i) {
        if (ExcemptCols[i] == col)
            return true;
    }
    return false;
}

bool RequestEntryForm::QualifiedRow(int row) const
{
    for (int col = ColCode; col < mshflexEntry->Cols(); ++col) {
        if (!mshflexEntry->TextMatrix(row, col).trimmed().isEmpty())
            return true;
    }
    return false;
}

void RequestEntryForm::AddRow(int row)
{
    controls::FlexGrid &grid = *mshflexEntry;
    if (!CompleteRow(row) || (grid.Rows() > 2 && !CompleteRow(grid.Rows() - 1)))
        return;
    ++m_itemCount;
    grid.setRows(grid.Rows() + 1);
    grid.setTextMatrix(grid.Rows() - 1, ColNumber, u" "_s + QString::number(m_itemCount));
}

bool RequestEntryForm::Check_Code(const QString &code) const
{
    const controls::FlexGrid &grid = *mshflexEntry;
    for (int row = 1; row < grid.Rows(); ++row) {
        // The current line is left out because it may already hold the code being checked, as when
        // an item is entered again on its own line.
        if (row != grid.Row() && grid.TextMatrix(row, ColCode).trimmed() == code.trimmed())
            return true;
    }
    return false;
}

void RequestEntryForm::DeleteRow(int row)
{
    controls::FlexGrid &grid = *mshflexEntry;
    if (row == 1) {
        // The hidden prices go too, so that no old price stays with the next item.
        for (int col = ColCode; col < grid.Cols(); ++col)
            grid.setTextMatrix(1, col, QString());
    } else {
        grid.RemoveItem(row);
        --m_itemCount;
    }
    // The current cell follows the box, so that the next Enter writes where the box is.
    moveTo(grid.Rows() - 1, ColCode);
    txtEntry->setText(grid.TextMatrix(grid.Rows() - 1, ColCode));
    txtEntry->setFocus();
    PutTextBox(ColCode, grid.Rows() - 1);
}

void RequestEntryForm::moveTo(int row, int col)
{
    mshflexEntry->setRow(row);
    mshflexEntry->setCol(col);
}

void RequestEntryForm::mshflexEntry_EnterCell()
{
    // The limit comes before the text: QLineEdit cuts a text set beyond its maximum length, so a
    // 35-character description would shrink to 5 under the Code column's limit.
    txtEntry->setMaxLength(ColMaxLen[static_cast<size_t>(mshflexEntry->Col())]);
    PutTextBox(mshflexEntry->Col(), mshflexEntry->Row());
    if (txtEntry->isVisible())
        txtEntry->setFocus();
}

void RequestEntryForm::mshflexEntry_LeaveCell()
{
    // What was typed without Enter is dropped here, not stored.
    txtEntry->hide();
    txtEntry->clear();
    if (mshflexEntry->Col() < ColPrice7 && CompleteRow(mshflexEntry->Row()))
        AddRow(mshflexEntry->Row());
}

void RequestEntryForm::txtEntry_KeyPress(int &KeyAscii)
{
    // The key-down of the same key may have closed the window; touching a control would load it again.
    if (!isLoaded())
        return;
    const int col = mshflexEntry->Col();
    if (col < static_cast<int>(NumericCol.size()) && NumericCol[static_cast<size_t>(col)]) {
        // A slash may be typed, but quantityStep turns it down on Enter. Setting KeyAscii to 0
        // drops the key.
        const bool passes = KeyAscii == forms::vbKeyBack || KeyAscii == '.' || KeyAscii == '/' ||
                            (KeyAscii >= '0' && KeyAscii <= '9');
        if (!passes)
            KeyAscii = 0;
        return;
    }
    const QChar typed(static_cast<char16_t>(KeyAscii));
    if (typed.isLower())
        KeyAscii = typed.toUpper().unicode();
}

void RequestEntryForm::txtEntry_Change()
{
    switch (mshflexEntry->Col()) {
    case ColCode:
        lblMessage->setText(itemPrompt);
        break;
    case ColFreq:
        lblMessage->setText(u"Type Dosage Code or first letters of Dosage Name then Press <Enter>...."_s);
        break;
    case ColQuantity:
        lblMessage->setText(u"Type Quantity to request then Press <Enter>...."_s);
        break;
    case ColRemarks:
        lblMessage->setText(u"Type Addition Remarks and then Press <Enter>...."_s);
        break;
    default:
        break;
    }
}

void RequestEntryForm::Form_KeyDown(int &KeyCode, int Shift)
{
    (void)Shift;
    // F3 deletes at once, while the Delete button goes through deleteLine, which asks first.
    if (KeyCode == forms::vbKeyF3)
        DeleteRow(mshflexEntry->Row());
}

void RequestEntryForm::txtEntry_KeyDown(int &KeyCode, int Shift)
{
    (void)Shift;
    controls::FlexGrid &grid = *mshflexEntry;
    // The last column End may reach: 9 - 3 = 6, ColRemarks, which keeps it off the two price
    // columns.
    const int lastFree = grid.Cols() - 3;
    int c = grid.Col();
    switch (KeyCode) {
    case forms::vbKeyHome:
        if (c > 1)
            --c;
        // Exempt columns are stepped over: Home in Remarks (6) passes Amount (5) and lands on
        // Quantity (4).
        while (ExcemptCol(c) && c > 1)
            --c;
        grid.setCol(c);
        reposition();
        break;
    case forms::vbKeyEnd:
        if (c < lastFree)
            ++c;
        while (ExcemptCol(c) && c < lastFree)
            ++c;
        grid.setCol(c);
        reposition();
        break;
    case forms::vbKeyUp:
        if (grid.Row() > 1)
            grid.setRow(grid.Row() - 1);
        reposition();
        break;
    case forms::vbKeyDown:
        if (grid.Row() < grid.Rows() - 1)
            grid.setRow(grid.Row() + 1);
        reposition();
        break;
    case forms::vbKeyLeft:
    case forms::vbKeyRight:
        reposition();
        break;
    case forms::vbKeyReturn:
        // A refused entry leaves the cell as current, so the user can correct it there.
        if (enterStep(c))
            enterTail(c);
        break;
    default:
        break;
    }
}

void RequestEntryForm::reposition()
{
    txtEntry->setMaxLength(ColMaxLen[static_cast<size_t>(mshflexEntry->Col())]);
    PutTextBox(mshflexEntry->Col(), mshflexEntry->Row());
}

void RequestEntryForm::enterTail(int c)
{
    controls::FlexGrid &grid = *mshflexEntry;
    // The line is added before the move, so that Enter in Remarks finds a next line to go to. A
    // second call from the LeaveCell handler adds nothing, since the new last line is still
    // incomplete.
    if (c < ColPrice7 && CompleteRow(grid.Row()))
        AddRow(grid.Row());
    if (c == ColRemarks) {
        grid.setCol(ColCode);
        if (grid.Row() < grid.Rows() - 1)
            grid.setRow(grid.Row() + 1);
    } else {
        const int last = grid.Cols() - 1;
        if (c < last)
            ++c;
        // From Quantity (4) the step to 5 meets the exempt Amount and goes on to Remarks (6).
        while (ExcemptCol(c) && c < last)
            ++c;
        grid.setCol(c);
    }
    reposition();
}

bool RequestEntryForm::enterStep(int col)
{
    switch (col) {
    case ColCode:
        return itemStep();
    case ColDescription:
        setCell(ColDescription, txtEntry->text());
        return true;
    case ColFreq:
        return freqStep();
    case ColQuantity:
        return quantityStep();
    case ColRemarks:
        setCell(ColRemarks, txtEntry->text());
        return true;
    default:
        return true;
    }
}

bool RequestEntryForm::dosageStep()
{
    if (!gCodeSearch->SearchListing(txtEntry->text(), dosageKind)) {
        forms::MsgBox(u"Dosage Code Does not Exist !"_s);
        return false;
    }
    setCell(ColFreq, gCodeSearch->DosageRecord().ResultCode());
    // The dosage's frequency replaces any quantity already on the line: a frequency of 3 with a
    // unit price of 1250 cents gives quantity 3 and an amount of 3750 cents. The quantity must be
    // written first, as writeAmount reads it from the grid.
    setCell(ColQuantity, QString::number(gCodeSearch->DosageRecord().Frequency()));
    writeAmount(mshflexEntry->Row());
    return true;
}

bool RequestEntryForm::quantityStep()
{
    const QString text = txtEntry->text();
    if (ado::convert::val(text) <= 0) {
        forms::MsgBox(u"Quantity should be greater than zero!"_s);
        return false;
    }
    // Reached only with a value above zero, so this message is for text that starts like a number
    // but is not one as a whole.
    if (!isQuantity(text)) {
        forms::MsgBox(u"Quantity should be a number such as 2 or 1.5, not \"%1\"!"_s.arg(text.trimmed()));
        return false;
    }
    setCell(ColQuantity, text);
    writeAmount(mshflexEntry->Row());
    return true;
}

// Works in whole cents, so that no binary fraction gets into the sum. A line without a unit price
// keeps its amount; a price that cannot be read counts as 0.
void RequestEntryForm::writeAmount(int row)
{
    controls::FlexGrid &grid = *mshflexEntry;
    const QString price = grid.TextMatrix(row, unitPriceCol());
    if (price.trimmed().isEmpty())
        return;
    const qint64 unitCents = RequestAmount::centsOf(price).value_or(0);
    const QString quantity = grid.TextMatrix(row, ColQuantity);
    const qint64 amount =
        isQuantity(quantity) ? RequestAmount::times(unitCents, ado::convert::val(quantity)) : unitCents;
    grid.setTextMatrix(row, ColAmount, RequestAmount::text(amount));
}

bool RequestEntryForm::requestChecksRefuse(const QString &code) const
{
    // The second check runs only when the first lets the item pass, so the user is not asked about
    // an item already refused.
    return modMain::CheckExamStatus(admission(), code, department()) ||
           modMain::CheckExamPosted(admission(), code, department());
}

// Takes the code from the box, not from the record, so the caller must have put the final code
// there. The unit price has to be in its column before writeAmount, which multiplies it by a
// quantity left on the line from an earlier item.
void RequestEntryForm::storeItem(const his::DrugRecord &drug, qint64 unitCents)
{
    const QString price = RequestAmount::text(unitCents);
    setCell(ColCode, txtEntry->text());
    setCell(ColDescription, drug.DrugName());
    setCell(ColAmount, price);
    setCell(unitPriceCol(), price);
    writeAmount(mshflexEntry->Row());
}
