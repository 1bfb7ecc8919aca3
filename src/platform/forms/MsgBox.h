#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace forms {

// Buttons, icons and answers of the runtime's message box.
enum MsgBoxStyle {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};
enum MsgBoxResult { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// The program's title, carried by every box that names none.
QString appTitle();

// Shows a message box and returns the button pressed. An empty title means the program's.
int MsgBox(const QString &prompt, int style = vbOKOnly, const QString &title = {});

// What a test sees of the boxes shown, and how it answers them.
class MsgBoxScript
{
public:
    struct Shown
    {
        QString prompt;
        int style;
        QString title; // as shown: the program's title when none was given
    };

    // While enabled (and always in ModalRunner's test mode) no box is shown: each is recorded
    // and answered from the queue, first in first out; with none queued it gets its default
    // button.
    static void enable();
    static void disable();
    static bool isEnabled();
    static void answer(int result);
    static const QList<Shown> &shown();
    static void clear();
    // Records a box and gives its answer (MsgBox calls this while scripting is on).
    static int take(const Shown &box);
};

} // namespace forms
