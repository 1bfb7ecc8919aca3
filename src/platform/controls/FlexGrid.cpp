/*
 * Lays a grid with a fixed row and column over a table view: the view's cells are the unfixed
 * ones, while its two headers draw the fixed ones. Callers use grid numbers from 0, fixed cells
 * included, and the offsets FixedRows and FixedCols are taken off or added on the way to and from
 * the view. Column widths and the current cell are kept here in grid terms, so a change of shape
 * ends in showCurrent, which brings the view's selection back in step.
 */
#include "FlexGrid.h"

#include "ControlError.h"

#include "platform/ado/Recordset.h"
#include "platform/base/Error.h"
#include "platform/forms/Twips.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScopedValueRollback>

namespace controls {

namespace {

// Room on either side of a title, so a column laid out by a format string shows it whole.
constexpr int TitlePadding = 4;

} // namespace

FlexGrid::FlexGrid(QWidget *parent)
    : QTableView(parent), m_model(new FlexGridModel(this)), m_colWidth{DefaultColWidth, DefaultColWidth},
      m_rowHeight(forms::twips::fromPixels(fontMetrics().height() + 4))
{
    // Columns come first, so the rows added next are already two cells wide.
    m_model->setCols(2);
    m_model->setRows(2);
    m_model->setFixed(1, 1);
    setModel(m_model);

    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    for (QHeaderView *header : {horizontalHeader(), verticalHeader()}) {
        header->setSectionResizeMode(QHeaderView::Fixed);
        // Lets a column width of 0 hide the column instead of stopping at the style's minimum.
        header->setMinimumSectionSize(0);
        header->setSectionsClickable(false);
        header->setHighlightSections(false);
    }
    horizontalHeader()->setStretchLastSection(false);
    verticalHeader()->setDefaultSectionSize(forms::twips::toPixels(m_rowHeight));
    applyFixed();
    applyWidths();
    showCurrent();
}

FlexGrid::~FlexGrid() = default;

void FlexGrid::setRows(int rows)
{
    if (rows < FixedRows())
        raiseError(ErrInvalidPropertyValue);
    m_model->setRows(rows);
    // With no rows left the current row rests at 0, a row that does not exist; showCurrent then
    // selects nothing.
    if (m_row >= rows)
        m_row = std::max(0, rows - 1);
    showCurrent();
}

void FlexGrid::setCols(int cols)
{
    if (cols < FixedCols())
        raiseError(ErrInvalidPropertyValue);
    const int old = Cols();
    // The widths must cover the new columns before applyWidth reads them below. Columns that stay
    // keep their widths.
    m_colWidth.resize(cols, DefaultColWidth);
    m_model->setCols(cols);
    for (int col = old; col < cols; ++col)
        applyWidth(col);
    if (m_col >= cols)
        m_col = std::max(0, cols - 1);
    showCurrent();
}

void FlexGrid::setFixedRows(int rows)
{
    if (rows < 0 || rows > 1 || rows > Rows())
        raiseError(ErrInvalidPropertyValue);
    m_model->setFixed(rows, FixedCols());
    applyFixed();
    // Changing the fixed part resets the model and with it the header sections, so the widths are
    // laid on again.
    applyWidths();
    showCurrent();
}

void FlexGrid::setFixedCols(int cols)
{
    if (cols < 0 || cols > 1 || cols > Cols())
        raiseError(ErrInvalidPropertyValue);
    m_model->setFixed(FixedRows(), cols);
    // The same section now stands for another column: with one fixed column section 0 is column 1,
    // with none it is column 0. Header visibility and widths therefore have to follow.
    applyFixed();
    applyWidths();
    showCurrent();
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    checkCell(row, col);
    return m_model->text(row, col);
}

void FlexGrid::setTextMatrix(int row, int col, const QString &text)
{
    checkCell(row, col);
    m_model->setText(row, col, text);
}

int FlexGrid::ColWidth(int col) const
{
    checkCol(col);
    return m_colWidth.at(col);
}

void FlexGrid::setColWidth(int col, int twips)
{
    checkCol(col);
    if (twips < 0)
        raiseError(ErrInvalidPropertyValue);
    m_colWidth[col] = twips;
    applyWidth(col);
}

void FlexGrid::setColWidths(const QList<int> &twips)
{
    // A list longer than Cols raises at the first extra entry, after the earlier widths have been
    // applied.
    for (int col = 0; col < twips.size(); ++col)
        setColWidth(col, twips.at(col));
}

int FlexGrid::ColAlignment(int col) const
{
    checkCol(col);
    return m_model->alignment(col);
}

void FlexGrid::setColAlignment(int col, int alignment)
{
    checkCol(col);
    if (alignment < 0 || alignment > flexAlignGeneral)
        raiseError(ErrInvalidPropertyValue);
    m_model->setAlignment(col, alignment);
}

int FlexGrid::RowHeight(int row) const
{
    // All rows share one height; the row is only checked for range.
    checkRow(row);
    return m_rowHeight;
}

// "<Name|^Qty|Note" gives three columns: Name left, Qty centred, and Note general because it has
// no mark. Fewer sections than fixed columns raise in setCols, before anything is changed.
void FlexGrid::setFormatString(const QString &format)
{
    const QStringList sections = format.split(QLatin1Char('|'));
    setCols(static_cast<int>(sections.size()));
    for (int col = 0; col < sections.size(); ++col) {
        QString title = sections.at(col);
        int alignment = flexAlignGeneral;
        if (title.startsWith(QLatin1Char('<')))
            alignment = flexAlignLeftCenter;
        else if (title.startsWith(QLatin1Char('^')))
            alignment = flexAlignCenterCenter;
        else if (title.startsWith(QLatin1Char('>')))
            alignment = flexAlignRightCenter;
        // Only a mark is cut off; a title without one keeps its first character.
        if (alignment != flexAlignGeneral)
            title.remove(0, 1);
        m_model->setAlignment(col, alignment);
        if (Rows() > 0)
            m_model->setText(0, col, title);
        setColWidth(col, titleWidth(title));
    }
    m_formatString = format;
}

void FlexGrid::setRow(int row)
{
    // A fixed row is accepted as current, though the view then has no cell to select for it.
    if (row < 0 || row >= Rows())
        raiseError(ErrInvalidRow);
    moveTo(row, m_col);
}

void FlexGrid::setCol(int col)
{
    if (col < 0 || col >= Cols())
        raiseError(ErrInvalidCol);
    moveTo(m_row, col);
}

void FlexGrid::Clear()
{
    m_model->clearTexts();
}

void FlexGrid::RemoveItem(int row)
{
    checkRow(row);
    if (row < FixedRows())
        raiseError(ErrInvalidRow);
    {
        // The view moves its current cell off the removed row; the grid keeps its own.
        const QScopedValueRollback quiet(m_showingCurrent, true);
        m_model->removeItem(row);
    }
    // The number stays unless it is past the end: with row 4 current of five rows, removing one
    // leaves four, and min(4, 3) gives 3.
    m_row = std::max(0, std::min(m_row, Rows() - 1));
    showCurrent();
}

void FlexGrid::setDataSource(const ado::Recordset &records)
{
    if (records.State() != ado::Recordset::adStateOpen)
        throw base::Error(base::Error::ObjectClosed,
                          QStringLiteral("Operation is not allowed when the object is closed."));
    // The fixed counts survive binding. With one of each, three records of two fields make 4 rows
    // by 3 columns, and the first value lands in cells[1][1].
    const int fixedRows = FixedRows();
    const int fixedCols = FixedCols();
    const QStringList &fields = records.fieldNames();
    const QList<QList<ado::Variant>> &values = records.rows();
    const int cols = fixedCols + static_cast<int>(fields.size());
    const int rows = fixedRows + static_cast<int>(values.size());

    QStringList blank;
    blank.resize(cols);
    QList<QStringList> cells(rows, blank);
    // Without a fixed row there is nowhere for titles, so the field names are dropped.
    if (fixedRows > 0) {
        for (int field = 0; field < fields.size(); ++field)
            cells[fixedRows - 1][fixedCols + field] = fields.at(field);
    }
    for (int record = 0; record < values.size(); ++record) {
        const QList<ado::Variant> &row = values.at(record);
        for (int field = 0; field < row.size() && field < fields.size(); ++field)
            cells[fixedRows + record][fixedCols + field] = row.at(field).toText();
    }

    // Existing columns keep their widths. The current cell goes to the first unfixed one, or to
    // the last row or column if there is none, without cell events.
    m_colWidth.resize(cols, DefaultColWidth);
    m_row = rows > fixedRows ? fixedRows : std::max(0, rows - 1);
    m_col = cols > fixedCols ? fixedCols : std::max(0, cols - 1);
    m_model->assign(std::move(cells), cols);
    applyFixed();
    applyWidths();
    showCurrent();
}

void FlexGrid::AddRecords(ado::Recordset &records, const QStringList &fields, int firstCol,
                          const std::function<void()> &beforeEach)
{
    // Checked before any record is read, so a bad column range leaves grid and recordset
    // untouched.
    if (firstCol < 0 || firstCol + fields.size() > Cols())
        raiseError(ErrSubscriptOutOfRange);
    bool first = true;
    while (!records.Eof()) {
        if (beforeEach)
            beforeEach();
        // The first record reuses the first unfixed row if there is one. A grid of two rows, one
        // fixed, given three records fills rows 1, 2 and 3 and ends with four rows.
        if (!first || Rows() == FixedRows())
            setRows(Rows() + 1);
        const int row = first ? FixedRows() : Rows() - 1;
        first = false;
        for (int field = 0; field < fields.size(); ++field)
            setTextMatrix(row, firstCol + field, records.Fields(fields.at(field)).Value().toText());
        records.MoveNext();
    }
}

// Adds the fixed widths, then the columns from the first one in view up to col; a column scrolled
// off to the left gets a smaller, possibly negative position. With one fixed column, all widths
// 960 and column 3 first in view, column 3 is at 960, column 4 at 1920 and column 1 at 960 - 1920
// = -960.
int FlexGrid::ColPos(int col) const
{
    checkCol(col);
    const int fixed = FixedCols();
    int position = 0;
    for (int left = 0; left < std::min(col, fixed); ++left)
        position += m_colWidth.at(left);
    if (col < fixed)
        return position;
    // Columns scroll whole, so the first one in view starts right after the fixed ones.
    const int inView = horizontalHeader()->logicalIndexAt(0);
    const int first = inView < 0 ? fixed : inView + fixed;
    for (int left = first; left < col; ++left)
        position += m_colWidth.at(left);
    for (int left = col; left < first; ++left)
        position -= m_colWidth.at(left);
    return position;
}

int FlexGrid::RowPos(int row) const
{
    checkRow(row);
    const int fixed = FixedRows();
    if (row < fixed)
        return row * m_rowHeight;
    const int inView = verticalHeader()->logicalIndexAt(0);
    const int first = inView < 0 ? fixed : inView + fixed;
    // Equal heights make a sum needless: with one fixed row and row 3 first in view, row 3 is one
    // height down and row 1 is at minus one height.
    return (fixed + row - first) * m_rowHeight;
}

void FlexGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // Moves started by showCurrent or RemoveItem stop here, since the grid has its own row and
    // column for them; what goes on is a move by the view, such as a click or an arrow key.
    if (m_showingCurrent || !current.isValid())
        return;
    const int row = current.row() + FixedRows();
    const int col = current.column() + FixedCols();
    if (row == m_row && col == m_col)
        return;
    // Raised while m_row and m_col still name the old cell, so a handler can read what is being
    // left.
    Q_EMIT LeaveCell();
    m_row = row;
    m_col = col;
    Q_EMIT EnterCell();
    Q_EMIT RowColChange();
}

