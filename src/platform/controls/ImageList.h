#pragma once

// The image list: pictures by key or by index (from 1) for list views, headers and toolbars.
#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>

namespace controls {

class ImageList : public QObject
{
    Q_OBJECT

public:
    explicit ImageList(QObject *parent = nullptr);

    // Adds a picture; a key, when given, must be new. Returns the picture's index, from 1.
    int Add(const QString &key, const QIcon &picture);
    int Count() const { return static_cast<int>(m_images.size()); }
    void Clear();

    QIcon Picture(int index) const;
    QIcon Picture(const QString &key) const;
    QString Key(int index) const;

    // For drawing: the picture of a key, or no picture for an empty or unknown key.
    QIcon iconFor(const QString &key) const;

    Q_SIGNAL void changed();

private:
    struct Image
    {
        QString key;
        QIcon picture;
    };

    int find(const QString &key) const;
    const Image &at(int index) const;

    QList<Image> m_images;
};

} // namespace controls
