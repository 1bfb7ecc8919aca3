#pragma once

// One button of a toolbar, known by its key; its picture comes from the toolbar's image list.
#include <QAction>
#include <QString>

namespace controls {

class ToolbarButton : public QAction
{
    Q_OBJECT

public:
    ToolbarButton(QString key, const QString &caption, QString image, int index, QObject *parent);

    const QString &Key() const { return m_key; }
    // From 1, in the order the buttons were added.
    int Index() const { return m_index; }
    QString Caption() const { return text(); }
    // Key of the button's picture in the toolbar's image list; empty for none.
    const QString &Image() const { return m_image; }

private:
    QString m_key;
    QString m_image;
    int m_index;
};

} // namespace controls
