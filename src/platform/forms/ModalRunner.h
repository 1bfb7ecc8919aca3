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
    static void clearScripts();
    // How many times a window was shown modally since the last clear.
    static int shownCount(const QString &formName);

private:
    static QHash<QString, Script> &scripts();
    static QHash<QString, int> &counts();
};

} // namespace forms
