#pragma once

// The column headers of a list view, as the windows add and read them.
#include "ColumnHeader.h"

#include <QString>

namespace controls {

class ListViewModel;

class ColumnHeaders
{
public:
    explicit ColumnHeaders(ListViewModel &model) : m_model(&model) {}

    // Adds a column at the right end; width in twips.
    ColumnHeader *Add(const QString &key = {}, const QString &text = {},
                      int width = ColumnHeader::DefaultWidth,
                      ColumnHeader::Alignment alignment = ColumnHeader::lvwColumnLeft,
                      const QString &icon = {});
    // From 1.
    ColumnHeader *Item(int index) const;
    int Count() const;
    void Clear();

private:
    ListViewModel *m_model;
};

} // namespace controls
