#pragma once

// One row of a report-style list view: key, text, small icon key and the sub-item texts.
#include <QString>
#include <QStringList>

namespace controls {

class ListViewModel;

class ListItem
{
public:
    ListItem(ListViewModel &model, QString key, QString text, QString smallIcon);

    // From 1, in the list's current order.
    int Index() const;
    const QString &Key() const { return m_key; }

    const QString &Text() const { return m_text; }
    void setText(const QString &text);
    // Key of the picture in the list view's small icons; empty for none.
    const QString &SmallIcon() const { return m_smallIcon; }
    void setSmallIcon(const QString &key);

    // Sub-items 1 to the number of columns less one; unset ones are empty text.
    QString SubItems(int index) const;
    void setSubItems(int index, const QString &text);

    // The text shown in a column: the item's text in column 0, sub-items after.
    const QString &columnText(int column) const;

private:
    friend class ListViewModel;

    void checkSubItem(int index) const;

    ListViewModel *m_model;
    int m_row = 0;
    QString m_key;
    QString m_text;
    QString m_smallIcon;
    QStringList m_subItems; // m_subItems[i - 1] is sub-item i
};

} // namespace controls
