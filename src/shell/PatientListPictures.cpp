/*
 * Draws the patient list's icons in code on transparent squares of one size. Both arrows share a
 * triangle painter, and the star computes its own outline.
 */
#include "shell/PatientListPictures.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QtMath>

namespace {

constexpr int side = 16;

QPixmap canvas()
{
    QPixmap pixmap(side, side);
    // A new pixmap's contents are undefined until it is filled.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QIcon triangle(const QPolygonF &corners)
{
    QPixmap pixmap = canvas();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 60, 60), 1));
    painter.setBrush(QColor(90, 90, 90));
    painter.drawPolygon(corners);
    return QIcon(pixmap);
}

} // namespace

QIcon PatientListPictures::star()
{
    QPolygonF points;
    for (int i = 0; i < 10; ++i) {
        // Even points are the outer tips and odd points the inner notches, 36 degrees apart.
        // Because y grows downwards, -90 degrees points up: point 0 lies at (8, 8.5 - 7.5) = (8,
        // 1).
        const double radius = i % 2 == 0 ? 7.5 : 3.2;
        const double angle = qDegreesToRadians(-90.0 + i * 36.0);
        points << QPointF(8 + radius * qCos(angle), 8.5 + radius * qSin(angle));
    }
    QPixmap pixmap = canvas();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(170, 120, 0), 1));
    painter.setBrush(QColor(250, 200, 30));
    painter.drawPolygon(points);
    return QIcon(pixmap);
}

QIcon PatientListPictures::arrowUp()
{
    return triangle(QPolygonF({QPointF(8, 4), QPointF(13, 11), QPointF(3, 11)}));
}

QIcon PatientListPictures::arrowDown()
{
    return triangle(QPolygonF({QPointF(3, 5), QPointF(13, 5), QPointF(8, 12)}));
}

QIcon PatientListPictures::blank()
{
    // An untouched canvas still takes up an icon's space, unlike a null icon.
    return QIcon(canvas());
}
