/*
 * Passes calls on to the list view's model, which keeps the headers, so this object holds no
 * headers of its own.
 */
#include "ColumnHeaders.h"

#include "ControlError.h"
#include "ListViewModel.h"

namespace controls {

ColumnHeader *ColumnHeaders::Add(const QString &key, const QString &text, int width,
                                 ColumnHeader::Alignment alignment, const QString &icon)
{
    return m_model->addColumnHeader(key, text, width, alignment, icon);
}

ColumnHeader *ColumnHeaders::Item(int index) const
{
    // Callers count from 1 and the model from 0: with three headers, 3 reads the model's 2, while
    // 0 and 4 raise.
    if (index < 1 || index > Count())
        raiseError(ErrIndexOutOfBounds);
    return m_model->columnHeader(index - 1);
}

int ColumnHeaders::Count() const
{
    return m_model->columnHeaderCount();
}

void ColumnHeaders::Clear()
{
    m_model->clearColumnHeaders();
}

} // namespace controls
