/*
 * Shows message boxes described by a packed style number, or answers them from a script without
 * showing anything. MsgBox() settles the title and then goes either to showBox() or to
 * MsgBoxScript::take(). Both read the style through choicesOf() and defaultIndex(), so a scripted
 * box has the same buttons and default as a real one. The script's queue, record and switch sit in
 * one static state.
 */
#include "MsgBox.h"

#include "ModalRunner.h"

#include <QApplication>
#include <QMessageBox>

namespace forms {

namespace {

// A style packs three fields: 292 is 4 + 32 + 256, meaning Yes and No, the question icon and the
// second button as default.
constexpr int buttonsMask = 0x0F;
constexpr int iconMask = 0xF0;
constexpr int defaultMask = 0xF00;

struct Choice
{
    QMessageBox::StandardButton button;
    int result;
};

// The order of the list matters, as the default button is chosen by position. An unknown value
// gives a lone OK, so the list is never empty and index 0 is valid.
QList<Choice> choicesOf(int style)
{
    switch (style & buttonsMask) {
    case vbOKCancel:
        return {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
    case vbAbortRetryIgnore:
        return {
            {QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
    case vbYesNoCancel:
        return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
    case vbYesNo:
        return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
    case vbRetryCancel:
        return {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
    default:
        return {{QMessageBox::Ok, vbOK}};
    }
}

// The default button by position; one beyond the box's buttons falls back to the first.
qsizetype defaultIndex(int style, qsizetype buttonCount)
{
    // The default field goes up in steps of 256: 512 gives index 2, which is too far for a Yes/No
    // box and becomes 0.
    const qsizetype index = (style & defaultMask) / vbDefaultButton2;
    return index < buttonCount ? index : 0;
}

QMessageBox::Icon iconOf(int style)
{
    // The field is compared as a whole, not bit by bit, since vbExclamation (48) contains the bits
    // of both vbCritical (16) and vbQuestion (32).
    switch (style & iconMask) {
    case vbCritical:
        return QMessageBox::Critical;
    case vbQuestion:
        return QMessageBox::Question;
    case vbExclamation:
        return QMessageBox::Warning;
    case vbInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

int showBox(const QString &prompt, int style, const QString &title)
{
    const QList<Choice> choices = choicesOf(style);
    QWidget *parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    QMessageBox box(iconOf(style), title, prompt, QMessageBox::NoButton, parent);
    for (const Choice &choice : choices)
        box.addButton(choice.button);
    // Must follow the loop above: Qt looks the default up among the buttons already added.
    box.setDefaultButton(choices.at(defaultIndex(style, choices.size())).button);
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    // Used when the box returns none of its listed buttons: Cancel if it has one, otherwise the
    // first button's result.
    int cancel = choices.constFirst().result;
    for (const Choice &choice : choices) {
        if (choice.button == pressed)
            return choice.result;
        if (choice.result == vbCancel)
            cancel = vbCancel;
    }
    return cancel;
}

struct ScriptState
{
    bool enabled = false;
    QList<int> answers;
    QList<MsgBoxScript::Shown> shown;
};

ScriptState &state()
{
    static ScriptState s;
    return s;
}

} // namespace

QString appTitle()
{
    return QStringLiteral("Vekutherm");
}

int MsgBox(const QString &prompt, int style, const QString &title)
{
    // Settled before the script is asked, so a recorded box carries the title a user would see.
    const QString shownTitle = title.isEmpty() ? appTitle() : title;
    if (MsgBoxScript::isEnabled())
        return MsgBoxScript::take({prompt, style, shownTitle});
    return showBox(prompt, style, shownTitle);
}

void MsgBoxScript::enable()
{
    state().enabled = true;
}

// Queued answers and recorded boxes stay, and in test mode scripting remains on regardless.
void MsgBoxScript::disable()
{
    state().enabled = false;
}

bool MsgBoxScript::isEnabled()
{
    return state().enabled || ModalRunner::testMode();
}

void MsgBoxScript::answer(int result)
{
    // The result is handed out as queued, without comparing it with the buttons of the box it
    // answers.
    state().answers.append(result);
}

const QList<MsgBoxScript::Shown> &MsgBoxScript::shown()
{
    // This is the live list: later boxes add to it and clear() empties it.
    return state().shown;
}

void MsgBoxScript::clear()
{
    state().answers.clear();
    state().shown.clear();
}

int MsgBoxScript::take(const Shown &box)
{
    state().shown.append(box);
    if (!state().answers.isEmpty())
        return state().answers.takeFirst();
    const QList<Choice> choices = choicesOf(box.style);
    // With vbYesNo + vbDefaultButton2 (260) and an empty queue, the index is 1 and the answer
    // vbNo.
    return choices.at(defaultIndex(box.style, choices.size())).result;
}

} // namespace forms
