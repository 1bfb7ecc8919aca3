/*
 * Checks a toolbar whose buttons are found by number, counted from 1, or by key, and take their
 * pictures from an image list. A mouse click on a button must deliver that same button object to
 * the handler, which reads its key. Duplicate keys, unknown keys and numbers past the end each
 * have their own error.
 */
#include "platform/controls/Toolbar.h"

#include "platform/base/Error.h"
#include "platform/controls/ControlError.h"

#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using controls::Toolbar;
using controls::ToolbarButton;

namespace {

QIcon filled(Qt::GlobalColor colour)
{
    QPixmap picture(16, 16);
    picture.fill(colour);
    return QIcon(picture);
}

TEST(Toolbar, AClickDeliversTheButtonWithItsKey)
{
    controls::ImageList images;
    images.Add(QStringLiteral("new"), filled(Qt::blue));
    images.Add(QStringLiteral("assess"), filled(Qt::red));
    Toolbar bar;
    // The list is declared before the bar, so it is destroyed after the bar that uses it.
    bar.setImageList(&images);
    bar.AddButton(QStringLiteral("New"), {}, QStringLiteral("new"));
    bar.AddButton(QStringLiteral("Assessment"), {}, QStringLiteral("assess"));
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));

    QStringList keys;
    QObject::connect(&bar, &Toolbar::ButtonClick, [&](ToolbarButton *button) { keys << button->Key(); });
    // The second button is clicked first, so the recorded keys can match only if they follow the
    // clicks and not the buttons' order.
    QTest::mouseClick(bar.widgetForAction(bar.Button(2)), Qt::LeftButton);
    QTest::mouseClick(bar.widgetForAction(bar.Button(QStringLiteral("New"))), Qt::LeftButton);
    EXPECT_EQ(keys, (QStringList{QStringLiteral("Assessment"), QStringLiteral("New")}));
    EXPECT_EQ(bar.Button(2)->Index(), 2);
}

TEST(Toolbar, ButtonsTakeTheirPicturesFromTheImageList)
{
    controls::ImageList images;
    Toolbar bar;
    ToolbarButton *button =
        bar.AddButton(QStringLiteral("New"), QStringLiteral("New"), QStringLiteral("new"));
    EXPECT_TRUE(button->icon().isNull());
    bar.setImageList(&images);
    // The picture is added after both the button and the link to the list, and must still reach
    // the button.
    images.Add(QStringLiteral("new"), filled(Qt::blue));
    EXPECT_EQ(button->icon().cacheKey(), images.Picture(1).cacheKey());
}

TEST(Toolbar, KeysAreUniqueAndLookedUpExactly)
{
    Toolbar bar;
    bar.AddButton(QStringLiteral("New"));
    // Returns the error's number, or 0 if the step throws nothing.
    const auto numberOf = [](const std::function<void()> &step) {
        try {
            step();
        } catch (const base::Error &error) {
            return error.number();
        }
        return 0;
    };
    EXPECT_EQ(numberOf([&] { bar.AddButton(QStringLiteral("New")); }), controls::ErrKeyNotUnique);
    EXPECT_EQ(numberOf([&] { bar.Button(QStringLiteral("Other")); }), controls::ErrElementNotFound);
    // The bar holds one button, so 2 is the first number past the end.
    EXPECT_EQ(numberOf([&] { bar.Button(2); }), controls::ErrIndexOutOfBounds);
}

} // namespace
