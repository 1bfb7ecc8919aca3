/*
 * Holds one row's texts and tells the model which column to redraw after a change: text and
 * picture are column 0, sub-item n is column n. The model owns m_row and renumbers it when it
 * sorts, so Index has any waiting sort done first.
 */
#include "ListItem.h"

#include "ControlError.h"
#include "ListViewModel.h"

namespace controls {

ListItem::ListItem(ListViewModel &model, QString key, QString text, QString smallIcon)
    : m_model(&model), m_key(std::move(key)), m_text(std::move(text)), m_smallIcon(std::move(smallIcon))
{
}

int ListItem::Index() const
{
    m_model->ensureSorted();
    return m_row + 1;
}

void ListItem::setText(const QString &text)
{
    m_text = text;
    m_model->itemChanged(*this, 0);
}

void ListItem::setSmallIcon(const QString &key)
{
    m_smallIcon = key;
    m_model->itemChanged(*this, 0);
}

QString ListItem::SubItems(int index) const
{
    checkSubItem(index);
    return columnText(index);
}

void ListItem::setSubItems(int index, const QString &text)
{
    checkSubItem(index);
    if (m_subItems.size() < index) {
        // Room for every column at once: items are filled a column after the other.
        m_subItems.reserve(m_model->columnHeaderCount() - 1);
        // Setting sub-item 3 on an item that has one grows the list to three and leaves sub-item 2
        // empty.
        m_subItems.resize(index);
    }
    m_subItems[index - 1] = text;
    m_model->itemChanged(*this, index);
}

const QString &ListItem::columnText(int column) const
{
    static const QString none;
    if (column == 0)
        return m_text;
    return column <= m_subItems.size() ? m_subItems.at(column - 1) : none;
}

void ListItem::checkSubItem(int index) const
{
    // With four column headers, 1 to 3 pass.
    if (index < 1 || index >= m_model->columnHeaderCount())
        raiseError(ErrInvalidPropertyValue);
}

} // namespace controls
