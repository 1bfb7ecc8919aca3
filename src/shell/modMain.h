#pragma once

#include "platform/ado/Variant.h"

#include <QList>
#include <QString>

// The program's global procedures: start-up, the department set-up and report printing.
namespace modMain {

// The entry point: department, login, the shared connection, the hospital's identity, the
// outside components, then the main window. Returns at once when the login or the patient
// search connection fails, with no window open.
void Main();

// Maps the department code handed in to the department globals; only "46" is known.
void SetDepartment(const QString &departmentCode);

// The folder that holds the program file, without a trailing separator; report templates
// live there.
QString ProgramFolder();

// Opens a report template into gReport: its title the hospital's name, every table logged on
// to the database given, and the values handed to its parameter fields by position.
void LoadReport(const QString &templatePath, const QString &database, const QList<ado::Variant> &values);

// Shows gReport in a new modal viewer; returns once the viewer has closed.
void ShowReport(bool showGroupTree, const QString &caption, bool directPrint);

} // namespace modMain
