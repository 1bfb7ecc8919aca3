/*
 * Checks the conversion between twips, 1440 to the inch, and the screen's pixels, and the twips
 * geometry that a widget is given and asked for. Expected pixels are computed from the primary
 * screen, so the tests hold at other resolutions too.
 */
#include "RuntimeTest.h"

#include "platform/forms/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

using namespace forms;

namespace {

class TwipsTest : public RuntimeTest
{
};

TEST_F(TwipsTest, ControlsKeepTheTwipsTheyWereGivenAndDrawAtTheScreensResolution)
{
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInch();
    EXPECT_EQ(twips::toPixels(1440), qRound(dpi));
    // At 96 dpi a pixel is 1440 / 96 = 15 twips, so 7245 twips are 483 pixels.
    if (qRound(dpi) == 96) {
        EXPECT_EQ(twips::toPixels(15), 1);
        EXPECT_EQ(twips::toPixels(7245), 483);
        EXPECT_EQ(twips::fromPixels(483), 7245);
    }
    struct Case
    {
        int left, top, width, height;
    };
    // Several values are no whole number of pixels. At 96 dpi 37 twips draw as 2 pixels, which
    // would read back as 30, so the given value has to be remembered.
    const Case cases[] = {{800, 1500, 7245, 5895}, {0, 25, 1, 100}, {37, 1001, 2100, 8820}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        QWidget widget;
        twips::setGeometry(&widget, c.left, c.top, c.width, c.height);
        EXPECT_EQ(twips::left(&widget), c.left);
        EXPECT_EQ(twips::top(&widget), c.top);
        EXPECT_EQ(twips::width(&widget), c.width);
        EXPECT_EQ(twips::height(&widget), c.height);
        EXPECT_EQ(widget.geometry(), QRect(twips::toPixels(c.left), twips::toPixels(c.top),
                                           twips::toPixels(c.width), twips::toPixels(c.height)));
    }

    // Moved since, a control tells where it is now.
    QWidget moved;
    twips::setGeometry(&moved, 100, 100, 1000, 1000);
    moved.move(twips::toPixels(3000), twips::toPixels(100));
    EXPECT_EQ(twips::left(&moved), twips::fromPixels(twips::toPixels(3000)));
    // The move left the vertical pixel position as it was, so the given 100 still holds; worked
    // back from 7 pixels at 96 dpi it would be 105.
    EXPECT_EQ(twips::top(&moved), 100);
}

TEST_F(TwipsTest, TheScreenSizeIsInTwips)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(twips::toPixels(twips::screenWidth()), screen.width());
    EXPECT_EQ(twips::toPixels(twips::screenHeight()), screen.height());
}

} // namespace
