/*
 * Keeps the list's items in m_items but tells the views only of the first m_shown, so a long list
 * can come in by steps. addPending calls the caller's function for rows still to be made, and
 * showRows then announces finished items, from the event loop or when a view fetches more. A sort
 * needs the whole list, so it completes both stages before it reorders m_items. Each item's m_row
 * has to match its place in m_items, as change signals and Index() rely on it.
 */
#include "ListViewModel.h"

#include "ControlError.h"

#include <algorithm>
#include <iterator>

namespace controls {

ListViewModel::ListViewModel(QObject *parent) : QAbstractTableModel(parent)
{
    // A zero interval fires once the waiting window events are handled, so input and painting get
    // a turn between batches.
    m_pendingTimer.setInterval(0);
    connect(&m_pendingTimer, &QTimer::timeout, this, [this] { addPending(batchRows); });
    m_retireTimer.setInterval(0);
    connect(&m_retireTimer, &QTimer::timeout, this, &ListViewModel::freeRetired);
}

ListViewModel::~ListViewModel() = default;

ColumnHeader *ListViewModel::addColumnHeader(const QString &key, const QString &text, int width,
                                             ColumnHeader::Alignment alignment, const QString &icon)
{
    auto header = std::make_unique<ColumnHeader>(*this, key, text, width, alignment, icon);
    const int column = columnHeaderCount();
    header->m_column = column;
    beginInsertColumns({}, column, column);
    m_headers.push_back(std::move(header));
    endInsertColumns();
    // Sent after endInsertColumns, because the list view answers by resizing the section, which
    // has to exist by then.
    Q_EMIT columnWidthChanged(column);
    return m_headers.back().get();
}

void ListViewModel::clearColumnHeaders()
{
    if (m_headers.empty())
        return;
    beginRemoveColumns({}, 0, columnHeaderCount() - 1);
    m_headers.clear();
    endRemoveColumns();
}

ListItem *ListViewModel::addItem(const QString &key, const QString &text, const QString &smallIcon)
{
    auto item = std::make_unique<ListItem>(*this, key, text, smallIcon);
    const int row = itemCount();
    item->m_row = row;
    // Rows 0 to 127 are announced as they are added, provided no earlier item is still
    // unannounced. Any other item waits for scheduleShowing, as rows must reach the views in
    // order.
    if (m_shown == row && row < firstScreenRows) {
        beginInsertRows({}, row, row);
        m_items.push_back(std::move(item));
        ++m_shown;
        endInsertRows();
    } else {
        m_items.push_back(std::move(item));
        scheduleShowing();
    }
    if (m_sorted)
        scheduleSort();
    return m_items.back().get();
}

void ListViewModel::addItemsInBatches(int count, std::function<void(int row)> add)
{
    // Drops only the rows still waiting from an earlier fill; items it has already added stay in
    // the list.
    dropPendingItems();
    m_pendingAdd = std::move(add);
    m_pendingCount = count;
    addPending(firstScreenRows);
}

void ListViewModel::completeItems()
{
    if (!itemsPending())
        return;
    // With 5000 rows to add and 128 done, this adds the other 4872 in one go.
    addPending(m_pendingCount - m_pendingNext);
    // A search by keyboard reads the rows the views know of.
    showRows(itemCount() - m_shown);
}

void ListViewModel::dropPendingItems()
{
    m_pendingTimer.stop();
    m_pendingAdd = {};
    m_pendingNext = 0;
    m_pendingCount = 0;
}

ListItem *ListViewModel::item(int row)
{
    ensureSorted();
    return m_items.at(row).get();
}

void ListViewModel::clearItems()
{
    // Done first, so that the timer can't add rows of the old fill to the emptied list.
    dropPendingItems();
    beginResetModel();
    // Freeing a long list's items takes longer than showing the next list's first screen.
    if (m_retired.empty())
        m_retired.swap(m_items);
    else
        std::move(m_items.begin(), m_items.end(), std::back_inserter(m_retired));
    m_items.clear();
    if (!m_retired.empty())
        m_retireTimer.start();
    m_shown = 0;
    // A sort call still in the queue then does nothing, unless new items have asked for a sort by
    // the time it runs.
    m_sortPending = false;
    endResetModel();
}

void ListViewModel::showThrough(int row)
{
    // With 128 rows shown, showThrough(300) announces 173 more, which makes 301 rows, 0 to 300.
    if (row >= m_shown)
        showRows(row + 1 - m_shown);
}

void ListViewModel::setSmallIcons(ImageList *images)
{
    if (m_smallIcons)
        disconnect(m_smallIcons, nullptr, this, nullptr);
    m_smallIcons = images;
    if (m_smallIcons)
        connect(m_smallIcons, &ImageList::changed, this, &ListViewModel::smallIconsChanged);
    smallIconsChanged();
}

void ListViewModel::setHeaderIcons(ImageList *images)
{
    if (m_headerIcons)
        disconnect(m_headerIcons, nullptr, this, nullptr);
    m_headerIcons = images;
    if (m_headerIcons)
        connect(m_headerIcons, &ImageList::changed, this, &ListViewModel::headerIconsChanged);
    headerIconsChanged();
}

void ListViewModel::setSorted(bool sorted)
{
    m_sorted = sorted;
    if (sorted)
        sortItems();
}

void ListViewModel::setSortKey(int column)
{
    if (column < 0)
        raiseError(ErrInvalidPropertyValue);
    // There is no upper limit: items without a text in that column compare as empty text, and so
    // as equal to each other.
    m_sortKey = column;
    if (m_sorted)
        sortItems();
}

void ListViewModel::setSortOrder(ListSortOrder order)
{
    m_sortOrder = order;
    if (m_sorted)
        sortItems();
}

void ListViewModel::ensureSorted()
{
    if (m_sortPending)
        sortItems();
}

void ListViewModel::headerChanged(const ColumnHeader &header)
{
    Q_EMIT headerDataChanged(Qt::Horizontal, header.m_column, header.m_column);
    // The cells are redrawn too, since data() takes their alignment from the column's header.
    if (m_shown > 0)
        Q_EMIT dataChanged(index(0, header.m_column), index(m_shown - 1, header.m_column),
                           {Qt::TextAlignmentRole});
}

void ListViewModel::headerWidthChanged(const ColumnHeader &header)
{
    Q_EMIT columnWidthChanged(header.m_column);
}

void ListViewModel::itemChanged(const ListItem &item, int column)
{
    // An item not yet announced has no valid index; the views read its current text once it is
    // shown.
    if (column >= columnHeaderCount() || item.m_row >= m_shown)
        return;
    const QModelIndex changed = index(item.m_row, column);
    Q_EMIT dataChanged(changed, changed);
}

void ListViewModel::recordWidth(int column, int twips)
{
    if (column >= 0 && column < columnHeaderCount())
        m_headers.at(column)->m_width = twips;
}

int ListViewModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_shown;
}

int ListViewModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columnHeaderCount();
}

QVariant ListViewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // Reads the items as they stand, without ensureSorted: a sort here would move rows while a
    // view is reading them.
    const ListItem &row = *m_items.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return row.columnText(index.column());
    case Qt::DecorationRole:
        return index.column() == 0 ? pictureOf(m_smallIcons, row.SmallIcon()) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(textAlignment(m_headers.at(index.column())->alignment()));
    default:
        return {};
    }
}

QVariant ListViewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnHeaderCount())
        return {};
    const ColumnHeader &header = *m_headers.at(section);
    switch (role) {
    case Qt::DisplayRole:
        return header.Text();
    case Qt::DecorationRole:
        return pictureOf(m_headerIcons, header.Icon());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(textAlignment(header.alignment()));
    default:
        return {};
    }
}

Qt::ItemFlags ListViewModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

bool ListViewModel::canFetchMore(const QModelIndex &parent) const
{
    // Counts finished items only; rows a fill has yet to add come with its timer.
    return !parent.isValid() && !m_showing && m_shown < itemCount();
}

void ListViewModel::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid())
        showRows(batchRows);
}

void ListViewModel::smallIconsChanged()
{
    if (m_shown > 0)
        Q_EMIT dataChanged(index(0, 0), index(m_shown - 1, 0), {Qt::DecorationRole});
}

void ListViewModel::headerIconsChanged()
{
    if (!m_headers.empty())
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnHeaderCount() - 1);
}

