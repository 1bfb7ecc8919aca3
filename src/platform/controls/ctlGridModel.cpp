/*
 * Keeps the grid's texts as a rectangle of strings and serves them to Qt views. Two coordinate
 * systems meet here: grid coordinates count the fixed cells, model indexes start after them, and
 * cellIndex(), rowOf() and colOf() convert between the two. Fixed cells reach the view through
 * headerData(), the others through data(). User edits arrive in setData(), which respects locks
 * and then uses setText(), the same path that code takes. Sums are computed in whole cents with
 * checked arithmetic, and an overflow throws.
 */
#include "ctlGridModel.h"

#include "platform/base/Error.h"

#include <algorithm>

namespace controls {

namespace {

[[noreturn]] void overflow()
{
    throw base::Error(base::Error::Overflow, QStringLiteral("Overflow"));
}

// value * 10 + digit, refusing what a qint64 cannot hold.
qint64 shifted(qint64 value, int digit)
{
    // Both steps are checked, because the product may still fit when adding the digit does not.
    qint64 result = 0;
    if (__builtin_mul_overflow(value, 10, &result) || __builtin_add_overflow(result, digit, &result))
        overflow();
    return result;
}

} // namespace

ctlGridModel::ctlGridModel(QObject *parent) : QAbstractTableModel(parent) {}

// The reset makes views drop their old indexes. Each row is resized to the column count, since the
// other methods index any row by any column. Cells and settings cut off here are lost: growing
// again brings blank texts and default columns.
void ctlGridModel::setLayout(int fixedRows, int fixedCols, int cols, int rows)
{
    beginResetModel();
    m_fixedRows = fixedRows;
    m_fixedCols = fixedCols;
    m_columns.resize(cols);
    m_cells.resize(rows);
    for (QStringList &row : m_cells)
        row.resize(cols);
    endResetModel();
}

void ctlGridModel::appendRow()
{
    // The insert is announced in model rows: with one fixed row and five grid rows, the new line
    // is model row 4 and grid row 5. The count must be taken before the append.
    const int row = rowCount();
    beginInsertRows({}, row, row);
    QStringList blank;
    blank.resize(cols());
    m_cells.append(blank);
    endInsertRows();
}

void ctlGridModel::setText(int row, int col, const QString &text)
{
    if (m_cells.at(row).at(col) == text)
        return;
    m_cells[row][col] = text;
    // Header sections are counted without the fixed cells: with one fixed row and column, a change
    // at (0, 3) announces horizontal section 2. The corner cell belongs to neither header, so it
    // is stored without a signal.
    if (row < m_fixedRows && col >= m_fixedCols) {
        Q_EMIT headerDataChanged(Qt::Horizontal, col - m_fixedCols, col - m_fixedCols);
    } else if (col < m_fixedCols && row >= m_fixedRows) {
        Q_EMIT headerDataChanged(Qt::Vertical, row - m_fixedRows, row - m_fixedRows);
    } else if (row >= m_fixedRows && col >= m_fixedCols) {
        const QModelIndex cell = cellIndex(row, col);
        Q_EMIT dataChanged(cell, cell, {Qt::DisplayRole, Qt::EditRole});
    }
}

// A space counts as text, and a row with nothing beyond the fixed column is blank.
bool ctlGridModel::isBlankRow(int row) const
{
    const QStringList &cells = m_cells.at(row);
    return std::all_of(cells.cbegin() + m_fixedCols, cells.cend(),
                       [](const QString &text) { return text.isEmpty(); });
}

qint64 ctlGridModel::sumCents(int col, int first, int last) const
{
    qint64 sum = 0;
    for (int row = first; row <= last; ++row) {
        if (__builtin_add_overflow(sum, cents(text(row, col)), &sum))
            overflow();
    }
    return sum;
}

// Works on the magnitude and applies the sign last, which is what makes halves round away from
// zero: "-2.345" builds 234, the third decimal raises it to 235, and the result is -235. Reading
// stops at the first character that does not fit.
qint64 ctlGridModel::cents(const QString &text)
{
    qsizetype at = 0;
    const qsizetype size = text.size();
    while (at < size && text.at(at).isSpace())
        ++at;
    bool negative = false;
    if (at < size && (text.at(at) == u'-' || text.at(at) == u'+'))
        negative = text.at(at++) == u'-';
    qint64 value = 0;
    while (at < size && text.at(at).isDigit())
        value = shifted(value, text.at(at++).digitValue());
    int decimals = 0;
    bool roundUp = false;
    if (at < size && text.at(at) == u'.') {
        ++at;
        for (; at < size && text.at(at).isDigit(); ++at, ++decimals) {
            if (decimals < 2)
                value = shifted(value, text.at(at).digitValue());
            else if (decimals == 2)
                roundUp = text.at(at).digitValue() >= 5;
        }
    }
    // Missing decimals are filled with zeros so that the value is in cents: "7" becomes 700.
    for (; decimals < 2; ++decimals)
        value = shifted(value, 0);
    if (roundUp && __builtin_add_overflow(value, 1, &value))
        overflow();
    return negative ? -value : value;
}

void ctlGridModel::setEditor(int col, EditorStyle style, const QStringList &items)
{
    m_columns[col].style = style;
    m_columns[col].items = items;
}

void ctlGridModel::setFormat(int col, int format)
{
    m_columns[col].format = format;
    // The texts stay as they are; only their alignment is announced. Without data rows, or for a
    // fixed column, there is no valid index to announce.
    if (col >= m_fixedCols && rowCount() > 0)
        Q_EMIT dataChanged(cellIndex(m_fixedRows, col), cellIndex(rows() - 1, col), {Qt::TextAlignmentRole});
}

// Works through flags(): the cells are no longer editable, so setData() refuses them. setText()
// does not look at the lock, so code can still fill the column.
void ctlGridModel::lock(int col)
{
    m_columns[col].locked = true;
}

// A fixed cell gives a negative row or column, for which index() returns an invalid index.
QModelIndex ctlGridModel::cellIndex(int row, int col) const
{
    return index(row - m_fixedRows, col - m_fixedCols);
}

int ctlGridModel::rowCount(const QModelIndex &parent) const
{
    // Cells have no children, hence 0 for a valid parent. The lower bound covers an empty model
    // with a fixed row, which would otherwise count -1.
    return parent.isValid() ? 0 : std::max(0, rows() - m_fixedRows);
}

int ctlGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : std::max(0, cols() - m_fixedCols);
}

