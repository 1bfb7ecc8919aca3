/*
 * Converts between twips and screen pixels and places widgets by twips. setGeometry stores the
 * four given values as dynamic properties on the widget before moving it; left, top, width and
 * height then hand those back through remembered, or convert the present pixels when the stored
 * value no longer matches. Both directions use the primary screen's logical DPI, or 96 when there
 * is no screen.
 */
#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <QWidget>

namespace forms::twips {

namespace {

constexpr double twipsPerInch = 1440.0;
constexpr double fallbackDpi = 96.0;

constexpr const char *leftProperty = "twipsLeft";
constexpr const char *topProperty = "twipsTop";
constexpr const char *widthProperty = "twipsWidth";
constexpr const char *heightProperty = "twipsHeight";

double dpi()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : fallbackDpi;
}

// The twips the widget was given, as long as it still stands where they put it; otherwise
// its place now.
int remembered(const QWidget *widget, const char *property, int pixels)
{
    // Pixels are coarser than twips, so converting back loses the exact value. At 96 DPI 100 twips
    // round to 7 pixels, and 7 pixels convert to 105 twips; the stored 100 is returned as long as
    // toPixels(100) still equals the widget's 7.
    const QVariant given = widget->property(property);
    if (given.isValid() && toPixels(given.toInt()) == pixels)
        return given.toInt();
    return fromPixels(pixels);
}

} // namespace

int toPixels(int twips)
{
    return qRound(twips * dpi() / twipsPerInch);
}

int fromPixels(int pixels)
{
    return qRound(pixels * twipsPerInch / dpi());
}

void setGeometry(QWidget *widget, int left, int top, int width, int height)
{
    widget->setProperty(leftProperty, left);
    widget->setProperty(topProperty, top);
    widget->setProperty(widthProperty, width);
    widget->setProperty(heightProperty, height);
    widget->setGeometry(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

int left(const QWidget *widget)
{
    return remembered(widget, leftProperty, widget->x());
}

int top(const QWidget *widget)
{
    return remembered(widget, topProperty, widget->y());
}

int width(const QWidget *widget)
{
    return remembered(widget, widthProperty, widget->width());
}

int height(const QWidget *widget)
{
    return remembered(widget, heightProperty, widget->height());
}

int screenWidth()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? fromPixels(screen->geometry().width()) : 0;
}

int screenHeight()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? fromPixels(screen->geometry().height()) : 0;
}

} // namespace forms::twips
