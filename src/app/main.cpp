// The program: the application object, the hospital's procedures, start-up and the event loop.
#include "hospitaldb/HospitalDatabases.h"
#include "platform/forms/ApplicationName.h"
#include "platform/forms/DefaultInstances.h"
#include "platform/forms/ErrorGuard.h"
#include "program/modGlobals.h"
#include "shell/mdiVEKU.h"
#include "shell/modMain.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    forms::nameApplication();

    // The hospital's procedures run in this process on the program's own connection.
    hospitaldb::registerProcedures();

    forms::guard([] { modMain::Main(); });
    int result = 0;
    if (mdiVEKU::instance().isVisible())
        result = QApplication::exec();
    forms::DefaultInstances::destroyAll();
    modGlobals::reset();
    return result;
}
