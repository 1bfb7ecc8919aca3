/*
 * Sets the application name, from which Qt derives default settings and data paths.
 */
#include "ApplicationName.h"

#include <QCoreApplication>

namespace forms {

void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("vekutherm"));
}

} // namespace forms
