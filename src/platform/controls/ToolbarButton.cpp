/*
 * Hands the caption to the action as its text and stores the other values unchanged.
 */
#include "ToolbarButton.h"

namespace controls {

ToolbarButton::ToolbarButton(QString key, const QString &caption, QString image, int index, QObject *parent)
    : QAction(caption, parent), m_key(std::move(key)), m_image(std::move(image)), m_index(index)
{
}

} // namespace controls
