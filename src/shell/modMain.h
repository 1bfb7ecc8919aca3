#pragma once

#include "program/modMain.h"

// The program's start-up, the global module's entry point.
namespace modMain {

// The entry point: department, login, the shared connection, the hospital's identity, the
// outside components, then the main window. Returns at once when the login or the patient
// search connection fails, with no window open.
void Main();

} // namespace modMain
