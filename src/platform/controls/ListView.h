#pragma once

// The report-style list view: column headers with twips widths and icons, items with key,
// text, sub-items and small icon, full-row selection, and sorting by a column's text.
#include "ColumnHeaders.h"
#include "ImageList.h"
#include "ListItems.h"
#include "ListViewModel.h"

#include <QTreeView>

#include <functional>

namespace controls {

class ListView : public QTreeView
{
    Q_OBJECT

public:
    explicit ListView(QWidget *parent = nullptr);
    ~ListView() override;

    controls::ColumnHeaders &ColumnHeaders() { return m_columnHeaders; }
    controls::ListItems &ListItems() { return m_listItems; }
    // Adds count items through add(row): the first screen's now, the rest in batches from the
    // event loop. A new fill or clearing the items drops the rows not yet added; a sort, a
    // selection (a click or double click on a row) or a search by keyboard adds them first.
    void addItemsInBatches(int count, std::function<void(int row)> add)
    {
        m_model->addItemsInBatches(count, std::move(add));
    }
    void dropPendingItems() { m_model->dropPendingItems(); }
    bool itemsPending() const { return m_model->itemsPending(); }

    void keyboardSearch(const QString &search) override;

    // The item selected, or none.
    ListItem *SelectedItem() const;
    void setSelectedItem(ListItem *item);

    // While Sorted is set the list keeps itself in order of the SortKey column's text
    // (0 the item text, n sub-item n), compared as text with letter case ignored.
    bool Sorted() const { return m_model->sorted(); }
    void setSorted(bool sorted) { m_model->setSorted(sorted); }
    int SortKey() const { return m_model->sortKey(); }
    void setSortKey(int column) { m_model->setSortKey(column); }
    ListSortOrder SortOrder() const { return m_model->sortOrder(); }
    void setSortOrder(ListSortOrder order) { m_model->setSortOrder(order); }

    controls::ImageList *SmallIcons() const { return m_model->smallIcons(); }
    void setSmallIcons(controls::ImageList *images) { m_model->setSmallIcons(images); }
    controls::ImageList *ColumnHeaderIcons() const { return m_model->headerIcons(); }
    void setColumnHeaderIcons(controls::ImageList *images) { m_model->setHeaderIcons(images); }

    // A click on an item raises ItemClick and then Click; a click elsewhere in the list only
    // Click. A double click raises DblClick. A click on a column header raises ColumnClick.
    Q_SIGNAL void ItemClick(controls::ListItem *item);
    Q_SIGNAL void Click();
    Q_SIGNAL void DblClick();
    Q_SIGNAL void ColumnClick(controls::ColumnHeader *columnHeader);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;

private:
    void applyWidth(int column);
    void userResized(int column, int newSize);

    ListViewModel *m_model;
    controls::ColumnHeaders m_columnHeaders;
    controls::ListItems m_listItems;
    bool m_applyingWidth = false;
    bool m_releaseOfDoubleClick = false;
};

} // namespace controls
