/*
 * Holds toolbar buttons in the order they were added and finds them by position or key. Buttons
 * store the key of a picture, not the picture, so the icons can be fetched again whenever the
 * image list is replaced or reports a change. Triggered actions that are not toolbar buttons raise
 * no ButtonClick.
 */
#include "Toolbar.h"

#include "ControlError.h"

namespace controls {

Toolbar::Toolbar(QWidget *parent) : QToolBar(parent)
{
    setMovable(false);
    connect(this, &QToolBar::actionTriggered, this, [this](QAction *action) {
        if (auto *button = qobject_cast<ToolbarButton *>(action))
            Q_EMIT ButtonClick(button);
    });
}

void Toolbar::setImageList(controls::ImageList *images)
{
    // Without this the old list's changes would go on refreshing the icons.
    if (m_images)
        disconnect(m_images, nullptr, this, nullptr);
    m_images = images;
    if (m_images)
        connect(m_images, &ImageList::changed, this, &Toolbar::applyPictures);
    applyPictures();
}

ToolbarButton *Toolbar::AddButton(const QString &key, const QString &caption, const QString &image)
{
    if (!key.isEmpty() && find(key))
        raiseError(ErrKeyNotUnique);
    // The count is taken before the append, so the first button gets index 1.
    auto *button = new ToolbarButton(key, caption, image, ButtonCount() + 1, this);
    if (m_images)
        button->setIcon(m_images->iconFor(image));
    addAction(button);
    m_buttons.append(button);
    return button;
}

ToolbarButton *Toolbar::Button(int index) const
{
    if (index < 1 || index > ButtonCount())
        raiseError(ErrIndexOutOfBounds);
    return m_buttons.at(index - 1);
}

ToolbarButton *Toolbar::Button(const QString &key) const
{
    ToolbarButton *button = find(key);
    if (!button)
        raiseError(ErrElementNotFound);
    return button;
}

ToolbarButton *Toolbar::find(const QString &key) const
{
    // Buttons without a key may be added repeatedly, and none of them can be found by an empty
    // key.
    if (key.isEmpty())
        return nullptr;
    for (ToolbarButton *button : m_buttons) {
        if (button->Key() == key)
            return button;
    }
    return nullptr;
}

void Toolbar::applyPictures()
{
    for (ToolbarButton *button : m_buttons)
        button->setIcon(m_images ? m_images->iconFor(button->Image()) : QIcon());
}

} // namespace controls
