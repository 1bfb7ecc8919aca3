#pragma once

// The rows and columns of a report-style list view, as an item model: column headers, list
// items in their current order, icons, and sorting by a column's text. A long list reaches its
// views in batches: the first screen at once, the rest from the event loop (or sooner, as a
// view scrolls to the end), so that filling it never holds the user up; the items of a cleared
// list are freed the same way.
#include "ColumnHeader.h"
#include "ImageList.h"
#include "ListItem.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace controls {

enum ListSortOrder { lvwAscending = 0, lvwDescending = 1 };

class ListViewModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ListViewModel(QObject *parent = nullptr);
    ~ListViewModel() override;

    ColumnHeader *addColumnHeader(const QString &key, const QString &text, int width,
                                  ColumnHeader::Alignment alignment, const QString &icon);
    int columnHeaderCount() const { return static_cast<int>(m_headers.size()); }
    // From 0; the caller checks the range.
    ColumnHeader *columnHeader(int column) const { return m_headers.at(column).get(); }
    void clearColumnHeaders();

    ListItem *addItem(const QString &key, const QString &text, const QString &smallIcon);
    // Adds count items through add(row), rows 0 to count - 1 in order: the first screen's now,
    // the rest in batches from the event loop. Clearing the items drops the rows not yet added;
    // a sort adds them first.
    void addItemsInBatches(int count, std::function<void(int row)> add);
    // Adds every row still waiting, now, and tells the views of them.
    void completeItems();
    // Forgets the rows still waiting.
    void dropPendingItems();
    bool itemsPending() const { return m_pendingNext < m_pendingCount; }
    int itemCount() const { return static_cast<int>(m_items.size()); }
    // From 0, in the sorted order; the caller checks the range.
    ListItem *item(int row);
    // The item a view's index points at, as the view shows it now.
    ListItem *itemAtRow(int row) const { return m_items.at(row).get(); }
    void clearItems();
    // Rows the views know of: every item once the batches are in.
    int shownCount() const { return m_shown; }
    // Tells the views of every item up to row (from 0) now.
    void showThrough(int row);

    void setSmallIcons(ImageList *images);
    ImageList *smallIcons() const { return m_smallIcons; }
    void setHeaderIcons(ImageList *images);
    ImageList *headerIcons() const { return m_headerIcons; }

    bool sorted() const { return m_sorted; }
    void setSorted(bool sorted);
    int sortKey() const { return m_sortKey; }
    void setSortKey(int column);
    ListSortOrder sortOrder() const { return m_sortOrder; }
    void setSortOrder(ListSortOrder order);
    // Items added to a sorted list take their place when the list is next read or drawn.
    void ensureSorted();

    // Told by the headers and items when they change.
    void headerChanged(const ColumnHeader &header);
    void headerWidthChanged(const ColumnHeader &header);
    void itemChanged(const ListItem &item, int column);
    // A width the user dragged, kept without resizing the column again.
    void recordWidth(int column, int twips);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // Rows shown with the first item, and with each batch after them.
    static constexpr int firstScreenRows = 128;
    static constexpr int batchRows = 2048;

    Q_SIGNAL void columnWidthChanged(int column);

private:
    void smallIconsChanged();
    void headerIconsChanged();
    void sortItems();
    void scheduleSort();
    void scheduleShowing();
    void showRows(int count);
    void addPending(int count);
    void freeRetired();
    static QVariant pictureOf(const ImageList *images, const QString &key);
    static Qt::Alignment textAlignment(ColumnHeader::Alignment alignment);

    std::vector<std::unique_ptr<ColumnHeader>> m_headers;
    std::vector<std::unique_ptr<ListItem>> m_items;
    QPointer<ImageList> m_smallIcons;
    QPointer<ImageList> m_headerIcons;
    bool m_sorted = false;
    int m_sortKey = 0;
    ListSortOrder m_sortOrder = lvwAscending;
    bool m_sortPending = false;
    bool m_sortQueued = false;
    int m_shown = 0;
    bool m_showingQueued = false;
    bool m_showing = false;
    std::function<void(int)> m_pendingAdd;
    int m_pendingNext = 0;
    int m_pendingCount = 0;
    QTimer m_pendingTimer;
    std::vector<std::unique_ptr<ListItem>> m_retired; // cleared, freed from the event loop
    QTimer m_retireTimer;
};

} // namespace controls
