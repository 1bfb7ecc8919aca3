// vekudb: creates and upgrades the hospital's databases, adds users, loads the demo hospital.
#include "VekuDbTool.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vekudb"));
    VekuDbTool tool;
    return tool.run(QCoreApplication::arguments());
}
