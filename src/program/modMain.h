#pragma once

#include "platform/ado/Variant.h"

#include <QList>
#include <QString>

// The global module's procedures that every window shares: the department set-up, the session a
// login opens, and report printing. The start-up itself is the shell's (shell/modMain.h).
namespace modMain {

// Maps the department code handed in to the department globals; only "46" is known.
void SetDepartment(const QString &departmentCode);

// What start-up does once the user has logged in (gCurrentUser connected): the hospital's
// identity, the outside components and the shared connection. False when the patient search
// cannot connect.
bool StartSession();

// The folder that holds the program file, without a trailing separator; report templates
// live there.
QString ProgramFolder();

// Opens a report template into gReport: its title the hospital's name, every table logged on
// to the database given, and the values handed to its parameter fields by position.
void LoadReport(const QString &templatePath, const QString &database, const QList<ado::Variant> &values);

// Shows gReport in a new modal viewer; returns once the viewer has closed.
void ShowReport(bool showGroupTree, const QString &caption, bool directPrint);

} // namespace modMain
