#pragma once

// One column header of a report-style list view: title, width in twips, alignment, icon key.
#include <QString>

namespace controls {

class ListViewModel;

class ColumnHeader
{
public:
    enum Alignment { lvwColumnLeft = 0, lvwColumnRight = 1, lvwColumnCenter = 2 };
    static constexpr int DefaultWidth = 1440;

    ColumnHeader(ListViewModel &model, QString key, QString text, int width, Alignment alignment,
                 QString icon);

    // From 1, in column order.
    int Index() const { return m_column + 1; }
    // The sub-item shown in this column (0 is the item's own text).
    int SubItemIndex() const { return m_column; }
    const QString &Key() const { return m_key; }

    const QString &Text() const { return m_text; }
    void setText(const QString &text);
    int Width() const { return m_width; }
    void setWidth(int twips);
    Alignment alignment() const { return m_alignment; }
    void setAlignment(Alignment alignment);
    // Key of the picture in the list view's column header icons; empty for none.
    const QString &Icon() const { return m_icon; }
    void setIcon(const QString &key);

private:
    friend class ListViewModel;

    ListViewModel *m_model;
    int m_column = 0;
    QString m_key;
    QString m_text;
    int m_width;
    Alignment m_alignment;
    QString m_icon;
};

} // namespace controls
