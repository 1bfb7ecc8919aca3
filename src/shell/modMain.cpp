/*
 * Runs start-up as a chain: the user component must exist and hold the department code before its
 * login opens, and each later step needs the one before.
 */
#include "shell/modMain.h"

#include "his/CurrentUserComponent.h"
#include "program/modGlobals.h"
#include "shell/mdiVEKU.h"

namespace modMain {

using namespace modGlobals;

void Main()
{
    SetDepartment(QStringLiteral("46"));
    gCurrentUser = std::make_shared<his::CurrentUserComponent>();
    gCurrentUser->setPasswordDeptCode(QStringLiteral("46"));
    gCurrentUser->ShowMain();
    if (!gCurrentUser->Connected().toBool())
        return;
    if (!StartSession())
        return;
    mdiVEKU::instance().Show();
}

} // namespace modMain
