/*
 * Runs a pick list: the search text goes into a stored procedure call, the rows returned fill the
 * grid, and column 2 of the chosen row becomes the result. The caller sets caption, query and
 * criteria before opening, because Form_Load queries at once, and reads Valid and ResultCode after
 * closing. The flag m_typed links a key press to the text change that follows it, so text copied
 * from the grid into the search box does not start a new search.
 */
#include "charging/frmSearch.h"

#include "his/CurrentUserComponent.h"
#include "platform/ado/Connection.h"
#include "platform/ado/ProcedureCall.h"
#include "platform/controls/FlexGrid.h"
#include "platform/forms/DefaultInstances.h"
#include "platform/forms/ErrorGuard.h"
#include "platform/forms/KeyCodes.h"
#include "platform/forms/Twips.h"
#include "program/modGlobals.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

frmSearch &frmSearch::instance()
{
    return forms::DefaultInstances::get<frmSearch>();
}

frmSearch::frmSearch()
{
    setObjectName(QStringLiteral("frmSearch"));
    // Closing by the title bar picks nothing, as Cancel does.
    setTitleBarClose([this] { cmdCancel_Click(); });
}

void frmSearch::createControls()
{
    auto *title = new QLabel(this);
    title->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(32, 32));
    auto *hospital = new QLabel(this);
    auto *sTitle = new QLabel(this);
    auto *mainTitle = new QLabel(this);
    QFont titleFont = mainTitle->font();
    titleFont.setBold(true);
    titleFont.setPointSize(titleFont.pointSize() + 4);
    mainTitle->setFont(titleFont);
    auto *search = new QLineEdit(this);
    auto *frame = new QGroupBox(QStringLiteral("Records List"), this);
    auto *grid = new controls::FlexGrid(frame);
    auto *totalCap = new QLabel(QStringLiteral("Total Records:"), this);
    auto *total = new QLabel(this);
    auto *autoSearch = new QCheckBox(QStringLiteral("AutoSearch"), this);
    autoSearch->setChecked(true);
    auto *helpIcon = new QLabel(this);
    helpIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    auto *helpTip = new QLabel(QStringLiteral("Help Tip"), this);
    auto *select = new QPushButton(QStringLiteral("&Select"), this);
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);

    forms::twips::setGeometry(this, 0, 0, 6600, 6300);
    forms::twips::setGeometry(title, 120, 120, 600, 600);
    forms::twips::setGeometry(mainTitle, 840, 60, 5600, 420);
    forms::twips::setGeometry(sTitle, 840, 480, 3000, 255);
    forms::twips::setGeometry(hospital, 3840, 480, 2640, 255);
    forms::twips::setGeometry(search, 120, 840, 6360, 315);
    forms::twips::setGeometry(frame, 120, 1260, 6360, 3900);
    forms::twips::setGeometry(grid, 120, 300, 6120, 3480);
    forms::twips::setGeometry(totalCap, 120, 5280, 1200, 255);
    forms::twips::setGeometry(total, 1320, 5280, 900, 255);
    forms::twips::setGeometry(autoSearch, 2280, 5250, 1300, 285);
    forms::twips::setGeometry(helpIcon, 120, 5700, 255, 255);
    forms::twips::setGeometry(helpTip, 420, 5700, 2400, 255);
    forms::twips::setGeometry(select, 3720, 5640, 1335, 435);
    forms::twips::setGeometry(cancel, 5145, 5640, 1335, 435);

    // The members must hold the widgets before the signals are connected below, because the
    // handlers and eventFilter reach the widgets through them.
    imgTitle = title;
    lblHospital = hospital;
    lblSTitle = sTitle;
    lblTitle = mainTitle;
    txtSearchStr = search;
    fraDispWinFrame = frame;
    grdDispWindow = grid;
    lblTotalCap = totalCap;
    lblTotal = total;
    chkAutoSearch = autoSearch;
    imgHelpTip = helpIcon;
    lblHelpTip = helpTip;
    cmdSelect = select;
    cmdCancel = cancel;

    // QLineEdit has no signal for gaining focus, so eventFilter watches for it.
    search->installEventFilter(this);
    forms::upperCaseTyping(search);
    forms::onKeyDown(search, [this](int &keyCode, int shift) { txtSearchStr_KeyDown(keyCode, shift); });
    forms::connectGuarded(search, &QLineEdit::textChanged, this, [this] { txtSearchStr_Change(); });
    forms::connectGuarded(grid, &controls::FlexGrid::RowColChange, this,
                          [this] { grdDispWindow_RowColChange(); });
    forms::connectGuarded(grid, &controls::FlexGrid::DblClick, this, [this] { grdDispWindow_DblClick(); });
    forms::onKeyPress(grid, [this](int &keyAscii) { grdDispWindow_KeyPress(keyAscii); });
    forms::connectGuarded(select, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    forms::connectGuarded(cancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmSearch::Form_Load()
{
    // Each opening starts unpicked: an earlier pick must not answer for this one.
    m_valid = false;
    m_resultCode.clear();
    m_typed = false;
    lblHospital->setText(modGlobals::gCompany);
    setCaption(m_searchCaption);
    lblSTitle->setText(m_searchCaption);
    lblTitle->setText(m_searchCaption);
    // Must come before the row and column are set, since the grid's size is known once the rows
    // are in. A row change below may write to the search box; m_typed is already false, so that
    // does not query again.
    RefreshList();
    controls::FlexGrid &grid = *grdDispWindow;
    if (grid.Rows() > 1)
        grid.setRow(1);
    if (grid.Cols() > 1)
        grid.setCol(1);
    grid.setColWidths({200, 4150, 1500});
}

void frmSearch::Form_Activate()
{
    txtSearchStr->setFocus();
}

// The focus event is only observed: it still goes on to the base class, so the box takes focus as
// usual.
bool frmSearch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && watched == txtSearchStr.get())
        forms::guard([this] { txtSearchStr_GotFocus(); });
    return forms::Form::eventFilter(watched, event);
}

