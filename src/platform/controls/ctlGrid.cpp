/*
 * Runs an entry grid whose cursor, m_row and m_col, counts the fixed row and column that Qt's view
 * shows as headers. Keys and clicks that move the cursor go through leaveTo, and Return and the
 * lookup key through confirm; both commit the open editor first, then raise an event, then move. A
 * handler that sets the column during the event overrides that move. Sizes given to the layout
 * setters wait in m_pending until ApplyLayout takes them together.
 */
#include "ctlGrid.h"

#include "ControlError.h"
#include "ctlGridDelegate.h"

#include "platform/ado/Convert.h"
#include "platform/forms/KeyCodes.h"
#include "platform/forms/Twips.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>

namespace controls {

namespace {

// In twips, 1440 to the inch, so two thirds of an inch.
constexpr int DefaultColWidth = 960;

} // namespace

ctlGrid::ctlGrid(QWidget *parent) : QTableView(parent), m_lines(new ctlGridModel(this))
{
    setModel(m_lines);
    // The two callbacks let the grid handle keys pressed inside an editor and know which editor is
    // open.
    setItemDelegate(new ctlGridDelegate(
        *m_lines, [this](QWidget *editor, const QKeyEvent &key) { return editorKey(editor, key); },
        [this](QWidget *editor) { m_editor = editor; }, this));
    // Typing starts an edit through edit() below; every other trigger is the grid's own.
    setEditTriggers(QAbstractItemView::AnyKeyPressed);
    // With this on, the view turns Tab into a key press for keyPressEvent instead of passing the
    // focus on.
    setTabKeyNavigation(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    for (QHeaderView *header : {horizontalHeader(), verticalHeader()}) {
        header->setSectionResizeMode(QHeaderView::Fixed);
        // Lets a narrow column have its exact width rather than the style's minimum.
        header->setMinimumSectionSize(0);
        header->setSectionsClickable(false);
        header->setHighlightSections(false);
    }
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    connect(qApp, &QApplication::focusChanged, this, &ctlGrid::focusChanged);
    applyWidths();
}

ctlGrid::~ctlGrid()
{
    // The editor may hand the focus on while the children go; this half-gone grid must not hear it.
    disconnect(qApp, &QApplication::focusChanged, this, &ctlGrid::focusChanged);
}

void ctlGrid::setFixedRows(int rows)
{
    // The fixed row is shown as the view's horizontal header, and there is one of those; the fixed
    // column and the vertical header match in the same way.
    if (rows < 0 || rows > 1)
        raiseError(ErrInvalidPropertyValue);
    m_pending.fixedRows = rows;
}

void ctlGrid::setFixedCols(int cols)
{
    if (cols < 0 || cols > 1)
        raiseError(ErrInvalidPropertyValue);
    m_pending.fixedCols = cols;
}

void ctlGrid::setCols(int cols)
{
    if (cols < 0)
        raiseError(ErrInvalidPropertyValue);
    m_pending.cols = cols;
}

void ctlGrid::setRows(int rows)
{
    if (rows < 0)
        raiseError(ErrInvalidPropertyValue);
    m_pending.rows = rows;
}

void ctlGrid::ApplyLayout()
{
    // Sizes not set since the last layout keep their present values, so the check sees the final
    // combination: setting Rows to 0 while one fixed row is in force is refused, as 1 > 0.
    const int fixedRows = m_pending.fixedRows.value_or(FixedRows());
    const int fixedCols = m_pending.fixedCols.value_or(FixedCols());
    const int cols = m_pending.cols.value_or(Cols());
    const int rows = m_pending.rows.value_or(Rows());
    if (fixedRows > rows || fixedCols > cols)
        raiseError(ErrInvalidPropertyValue);
    m_pending = {};
    // The cell being edited may not exist in the new layout, so its editor is closed and the typed
    // text dropped.
    abandonEdit();
    m_lines->setLayout(fixedRows, fixedCols, cols, rows);
    // Columns that stay keep their widths; added ones get the default.
    m_widths.resize(cols, DefaultColWidth);
    applyWidths();
    m_changed = false;
    // The first data cell may not exist: with one fixed row and Rows at 1 the cursor lands on row
    // 1, past the end, and onDataCell then answers false.
    placeCursor({fixedRows, fixedCols});
}

void ctlGrid::setCol(int col)
{
    if (col < FixedCols() || col >= Cols())
        raiseError(ErrInvalidCol);
    // Outside an event this is a move like the user's: it commits the editor and may raise
    // CellChanged.
    if (!m_inEvent) {
        leaveTo({m_row, col});
        return;
    }
    // Tells raise that the handler chose the cell, so the pending move is dropped. Naming the
    // column the cursor is already in counts too, which lets a handler hold the cursor where it
    // is.
    m_placedInEvent = true;
    commitOpenEditor();
    placeCursor({m_row, col});
}

void ctlGrid::SetColumnWidths(const QList<int> &twips)
{
    if (twips.size() > Cols())
        raiseError(ErrSubscriptOutOfRange);
    if (std::any_of(twips.cbegin(), twips.cend(), [](int width) { return width < 0; }))
        raiseError(ErrInvalidPropertyValue);
    // Widths are given from column 0; two widths for five columns leave the last three as they
    // were.
    std::copy(twips.cbegin(), twips.cend(), m_widths.begin());
    applyWidths();
}

int ctlGrid::ColumnWidth(int col) const
{
    checkCol(col);
    return m_widths.at(col);
}

void ctlGrid::SetCellText(int row, int col, const QString &text)
{
    checkCell(row, col);
    m_lines->setText(row, col, text);
}

void ctlGrid::SetCellText(int row, int col, double number)
{
    SetCellText(row, col, ado::convert::numberText(number));
}

QString ctlGrid::CellText(int row, int col) const
{
    checkCell(row, col);
    return m_lines->text(row, col);
}

void ctlGrid::SetColumnEditor(int target, int col, int style, const QString &items)
{
    if (target != 1 || style < ctlGridModel::TextCell || style > ctlGridModel::LookupCell)
        raiseError(ErrInvalidPropertyValue);
    // The fixed column counts as a column here, unlike in setCol.
    checkCol(col);
    m_lines->setEditor(col, static_cast<ctlGridModel::EditorStyle>(style),
                       items.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
}

void ctlGrid::SetColumnFormat(int col, int format)
{
    if (format != ctlGridModel::PlainFormat && format != ctlGridModel::NumberFormat)
        raiseError(ErrInvalidPropertyValue);
    checkCol(col);
    m_lines->setFormat(col, format);
}

void ctlGrid::LockColumn(int col)
{
    checkCol(col);
    m_lines->lock(col);
}

qint64 ctlGrid::ColumnSum(int col, int firstRow, int lastRow) const
{
    checkCol(col);
    // Tested before the rows are checked, so a range from 1 to 0 in a grid without data lines
    // gives 0 and no error.
    if (firstRow > lastRow)
        return 0;
    checkCell(firstRow, col);
    checkCell(lastRow, col);
    return m_lines->sumCents(col, firstRow, lastRow);
}

void ctlGrid::keyPressEvent(QKeyEvent *event)
{
    const int code = forms::keyCodeOf(event);
    const bool entry = takesEntry();
    if (code == forms::vbKeyReturn && m_initFlag && onDataCell()) {
        confirm(code, true);
        return;
    }
    // Compared before the switch so that the lookup key wins even if it is one of the keys handled
    // there.
    if (code != 0 && code == m_lookupKey && entry &&
        m_lines->editorStyle(m_col) == ctlGridModel::LookupCell) {
        confirm(code, false);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Tab:
        tabForward();
        return;
    case Qt::Key_Backtab:
        tabBack();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        arrow(event->key());
        return;
    case Qt::Key_F2:
        if (entry)
            startEdit(nullptr);
        return;
    default:
        break;
    }
    const bool typed = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
                       !event->text().isEmpty() && event->text().at(0).isPrint();
    // Shortcuts, and Return when it was not taken above, are ignored so that the parent widgets
    // can act on them. A printable key on a locked column gets past this and is swallowed.
    if (!typed) {
        event->ignore();
        return;
    }
    if (entry)
        startEdit(event);
}

void ctlGrid::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // The view's own handler is not called, as it would change the current cell before the open
    // editor is committed and the event raised.
    if (event->button() == Qt::LeftButton && index.isValid())
        leaveTo({m_lines->rowOf(index), m_lines->colOf(index)});
    event->accept();
}

void ctlGrid::mouseMoveEvent(QMouseEvent *event)
{
    // Dragging selects nothing: the cursor moves only by a click.
    if (event->buttons() != Qt::NoButton) {
        event->accept();
        return;
    }
    QTableView::mouseMoveEvent(event);
}

void ctlGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // The press before has normally moved the cursor here; if a handler placed it elsewhere, the
    // indexes differ and no edit starts.
    if (event->button() == Qt::LeftButton && index == currentIndex() && takesEntry())
        startEdit(nullptr);
    event->accept();
}

void ctlGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // Follows moves the view makes by itself. During placeCursor the fields already hold the
    // target.
    if (!m_placing && current.isValid()) {
        m_row = m_lines->rowOf(current);
        m_col = m_lines->colOf(current);
    }
}