void FlexGrid::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // Qt sends press, release, double click, release. The first release raises Click and the
    // second is swallowed here, so a double click gives one Click and one DblClick.
    if (m_releaseOfDoubleClick) {
        m_releaseOfDoubleClick = false;
        return;
    }
    Q_EMIT Click();
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    m_releaseOfDoubleClick = true;
    Q_EMIT DblClick();
}

void FlexGrid::checkCell(int row, int col) const
{
    checkRow(row);
    checkCol(col);
}

void FlexGrid::checkRow(int row) const
{
    if (row < 0 || row >= Rows())
        raiseError(ErrSubscriptOutOfRange);
}

void FlexGrid::checkCol(int col) const
{
    if (col < 0 || col >= Cols())
        raiseError(ErrSubscriptOutOfRange);
}

// Moves the cell from code, with the same event order as currentChanged. Setting the cell that is
// already current raises nothing.
void FlexGrid::moveTo(int row, int col)
{
    if (row == m_row && col == m_col)
        return;
    Q_EMIT LeaveCell();
    m_row = row;
    m_col = col;
    showCurrent();
    Q_EMIT EnterCell();
    Q_EMIT RowColChange();
}

void FlexGrid::showCurrent()
{
    // Keeps setCurrentIndex from coming back through currentChanged and raising cell events.
    m_showingCurrent = true;
    const int row = m_row - FixedRows();
    const int col = m_col - FixedCols();
    if (row >= 0 && col >= 0 && row < m_model->rowCount() && col < m_model->columnCount())
        setCurrentIndex(m_model->index(row, col));
    else
        selectionModel()->clear();
    m_showingCurrent = false;
}

void FlexGrid::applyFixed()
{
    horizontalHeader()->setVisible(FixedRows() > 0);
    horizontalHeader()->setFixedHeight(forms::twips::toPixels(m_rowHeight));
    verticalHeader()->setVisible(FixedCols() > 0);
}

void FlexGrid::applyWidths()
{
    for (int col = 0; col < Cols(); ++col)
        applyWidth(col);
}

void FlexGrid::applyWidth(int col)
{
    const int pixels = forms::twips::toPixels(m_colWidth.at(col));
    // A fixed column is the vertical header itself, so its width is the header's; column 3 beside
    // one fixed column is section 2.
    if (col < FixedCols())
        verticalHeader()->setFixedWidth(pixels);
    else
        horizontalHeader()->resizeSection(col - FixedCols(), pixels);
}

int FlexGrid::titleWidth(const QString &title) const
{
    // Measured in the header's font, which draws the titles: 50 pixels of text need 50 + 2 * 4 =
    // 58.
    const int pixels = horizontalHeader()->fontMetrics().horizontalAdvance(title) + 2 * TitlePadding;
    return forms::twips::fromPixels(pixels);
}

} // namespace controls
