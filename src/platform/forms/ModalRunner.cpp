/*
 * Shows a form modally and returns once it is hidden, unloaded or destroyed. run() loads and
 * presents the form, then either hands it to the script registered under its objectName or waits
 * in a nested event loop. A ModalScope hides the form and lifts its modality on the way out, also
 * when an exception passes through. Scripts, counts and the test mode flag are static, so they
 * carry over from one window to the next.
 */
#include "ModalRunner.h"

#include "Form.h"
#include "platform/base/Error.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWindow>

namespace forms {

namespace {

bool &testModeFlag()
{
    static bool on = false;
    return on;
}

// A modal window whose script went wrong, or whose loop was left, is neither left showing nor
// left blocking the rest of the program.
class ModalScope
{
public:
    explicit ModalScope(Form &form) : m_form(&form) {}
    ModalScope(const ModalScope &) = delete;
    ModalScope &operator=(const ModalScope &) = delete;
    ~ModalScope()
    {
        if (!m_form)
            return;
        // Hidden first, because a change of modality takes no effect on a window that is showing.
        m_form->hide();
        m_form->setWindowModality(Qt::NonModal);
    }

private:
    QPointer<Form> m_form;
};

// Ends the nested loop when the window hides (Hide, or the hide of an unload) or goes away.
class HideWatcher : public QObject
{
public:
    HideWatcher(Form &form, QEventLoop &loop) : m_loop(loop)
    {
        form.installEventFilter(this);
        // A form that is deleted may send no hide event the filter could catch.
        connect(&form, &QObject::destroyed, &loop, &QEventLoop::quit);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Spontaneous hides come from the window system, for example on minimizing, and must not
        // end the modal wait.
        if (event->type() == QEvent::Hide && !event->spontaneous())
            m_loop.quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop &m_loop;
};

void setTransientParent(Form &form)
{
    QWidget *over = QApplication::activeModalWidget();
    if (!over)
        over = QApplication::activeWindow();
    if (!over || over == &form || !over->windowHandle())
        return;
    // winId() forces the native window into being; before that windowHandle() can be null.
    form.winId();
    if (QWindow *window = form.windowHandle())
        window->setTransientParent(over->windowHandle());
}

} // namespace

void ModalRunner::run(Form &form)
{
    form.ensureLoaded();
    if (!form.isLoaded())
        return;
    const QString name = form.objectName();
    // A copy, so the script may replace or clear the registered scripts while it runs.
    const Script script = scripts().value(name);
    if (!script && testMode()) {
        const QString message = QStringLiteral("The window \"%1\" was shown modally, but no test script is "
                                               "registered for it (ModalRunner::setScript).")
                                    .arg(name);
        // Also said outside the error report, which a test may not be reading.
        qWarning("%s", qUtf8Printable(message));
        throw base::Error(0, message);
    }
    // Counted only once the load has succeeded and the script check has passed.
    ++counts()[name];

    const QPointer<Form> alive(&form);
    const ModalScope scope(form);
    // A window already showing modelessly has to be hidden for the modality to take hold when it
    // is shown again.
    if (form.isVisible())
        form.hide();
    setTransientParent(form);
    form.present(true);
    // Form_Activate may already have closed the window; the loop below would then wait for a hide
    // that has already happened.
    if (!alive || !form.isLoaded() || form.isHidden())
        return;

    if (script) {
        script(form);
        // The script must have closed the window by the time it returns, as no event loop follows
        // to wait for it.
        if (alive && form.isLoaded() && !form.isHidden())
            throw base::Error(0, QStringLiteral("The test script of the modal window \"%1\" left it open; "
                                                "a script must unload or hide the window.")
                                     .arg(name));
        return;
    }

    QEventLoop loop;
    const HideWatcher watcher(form, loop);
    QObject::connect(&form, &Form::unloaded, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::DialogExec);
}

void ModalRunner::setScript(const QString &formName, Script script)
{
    scripts().insert(formName, std::move(script));
}

// Test mode is left as it was.
void ModalRunner::clearScripts()
{
    scripts().clear();
    counts().clear();
}

int ModalRunner::shownCount(const QString &formName)
{
    return counts().value(formName);
}

void ModalRunner::setTestMode(bool on)
{
    testModeFlag() = on;
}

bool ModalRunner::testMode()
{
    return testModeFlag();
}

QString ModalRunner::nameOf(const QString &className)
{
    // "forms::Form" gives "Form"; without a colon lastIndexOf() returns -1 and the whole name is
    // kept.
    return className.mid(className.lastIndexOf(u':') + 1);
}

QHash<QString, ModalRunner::Script> &ModalRunner::scripts()
{
    static QHash<QString, Script> registered;
    return registered;
}

QHash<QString, int> &ModalRunner::counts()
{
    static QHash<QString, int> shown;
    return shown;
}

} // namespace forms
