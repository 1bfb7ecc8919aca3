/*
 * Keeps pictures in the order added and finds them by scanning for a key, compared with letter
 * case, or by an index from 1. Picture and Key raise an error for an entry that isn't there, while
 * iconFor returns a null icon, so drawing can go on.
 */
#include "ImageList.h"

#include "ControlError.h"

namespace controls {

ImageList::ImageList(QObject *parent) : QObject(parent) {}

int ImageList::Add(const QString &key, const QIcon &picture)
{
    // Empty keys may repeat: such pictures are reached by index only.
    if (!key.isEmpty() && find(key) >= 0)
        raiseError(ErrKeyNotUnique);
    m_images.append({key, picture});
    Q_EMIT changed();
    return Count();
}

void ImageList::Clear()
{
    m_images.clear();
    Q_EMIT changed();
}

QIcon ImageList::Picture(int index) const
{
    return at(index).picture;
}

QIcon ImageList::Picture(const QString &key) const
{
    const int found = find(key);
    if (found < 0)
        raiseError(ErrElementNotFound);
    return m_images.at(found).picture;
}

QString ImageList::Key(int index) const
{
    return at(index).key;
}

QIcon ImageList::iconFor(const QString &key) const
{
    const int found = find(key);
    return found < 0 ? QIcon() : m_images.at(found).picture;
}

int ImageList::find(const QString &key) const
{
    if (key.isEmpty())
        return -1;
    for (int i = 0; i < m_images.size(); ++i) {
        if (m_images.at(i).key == key)
            return i;
    }
    return -1;
}

const ImageList::Image &ImageList::at(int index) const
{
    if (index < 1 || index > Count())
        raiseError(ErrIndexOutOfBounds);
    // Index 1 is m_images[0].
    return m_images.at(index - 1);
}

} // namespace controls
