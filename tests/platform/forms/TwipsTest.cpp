#include "RuntimeTest.h"

#include "platform/base/Dates.h"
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
    if (qRound(dpi) == 96) {
        EXPECT_EQ(twips::toPixels(15), 1);
        EXPECT_EQ(twips::toPixels(7245), 483);
        EXPECT_EQ(twips::fromPixels(483), 7245);
    }
    struct Case
    {
        int left, top, width, height;
    };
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
    EXPECT_EQ(twips::top(&moved), 100);
}

TEST_F(TwipsTest, TheScreenSizeIsInTwips)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(twips::toPixels(twips::screenWidth()), screen.width());
    EXPECT_EQ(twips::toPixels(twips::screenHeight()), screen.height());
}

TEST_F(TwipsTest, DatesTravelInTheShortDateFormat)
{
    EXPECT_EQ(QString::fromLatin1(base::dates::shortDateFormat), QStringLiteral("MM/dd/yyyy"));
    EXPECT_EQ(base::dates::shortDate(QDate(2024, 1, 5)), QStringLiteral("01/05/2024"));
    EXPECT_EQ(base::dates::shortDate(QDate(1999, 12, 31)), QStringLiteral("12/31/1999"));

    struct Case
    {
        const char *text;
        QDate date;
    };
    const Case cases[] = {
        {"01/05/2024", QDate(2024, 1, 5)},
        {"1/5/2024", QDate(2024, 1, 5)},
        {" 12/31/1999 ", QDate(1999, 12, 31)},
        {"2024-01-05", QDate(2024, 1, 5)},
        {"2024-01-05 13:45:00", QDate(2024, 1, 5)},
        {"2024-01-05T13:45:00.000", QDate(2024, 1, 5)},
        {"13/05/2024", QDate()},
        {"02/30/2024", QDate()},
        {"2024-13-01", QDate()},
        {"2024-01-05x", QDate()},
        {"", QDate()},
        {"abc", QDate()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(base::dates::parse(QString::fromLatin1(c.text)), c.date);
    }
}

} // namespace