void ctlGrid::commitData(QWidget *editor)
{
    const bool onCell = onDataCell();
    // The texts are compared so that an edit which leaves the cell as it was, such as typing 12
    // over 12, does not count as a change.
    const QString before = onCell ? m_lines->text(m_row, m_col) : QString();
    QTableView::commitData(editor);
    if (onCell && m_lines->text(m_row, m_col) != before)
        m_changed = true;
}

void ctlGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Forgotten before the close, so that code running during it finds no open editor to commit
    // again.
    if (editor == m_editor)
        m_editor = nullptr;
    QTableView::closeEditor(editor, hint);
}

// Returns true when the grid has dealt with the key. Left and Right give false, so they stay with
// the editor and move within its text.
bool ctlGrid::editorKey(QWidget *editor, const QKeyEvent &key)
{
    const int code = forms::keyCodeOf(&key);
    if (code == forms::vbKeyReturn) {
        confirm(code, true);
        return true;
    }
    if (code != 0 && code == m_lookupKey && m_lines->editorStyle(m_col) == ctlGridModel::LookupCell) {
        confirm(code, false);
        return true;
    }
    if (code != 0 && code == m_cancelKey) {
        abandonEdit();
        return true;
    }
    switch (key.key()) {
    case Qt::Key_Tab:
        tabForward();
        return true;
    case Qt::Key_Backtab:
        tabBack();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // A list keeps them for choosing its item.
        if (qobject_cast<QComboBox *>(editor))
            return false;
        arrow(key.key());
        return true;
    default:
        return false;
    }
}

