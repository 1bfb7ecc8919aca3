/*
 * Stores a column header's properties and tells the owning model about each change made through a
 * setter. The constructor notifies nobody. Setters use the model pointer unchecked, so the model
 * must outlive its headers.
 */
#include "ColumnHeader.h"

#include "ControlError.h"
#include "ListViewModel.h"

namespace controls {

ColumnHeader::ColumnHeader(ListViewModel &model, QString key, QString text, int width, Alignment alignment,
                           QString icon)
    : m_model(&model), m_key(std::move(key)), m_text(std::move(text)), m_width(width), m_alignment(alignment),
      m_icon(std::move(icon))
{
    if (width < 0)
        raiseError(ErrInvalidPropertyValue);
}

void ColumnHeader::setText(const QString &text)
{
    m_text = text;
    m_model->headerChanged(*this);
}

void ColumnHeader::setWidth(int twips)
{
    // Checked before the assignment, so a negative width is reported before the stored one is
    // touched.
    if (twips < 0)
        raiseError(ErrInvalidPropertyValue);
    m_width = twips;
    // Width changes have their own notification, separate from the one for text, alignment and
    // icon.
    m_model->headerWidthChanged(*this);
}

void ColumnHeader::setAlignment(Alignment alignment)
{
    m_alignment = alignment;
    m_model->headerChanged(*this);
}

void ColumnHeader::setIcon(const QString &key)
{
    m_icon = key;
    m_model->headerChanged(*this);
}

} // namespace controls
