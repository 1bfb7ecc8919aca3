/*
 * Shows a ListViewModel as a flat table with one selected row, and turns Qt's mouse and header
 * events into the list's own signals. Widths travel both ways: applyWidth takes one from the model
 * to the header, userResized takes a dragged one back, and m_applyingWidth keeps the two apart.
 */
#include "ListView.h"

#include "platform/forms/Twips.h"

#include <QHeaderView>
#include <QMouseEvent>

namespace controls {

ListView::ListView(QWidget *parent)
    : QTreeView(parent), m_model(new ListViewModel(this)), m_columnHeaders(*m_model), m_listItems(*m_model)
{
    setModel(m_model);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(true);
    header()->setMinimumSectionSize(0);

    connect(m_model, &ListViewModel::columnWidthChanged, this, &ListView::applyWidth);
    connect(header(), &QHeaderView::sectionResized, this,
            [this](int column, int, int newSize) { userResized(column, newSize); });
    connect(header(), &QHeaderView::sectionClicked, this, [this](int section) {
        // Header sections count from 0 and ColumnHeaders from 1, so section 2 asks for Item(3).
        if (section >= 0 && section < m_columnHeaders.Count())
            Q_EMIT ColumnClick(m_columnHeaders.Item(section + 1));
    });
}

ListView::~ListView() = default;

ListItem *ListView::SelectedItem() const
{
    // Sorting comes first, as it could otherwise move another item into the row read from the
    // selection.
    m_model->ensureSorted();
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? nullptr : m_model->itemAtRow(rows.first().row());
}

void ListView::setSelectedItem(ListItem *item)
{
    if (!item) {
        selectionModel()->clearSelection();
        return;
    }
    // Index() sorts if need be, and the row must then be shown: for a row beyond rowCount the
    // model's index() is invalid and nothing would be selected.
    m_model->showThrough(item->Index() - 1);
    const QModelIndex row = m_model->index(item->Index() - 1, 0);
    selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ListView::mouseReleaseEvent(QMouseEvent *event)
{
    QTreeView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    if (m_releaseOfDoubleClick) {
        m_releaseOfDoubleClick = false;
        return;
    }
    const QModelIndex at = indexAt(event->position().toPoint());
    // Uses itemAtRow, since item() might sort first and return a different item from the one
    // clicked.
    if (at.isValid())
        Q_EMIT ItemClick(m_model->itemAtRow(at.row()));
    Q_EMIT Click();
}

void ListView::keyboardSearch(const QString &search)
{
    m_model->completeItems();
    QTreeView::keyboardSearch(search);
}

void ListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTreeView::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // Qt sends a second release after a double click; the flag keeps it from raising ItemClick and
    // Click again.
    m_releaseOfDoubleClick = true;
    Q_EMIT DblClick();
}

void ListView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    m_model->completeItems();
}

void ListView::applyWidth(int column)
{
    // resizeSection emits sectionResized at once, which calls userResized. Without the flag, the
    // width as set would be replaced by one converted back from pixels.
    m_applyingWidth = true;
    header()->resizeSection(column, forms::twips::toPixels(m_model->columnHeader(column)->Width()));
    m_applyingWidth = false;
}

void ListView::userResized(int column, int newSize)
{
    if (!m_applyingWidth)
        m_model->recordWidth(column, forms::twips::fromPixels(newSize));
}

} // namespace controls
