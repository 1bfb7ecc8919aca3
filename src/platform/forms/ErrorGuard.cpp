/*
 * Runs a handler and turns whatever it throws into a message box, so that no exception travels on
 * into Qt's event loop.
 */
#include "ErrorGuard.h"

#include "MsgBox.h"
#include "platform/base/Error.h"

#include <QtGlobal>

#include <exception>

namespace forms {

namespace {

void report(int number, const QString &description)
{
    const QString text = QStringLiteral("Run-time error '%1':\n\n%2").arg(number).arg(description);
    try {
        MsgBox(text, vbCritical);
    } catch (...) {
        // The report itself must never end the program.
        qCritical("%s", qUtf8Printable(text));
    }
}

} // namespace

void guard(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const base::Error &error) {
        report(error.number(), error.description());
    } catch (const std::exception &error) {
        // Only base::Error carries a number of its own; other failures are reported as number 0.
        report(0, QString::fromLocal8Bit(error.what()));
    } catch (...) {
        report(0, QStringLiteral("Unknown error"));
    }
}

} // namespace forms
