#pragma once

// The items of a list view, as the windows add and read them.
#include "ListItem.h"

#include <QString>

namespace controls {

class ListViewModel;

class ListItems
{
public:
    explicit ListItems(ListViewModel &model) : m_model(&model) {}

    // Adds an item at the end (or in its sorted place when the list is sorted).
    ListItem *Add(const QString &key = {}, const QString &text = {}, const QString &smallIcon = {});
    // From 1, in the list's current order.
    ListItem *Item(int index) const;
    int Count() const;
    void Clear();

private:
    ListViewModel *m_model;
};

} // namespace controls
