// The program's name reaches the toolkit without a display name, which Qt would append to
// every window title the window system shows.
#include "platform/forms/ApplicationName.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

TEST(ApplicationNameTest, NamesTheProgramWithoutADisplayNameForWindowTitles)
{
    forms::nameApplication();
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("vekutherm"));
    // Only while none is set does the display name follow the application name.
    QCoreApplication::setApplicationName(QStringLiteral("probe"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("probe"));
    forms::nameApplication();
}

} // namespace
