/*
 * Stores the text of the whole grid, fixed cells included, but shows the view only the unfixed
 * ones as model rows and columns; headerData serves the fixed ones as titles. Changes come in grid
 * numbers and are announced in model numbers, which are smaller by the fixed counts. Row and
 * column numbers are not checked here, so the caller has to pass valid ones. Each stored row must
 * hold m_cols texts, and m_alignment one entry per column.
 */
#include "FlexGridModel.h"

#include "platform/ado/Convert.h"

#include <algorithm>

namespace controls {

FlexGridModel::FlexGridModel(QObject *parent) : QAbstractTableModel(parent) {}

void FlexGridModel::setRows(int rows)
{
    const int old = this->rows();
    if (rows > old) {
        // Only rows below the fixed ones are model rows.
        const bool shown = rows > m_fixedRows;
        // With one fixed row, growing from 2 to 5 rows announces model rows 1 to 3, which are grid
        // rows 2 to 4. The maximum skips fixed rows that are added in the same step.
        const int first = std::max(old, m_fixedRows) - m_fixedRows;
        if (shown)
            beginInsertRows({}, first, rows - m_fixedRows - 1);
        QStringList empty;
        empty.resize(m_cols);
        m_cells.reserve(rows);
        while (m_cells.size() < rows)
            m_cells.append(empty);
        if (shown)
            endInsertRows();
    } else if (rows < old) {
        const bool shown = old > m_fixedRows;
        // Shrinking from 5 rows to 3 with one fixed announces model rows 2 and 3, the grid's 3 and
        // 4.
        const int first = std::max(rows, m_fixedRows) - m_fixedRows;
        if (shown)
            beginRemoveRows({}, first, old - m_fixedRows - 1);
        m_cells.resize(rows);
        if (shown)
            endRemoveRows();
    }
}

void FlexGridModel::setCols(int cols)
{
    const int old = m_cols;
    if (cols == old)
        return;
    const bool growing = cols > old;
    const int high = std::max(cols, old);
    const int low = std::min(cols, old);
    // If even the larger count lies within the fixed columns, the view sees no change and must not
    // be told of one.
    const bool shown = high > m_fixedCols;
    // Growing and shrinking touch the same range, from the smaller count to the larger: 2 and 4
    // columns with one fixed give model columns 1 to 2.
    const int first = std::max(low, m_fixedCols) - m_fixedCols;
    if (shown) {
        if (growing)
            beginInsertColumns({}, first, high - m_fixedCols - 1);
        else
            beginRemoveColumns({}, first, high - m_fixedCols - 1);
    }
    m_cols = cols;
    for (QStringList &row : m_cells)
        row.resize(cols);
    // Added columns start as general; those that stay keep their alignment.
    m_alignment.resize(cols, flexAlignGeneral);
    if (shown) {
        if (growing)
            endInsertColumns();
        else
            endRemoveColumns();
    }
}

void FlexGridModel::setFixed(int fixedRows, int fixedCols)
{
    if (fixedRows == m_fixedRows && fixedCols == m_fixedCols)
        return;
    // No text moves, but every model index now stands for another cell, so the view has to start
    // afresh.
    beginResetModel();
    m_fixedRows = fixedRows;
    m_fixedCols = fixedCols;
    endResetModel();
}

void FlexGridModel::removeItem(int row)
{
    // The row must lie below the fixed ones, or the model row would be negative;
    // FlexGrid::RemoveItem checks this first.
    beginRemoveRows({}, row - m_fixedRows, row - m_fixedRows);
    m_cells.removeAt(row);
    endRemoveRows();
}

void FlexGridModel::setText(int row, int col, const QString &text)
{
    m_cells[row][col] = text;
    // Three cases report to the top header, the left header or the cells; the corner, fixed both
    // ways, belongs to none and is stored without a signal.
    if (row < m_fixedRows && col >= m_fixedCols)
        Q_EMIT headerDataChanged(Qt::Horizontal, col - m_fixedCols, col - m_fixedCols);
    else if (col < m_fixedCols && row >= m_fixedRows)
        Q_EMIT headerDataChanged(Qt::Vertical, row - m_fixedRows, row - m_fixedRows);
    else if (row >= m_fixedRows && col >= m_fixedCols) {
        const QModelIndex cell = index(row - m_fixedRows, col - m_fixedCols);
        // Alignment is included because in a general column it depends on whether the text is a
        // number.
        Q_EMIT dataChanged(cell, cell, {Qt::DisplayRole, Qt::TextAlignmentRole});
    }
}

void FlexGridModel::setAlignment(int col, int alignment)
{
    m_alignment[col] = alignment;
    // The left header has its own constant alignment, so a fixed column's value is kept but
    // changes nothing on view.
    if (col < m_fixedCols)
        return;
    Q_EMIT headerDataChanged(Qt::Horizontal, col - m_fixedCols, col - m_fixedCols);
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, col - m_fixedCols), index(rowCount() - 1, col - m_fixedCols),
                           {Qt::TextAlignmentRole});
}

void FlexGridModel::clearTexts()
{
    for (QStringList &row : m_cells)
        row.fill(QString());
    // The counts are tested because an empty grid would give a range ending at -1.
    if (rowCount() > 0 && columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    if (columnCount() > 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    if (rowCount() > 0)
        Q_EMIT headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

// Replaces all texts at once under a single reset. Each row must already be cols long, as only the
// alignments are resized here.
void FlexGridModel::assign(QList<QStringList> cells, int cols)
{
    beginResetModel();
    m_cells = std::move(cells);
    m_cols = cols;
    m_alignment.resize(cols, flexAlignGeneral);
    endResetModel();
}

int FlexGridModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, hence 0 under a valid parent. The maximum covers a grid with
    // fewer rows than fixed ones.
    return parent.isValid() ? 0 : std::max(0, rows() - m_fixedRows);
}

int FlexGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : std::max(0, m_cols - m_fixedCols);
}

QVariant FlexGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row() + m_fixedRows;
    const int col = index.column() + m_fixedCols;
    if (role == Qt::DisplayRole)
        return text(row, col);
    if (role == Qt::TextAlignmentRole)
        return alignmentOf(col, text(row, col));
    return {};
}

QVariant FlexGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        const int col = section + m_fixedCols;
        if (m_fixedRows == 0 || section < 0 || col >= m_cols)
            return {};
        // The title comes from the fixed row nearest the cells.
        if (role == Qt::DisplayRole)
            return text(m_fixedRows - 1, col);
        if (role == Qt::TextAlignmentRole)
            return alignmentOf(col, {});
        return {};
    }
    const int row = section + m_fixedRows;
    if (m_fixedCols == 0 || section < 0 || row >= rows())
        return {};
    if (role == Qt::DisplayRole)
        return text(row, m_fixedCols - 1);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QVariant FlexGridModel::alignmentOf(int col, const QString &text) const
{
    // 0 to 8 are left, centre and right in threes (rows are one line high, so always centred
    // upright); general puts numbers to the right and text to the left.
    const int alignment = m_alignment.at(col);
    // Left stands unless changed below: it serves 0 to 2 and general text that is not a number.
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (alignment == flexAlignGeneral) {
        if (ado::convert::isNumeric(text))
            horizontal = Qt::AlignRight;
    } else if (alignment / 3 == 1) {
        horizontal = Qt::AlignHCenter;
    } else if (alignment / 3 == 2) {
        horizontal = Qt::AlignRight;
    }
    return QVariant::fromValue(horizontal | Qt::AlignVCenter);
}

} // namespace controls
