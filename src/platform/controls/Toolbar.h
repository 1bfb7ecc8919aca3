#pragma once

// The toolbar with keyed buttons whose pictures come from an image list; a click on a button
// raises ButtonClick with that button, so handlers tell buttons apart by their keys.
#include "ImageList.h"
#include "ToolbarButton.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QToolBar>

namespace controls {

class Toolbar : public QToolBar
{
    Q_OBJECT

public:
    explicit Toolbar(QWidget *parent = nullptr);

    controls::ImageList *ImageList() const { return m_images; }
    void setImageList(controls::ImageList *images);

    // Adds a button at the right end; a key, when given, must be new.
    ToolbarButton *AddButton(const QString &key, const QString &caption = {}, const QString &image = {});
    int ButtonCount() const { return static_cast<int>(m_buttons.size()); }
    // From 1, or by key.
    ToolbarButton *Button(int index) const;
    ToolbarButton *Button(const QString &key) const;

    Q_SIGNAL void ButtonClick(controls::ToolbarButton *button);

private:
    ToolbarButton *find(const QString &key) const;
    void applyPictures();

    QPointer<controls::ImageList> m_images;
    QList<ToolbarButton *> m_buttons;
};

} // namespace controls