// An argument is replaced when its whole value is the placeholder. With the criteria "CRUZ", a
// value "##" is sent as "CRUZ", while "##A" is sent as it stands.
void frmSearch::RefreshList()
{
    ado::ProcedureCall call(m_query.procedure);
    for (const auto &[name, value] : m_query.arguments)
        call.set(name, value == placeholder ? m_criteria : value);
    const ado::Recordset rs = modGlobals::gCurrentUser->SQLConnection()->ExecuteProcedure(call);
    controls::FlexGrid &grid = *grdDispWindow;
    grid.setDataSource(rs);
    // Rows counts the heading row too. Five records give 6 rows, so Select is enabled and the
    // total shows 5; no records give 1 row, so Select is disabled and the total shows 0.
    cmdSelect->setEnabled(grid.Rows() > 1);
    lblTotal->setText(QString::number(grid.Rows() - 1));
}

// Call it only when there is a data row: with Rows at 1 the bounds would be 1 and 0, which
// std::clamp does not allow. Both callers test for this first. With 6 rows the answer stays within
// 1 to 5, so a hit on heading row 0 becomes 1.
int frmSearch::topVisibleRow() const
{
    const controls::FlexGrid &grid = *grdDispWindow;
    return std::clamp(grid.rowAt(0), 1, grid.Rows() - 1);
}

void frmSearch::txtSearchStr_GotFocus()
{
    txtSearchStr->selectAll();
}

// Down moves into the list and Enter picks the top row in sight, not the row last selected. Both
// set keyCode to 0 to mark the key as used. Other keys set m_typed, which lets the next text
// change search.
void frmSearch::txtSearchStr_KeyDown(int &keyCode, int shift)
{
    (void)shift;
    controls::FlexGrid &grid = *grdDispWindow;
    if (keyCode == forms::vbKeyDown) {
        if (grid.Rows() > 1)
            grid.setRow(topVisibleRow());
        grid.setFocus();
        keyCode = 0;
    } else if (keyCode == forms::vbKeyReturn) {
        if (grid.Rows() > 1) {
            grid.setRow(topVisibleRow());
            cmdSelect_Click();
        }
        keyCode = 0;
    } else {
        m_typed = true;
    }
}

// The key press arrives before the text change: typing a letter sets m_typed, then this runs the
// search and clears it. A change with no key before it is ignored.
void frmSearch::txtSearchStr_Change()
{
    if (!m_typed)
        return;
    m_criteria = txtSearchStr->text();
    RefreshList();
    m_typed = false;
}

// Shows the current row's column 1 in the search box. The text change this causes finds m_typed
// false, so moving through the list does not filter it.
void frmSearch::grdDispWindow_RowColChange()
{
    const controls::FlexGrid &grid = *grdDispWindow;
    if (grid.Row() >= 1 && grid.Cols() > 1)
        txtSearchStr->setText(grid.TextMatrix(grid.Row(), 1));
}

void frmSearch::grdDispWindow_DblClick()
{
    // RefreshList enables the button when the list has rows, so its state also guards the double
    // click and the Enter key in the grid.
    if (cmdSelect->isEnabled())
        cmdSelect_Click();
}

void frmSearch::grdDispWindow_KeyPress(int &keyAscii)
{
    if (keyAscii == forms::vbKeyReturn && cmdSelect->isEnabled()) {
        keyAscii = 0;
        cmdSelect_Click();
    }
}

// The code is in column 2, counted from 0, so at least three columns are needed. Without a proper
// row the window stays open. The result is stored before Unload so that the caller finds it once
// the window closes.
void frmSearch::cmdSelect_Click()
{
    const controls::FlexGrid &grid = *grdDispWindow;
    if (grid.Row() < 1 || grid.Row() >= grid.Rows() || grid.Cols() < 3)
        return;
    m_resultCode = grid.TextMatrix(grid.Row(), 2);
    m_valid = true;
    Unload();
}

void frmSearch::cmdCancel_Click()
{
    m_valid = false;
    Unload();
}
