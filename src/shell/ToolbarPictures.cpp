/*
 * Paints the toolbar icons on transparent 32 by 32 canvases. Shapes are laid over one another, so
 * the order of the drawing calls decides what stays visible.
 */
#include "shell/ToolbarPictures.h"

#include <QPainter>
#include <QPixmap>

namespace {

QPixmap canvas()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

QIcon ToolbarPictures::newRegistration()
{
    QPixmap pixmap = canvas();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 40, 40), 1.5));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(6, 3, 18, 24));
    painter.setPen(QPen(QColor(120, 120, 120), 1.2));
    // Gives four text lines, at y = 9, 13, 17 and 21.
    for (int y = 9; y <= 21; y += 4)
        painter.drawLine(QLineF(9, y, 21, y));
    // The disc has no outline and covers the page's lower right corner, so it must come after the
    // page and its lines.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(30, 140, 60));
    painter.drawEllipse(QRectF(17, 17, 13, 13));
    painter.setPen(QPen(Qt::white, 2.2));
    // Both strokes cross at (23.5, 23.5), the centre of the disc, and reach 4 units each way.
    painter.drawLine(QLineF(23.5, 19.5, 23.5, 27.5));
    painter.drawLine(QLineF(19.5, 23.5, 27.5, 23.5));
    return QIcon(pixmap);
}

QIcon ToolbarPictures::assessment()
{
    QPixmap pixmap = canvas();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 40, 40), 1.5));
    painter.setBrush(QColor(250, 240, 200));
    painter.drawRect(QRectF(4, 8, 24, 16));
    // The pen set for the note is still active, so the coin gets the same dark outline.
    painter.setBrush(QColor(200, 160, 40));
    painter.drawEllipse(QRectF(11, 11, 10, 10));
    painter.setPen(QPen(QColor(40, 40, 40), 1.2));
    painter.drawLine(QLineF(16, 13, 16, 19));
    return QIcon(pixmap);
}