bool ctlGrid::onDataCell() const
{
    return m_row >= FixedRows() && m_row < Rows() && m_col >= FixedCols() && m_col < Cols();
}

bool ctlGrid::takesEntry() const
{
    return m_initFlag && onDataCell() && isEntryCol(m_col);
}

// Hidden columns pass this test; the searches for the next cell also ask isShownCol.
bool ctlGrid::isEntryCol(int col) const
{
    return col >= FixedCols() && !m_lines->isLocked(col);
}

bool ctlGrid::isShownCol(int col) const
{
    return m_widths.at(col) > 0;
}

void ctlGrid::startEdit(QKeyEvent *typed)
{
    // The key goes along so that the editor receives the character that opened it.
    if (typed)
        edit(currentIndex(), QAbstractItemView::AnyKeyPressed, typed);
    else
        edit(currentIndex(), QAbstractItemView::AllEditTriggers, nullptr);
}

void ctlGrid::commitOpenEditor()
{
    // A local copy is needed because closeEditor clears m_editor. NoHint stops the view from
    // moving to another cell on its own.
    if (QWidget *editor = m_editor) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void ctlGrid::abandonEdit()
{
    if (QWidget *editor = m_editor)
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

// Raises one event and returns whether its handler placed the cursor, in which case the caller
// must not go on with its own move.
bool ctlGrid::raise(bool confirmed, int keyCode)
{
    // Cleared before the event, so a move made afterwards does not report the same change again.
    m_changed = false;
    // Each event, a nested one too, learns only of its own handler's placing.
    const QScopedValueRollback placed(m_placedInEvent, false);
    const QScopedValueRollback inEvent(m_inEvent, true);
    if (confirmed) {
        int code = keyCode;
        Q_EMIT CellConfirmed(code);
    } else {
        Q_EMIT CellChanged();
    }
    // The result is read before the two rollbacks restore the outer values.
    return m_placedInEvent;
}

void ctlGrid::leaveTo(Cell target)
{
    // Moving to the same cell leaves its editor open and raises nothing.
    if (target.row == m_row && target.col == m_col)
        return;
    commitOpenEditor();
    if (m_changed && raise(false, 0))
        return;
    // A target one past the end asks for a new line: with five rows, Down from row 4 gives row 5,
    // which is added here. This comes after the event, so a handler that keeps the cursor also
    // prevents the line.
    if (target.row == Rows())
        m_lines->appendRow();
    // Checked again because the handler may have changed the layout.
    if (target.row < Rows() && target.col < Cols())
        placeCursor(target);
}

void ctlGrid::confirm(int keyCode, bool advance)
{
    // An entry cell is confirmed even when its text did not change. As raise clears m_changed, the
    // move below does not add a CellChanged for the same edit. On a locked column Return just
    // advances.
    if (isEntryCol(m_col)) {
        commitOpenEditor();
        if (raise(true, keyCode))
            return;
    }
    // The lookup key ends here: it confirms the cell and stays on it.
    if (!advance)
        return;
    if (const std::optional<Cell> next = nextEntryCell({m_row, m_col})) {
        leaveTo(*next);
        return;
    }
    const std::optional<int> first = firstEntryCol();
    // Return after the last entry cell opens a new line only below a last line that holds
    // something; from a blank one the focus leaves the grid, which is how entry ends.
    if (first && m_row == Rows() - 1 && !m_lines->isBlankRow(m_row)) {
        leaveTo({Rows(), *first});
        return;
    }
    focusNext();
}

void ctlGrid::tabForward()
{
    // Tab visits the same cells as Return but raises just CellChanged, and it opens no new line at
    // the end.
    if (const std::optional<Cell> next = nextEntryCell({m_row, m_col})) {
        leaveTo(*next);
        return;
    }
    commitOpenEditor();
    // Raised while the grid still has the focus, so the handler can keep the cursor here. The
    // focus change that follows then finds nothing left to report.
    if (m_changed && raise(false, 0))
        return;
    focusNext();
}

void ctlGrid::tabBack()
{
    if (const std::optional<Cell> previous = previousEntryCell({m_row, m_col})) {
        leaveTo(*previous);
        return;
    }
    commitOpenEditor();
    if (m_changed && raise(false, 0))
        return;
    // QWidget's version is named because the view's own would send the key back into keyPressEvent
    // and so to this method again.
    QWidget::focusNextPrevChild(false);
}

void ctlGrid::arrow(int key)
{
    if (!onDataCell())
        return;
    if (key == Qt::Key_Up) {
        if (m_row > FixedRows())
            leaveTo({m_row - 1, m_col});
    } else if (key == Qt::Key_Down) {
        // Below a line that holds something a new one opens; the text being typed counts.
        commitOpenEditor();
        // On a blank last line Down does nothing, so blank lines do not pile up.
        if (m_row + 1 < Rows() || (m_initFlag && !m_lines->isBlankRow(m_row)))
            leaveTo({m_row + 1, m_col});
    } else if (const std::optional<int> col = shownCol(m_col, key == Qt::Key_Left ? -1 : 1)) {
        leaveTo({m_row, *col});
    }
}

void ctlGrid::focusNext()
{
    if (m_nextControl)
        m_nextControl->setFocus(Qt::TabFocusReason);
    else
        QWidget::focusNextPrevChild(true);
}

void ctlGrid::focusChanged(QWidget *old, QWidget *now)
{
    // A focus gone to no widget at all is another program's window: the edit goes on.
    if (m_inEvent || !old || !now || !owns(old) || owns(now))
        return;
    commitOpenEditor();
    // Whether the handler placed the cursor makes no difference here, as the focus has already
    // gone and no move is waiting.
    if (m_changed)
        raise(false, 0);
}

bool ctlGrid::owns(const QWidget *widget) const
{
    // Across windows too: a list's popup belongs to its editor.
    for (; widget; widget = widget->parentWidget()) {
        if (widget == this)
            return true;
    }
    return false;
}

std::optional<ctlGrid::Cell> ctlGrid::nextEntryCell(Cell from) const
{
    // The first row is searched from the column after the cursor, later rows from their first data
    // column. With columns 1 to 3 open for entry and shown, row 1 column 3 leads to row 2 column
    // 1.
    for (int row = from.row, col = from.col + 1; row < Rows(); ++row, col = FixedCols()) {
        for (; col < Cols(); ++col) {
            if (isEntryCol(col) && isShownCol(col))
                return Cell{row, col};
        }
    }
    return std::nullopt;
}

std::optional<ctlGrid::Cell> ctlGrid::previousEntryCell(Cell from) const
{
    // The mirror image: from the first data column the inner loop ends at once and the search goes
    // on at the last column of the row above.
    for (int row = from.row, col = from.col - 1; row >= FixedRows(); --row, col = Cols() - 1) {
        for (; col >= FixedCols(); --col) {
            if (isEntryCol(col) && isShownCol(col))
                return Cell{row, col};
        }
    }
    return std::nullopt;
}

std::optional<int> ctlGrid::firstEntryCol() const
{
    for (int col = FixedCols(); col < Cols(); ++col) {
        if (isEntryCol(col) && isShownCol(col))
            return col;
    }
    return std::nullopt;
}

// Looks at widths alone, so Left and Right skip hidden columns but do stop on locked ones.
std::optional<int> ctlGrid::shownCol(int from, int step) const
{
    for (int col = from + step; col >= FixedCols() && col < Cols(); col += step) {
        if (isShownCol(col))
            return col;
    }
    return std::nullopt;
}

void ctlGrid::placeCursor(Cell cell)
{
    m_row = cell.row;
    m_col = cell.col;
    // The fields are set first and this keeps currentChanged from writing them again while the
    // view follows.
    const QScopedValueRollback placing(m_placing, true);
    const QModelIndex index = m_lines->cellIndex(cell.row, cell.col);
    // Without an index the view shows no cursor, though the fields keep the cell asked for.
    if (index.isValid())
        setCurrentIndex(index);
    else
        selectionModel()->clear();
}

void ctlGrid::applyWidths()
{
    horizontalHeader()->setVisible(FixedRows() > 0);
    verticalHeader()->setVisible(FixedCols() > 0);
    for (int col = 0; col < Cols(); ++col) {
        const int pixels = forms::twips::toPixels(m_widths.at(col));
        if (col < FixedCols()) {
            verticalHeader()->setFixedWidth(pixels);
            continue;
        }
        // The view numbers its columns without the fixed one: with one fixed column, column 3 is
        // the view's column 2. A width of 0 hides the column.
        setColumnHidden(col - FixedCols(), !isShownCol(col));
        if (isShownCol(col))
            setColumnWidth(col - FixedCols(), pixels);
    }
}

void ctlGrid::checkCell(int row, int col) const
{
    // Fixed cells pass, so header texts are read and written through the same calls as data.
    if (row < 0 || row >= Rows())
        raiseError(ErrSubscriptOutOfRange);
    checkCol(col);
}

void ctlGrid::checkCol(int col) const
{
    if (col < 0 || col >= Cols())
        raiseError(ErrSubscriptOutOfRange);
}

} // namespace controls
