#pragma once

#include <QHash>
#include <QString>

#include <functional>

namespace forms {

class Form;

// Every modal show goes through here. The program runs a nested event loop until the window
// unloads; a test registers a script for a window class (its objectName) that acts on the
// shown window and unloads it, so a test never waits on a person.
class ModalRunner
{
public:
    using Script = std::function<void(Form &)>;

    static void run(Form &form);

    // Scripts stay until cleared; one per window name.
    static void setScript(const QString &formName, Script script);
    // The same, named after the window class T, which the script receives.
    template <typename T> static void setScript(std::function<void(T &)> script)
    {
        setScript(nameOf(QString::fromLatin1(T::staticMetaObject.className())),
                  [script = std::move(script)](Form &form) { script(dynamic_cast<T &>(form)); });
    }
    static void clearScripts();
    // How many times a window was shown modally since the last clear.
    static int shownCount(const QString &formName);

    // In test mode a modal show without a script fails at once with base::Error instead of
    // waiting, and message boxes answer from MsgBoxScript.
    static void setTestMode(bool on);
    static bool testMode();

    // A window's name as scripts know it: its class name without namespaces.
    static QString nameOf(const QString &className);

private:
    static QHash<QString, Script> &scripts();
    static QHash<QString, int> &counts();
};

} // namespace forms