void ListViewModel::sortItems()
{
    completeItems();
    // Cleared after completeItems, because adding rows to a sorted list sets it again through
    // addItem.
    m_sortPending = false;
    if (m_items.size() < 2)
        return;
    // The order is over every item, so the views are told of all of them first.
    showRows(itemCount() - m_shown);
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    // Text against text, letter case ignored; equal texts keep their order.
    const int key = m_sortKey;
    // Descending turns the comparison round rather than the sorted result, so equal texts keep
    // their order in both directions.
    const bool ascending = m_sortOrder == lvwAscending;
    std::stable_sort(m_items.begin(), m_items.end(), [key, ascending](const auto &a, const auto &b) {
        const int order = QString::compare(a->columnText(key), b->columnText(key), Qt::CaseInsensitive);
        return ascending ? order < 0 : order > 0;
    });
    // Maps old rows to new ones so that selections follow their items. Texts "b", "C", "a" in rows
    // 0 to 2 sort to "a", "b", "C", giving newRow = {1, 2, 0}: a selected "b" moves from row 0 to
    // row 1. The old row is read from m_row before it is overwritten.
    std::vector<int> newRow(m_items.size());
    for (int row = 0; row < itemCount(); ++row) {
        newRow[m_items[row]->m_row] = row;
        m_items[row]->m_row = row;
    }
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &old : before)
        after.append(index(newRow[old.row()], old.column()));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ListViewModel::scheduleSort()
{
    // m_sortPending says a sort is owed, m_sortQueued that a call is already in the event queue. A
    // run of adds thus costs one sort, and ensureSorted may do it before the queued call arrives.
    m_sortPending = true;
    if (m_sortQueued)
        return;
    m_sortQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_sortQueued = false;
            ensureSorted();
        },
        Qt::QueuedConnection);
}

void ListViewModel::scheduleShowing()
{
    if (m_showingQueued)
        return;
    m_showingQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_showingQueued = false;
            // One step for each queued call, which then queues the next. For 5000 items added one
            // by one in a single run, m_shown goes from 128 to 2176, 4224 and 5000.
            showRows(batchRows);
            if (m_shown < itemCount())
                scheduleShowing();
        },
        Qt::QueuedConnection);
}

void ListViewModel::showRows(int count)
{
    const int last = std::min(m_shown + count, itemCount()) - 1;
    // A view may ask for more while it is told of these rows.
    if (last < m_shown || m_showing)
        return;
    m_showing = true;
    // m_shown has to change between the begin and end calls, since rowCount reports it and the
    // views expect the new count by endInsertRows.
    beginInsertRows({}, m_shown, last);
    m_shown = last + 1;
    endInsertRows();
    m_showing = false;
}

void ListViewModel::freeRetired()
{
    // Cuts up to 2048 items off the end at each tick: 5000 retired items shrink to 2952, then 904,
    // then none, and the timer stops.
    const std::size_t keep = m_retired.size() - std::min<std::size_t>(m_retired.size(), batchRows);
    m_retired.resize(keep);
    if (m_retired.empty())
        m_retireTimer.stop();
}

void ListViewModel::addPending(int count)
{
    // The caller's add may clear the list or start another fill: the function is held here
    // until this batch is over.
    const std::function<void(int)> add = m_pendingAdd;
    const int end = std::min(m_pendingNext + count, m_pendingCount);
    try {
        // m_pendingNext moves on before add runs, so a completeItems call made inside add doesn't
        // add the same row twice. If add clears the list, m_pendingAdd becomes empty and the loop
        // ends.
        while (m_pendingAdd && m_pendingNext < end)
            add(m_pendingNext++);
    } catch (...) {
        // A failure ends the whole fill, so the timer doesn't call add again; items already added
        // stay.
        dropPendingItems();
        throw;
    }
    // When no rows are left, dropping also stops the timer and releases the stored function with
    // whatever it holds.
    if (itemsPending())
        m_pendingTimer.start();
    else
        dropPendingItems();
}

QVariant ListViewModel::pictureOf(const ImageList *images, const QString &key)
{
    // The list is null when none was set or when it has been destroyed, as QPointer then clears
    // itself. Both cases, and an unknown key, give an empty value and so no picture.
    const QIcon picture = images ? images->iconFor(key) : QIcon();
    return picture.isNull() ? QVariant() : QVariant(picture);
}

Qt::Alignment ListViewModel::textAlignment(ColumnHeader::Alignment alignment)
{
    switch (alignment) {
    case ColumnHeader::lvwColumnRight:
        return Qt::AlignRight | Qt::AlignVCenter;
    case ColumnHeader::lvwColumnCenter:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case ColumnHeader::lvwColumnLeft:
        break;
    }
    // Also covers a value outside the enum.
    return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace controls
