// Test entry point: the application object on the offscreen platform, and the windows' default
// instances ended before it goes.
#include "platform/forms/DefaultInstances.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vekutherm"));
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    forms::DefaultInstances::destroyAll();
    return result;
}
