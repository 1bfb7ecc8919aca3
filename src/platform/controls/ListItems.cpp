/*
 * Passes calls on to the model, turning indexes from 1 into rows from 0; Count and Item leave out
 * rows a batch fill has yet to add.
 */
#include "ListItems.h"

#include "ControlError.h"
#include "ListViewModel.h"

namespace controls {

ListItem *ListItems::Add(const QString &key, const QString &text, const QString &smallIcon)
{
    return m_model->addItem(key, text, smallIcon);
}

ListItem *ListItems::Item(int index) const
{
    if (index < 1 || index > Count())
        raiseError(ErrIndexOutOfBounds);
    return m_model->item(index - 1);
}

int ListItems::Count() const
{
    return m_model->itemCount();
}

void ListItems::Clear()
{
    m_model->clearItems();
}

} // namespace controls