QVariant ctlGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int col = colOf(index);
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return text(rowOf(index), col);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignmentOf(col));
    return {};
}

bool ctlGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !(flags(index) & Qt::ItemIsEditable))
        return false;
    setText(rowOf(index), colOf(index), value.toString());
    return true;
}

QVariant ctlGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const bool horizontal = orientation == Qt::Horizontal;
    // Titles come from the last fixed row, row marks from the last fixed column. With no fixed row
    // the row is -1, and the range check below answers with an empty value.
    const int row = horizontal ? m_fixedRows - 1 : section + m_fixedRows;
    const int col = horizontal ? section + m_fixedCols : m_fixedCols - 1;
    if (section < 0 || row < 0 || col < 0 || row >= rows() || col >= cols())
        return {};
    if (role == Qt::DisplayRole)
        return text(row, col);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(horizontal ? alignmentOf(col) : Qt::Alignment(Qt::AlignCenter));
    return {};
}

Qt::ItemFlags ctlGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (!isLocked(colOf(index)))
        flags |= Qt::ItemIsEditable;
    return flags;
}

Qt::Alignment ctlGridModel::alignmentOf(int col) const
{
    const Qt::Alignment horizontal = format(col) == NumberFormat ? Qt::AlignRight : Qt::AlignLeft;
    return horizontal | Qt::AlignVCenter;
}

} // namespace controls
