/*
 * Runs key handlers ahead of a control's own key handling. An ordinary control's filter sits on
 * that control, while a Form's filter sits on the application and picks out the keys of the form's
 * widgets. runHandlers() reduces each key press to an Outcome, and eventFilter() then leaves the
 * key alone, swallows it, sends it on or types a replacement. While a filter sends a key itself,
 * m_delivering makes it ignore key presses, so that its handlers do not run twice for one key.
 */
#include "KeyFilter.h"

#include "ErrorGuard.h"
#include "Form.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace forms {

namespace {

// NotHandled leaves the key to Qt's normal delivery. PassOn means the key was looked at and kept
// as it was, which a window's filter must tell apart because it then delivers the key itself.
enum class Outcome { NotHandled, PassOn, Consumed, Changed };

// The search starts at the widget itself and stops at the innermost Form, so keys typed in a form
// nested in another one belong to the inner form alone.
Form *nearestForm(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *form = qobject_cast<Form *>(w))
            return form;
    }
    return nullptr;
}

int upperCased(int keyAscii)
{
    const QChar c(static_cast<char16_t>(keyAscii));
    return c.isLower() ? c.toUpper().unicode() : keyAscii;
}

// Picks the Qt key for a replacement event: 'a' (97) gives 65, which is Qt::Key_A. With
// Key_unknown only the event's text tells what was typed.
int qtKeyOf(int keyAscii)
{
    switch (keyAscii) {
    case vbKeyBack:
        return Qt::Key_Backspace;
    case vbKeyTab:
        return Qt::Key_Tab;
    case vbKeyReturn:
        return Qt::Key_Return;
    case vbKeyEscape:
        return Qt::Key_Escape;
    default:
        // Printable Latin-1 characters carry their upper-case code as key.
        return keyAscii >= 0x20 && keyAscii <= 0xff && keyAscii != 0x7f ? upperCased(keyAscii)
                                                                        : Qt::Key_unknown;
    }
}

Outcome runHandlers(QKeyEvent *event, const KeyDownHandler &keyDown, const KeyPressHandler &keyPress,
                    bool upperCase, int &typed)
{
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        return Outcome::NotHandled;
    bool ran = false;
    if (keyDown) {
        int keyCode = keyCodeOf(event);
        // A key without a code is not offered to KeyDown, since 0 is the value by which a handler
        // swallows a key.
        if (keyCode != 0) {
            guard([&] { keyDown(keyCode, shiftOf(event)); });
            // Only 0 has an effect; any other value the handler leaves in keyCode is ignored.
            if (keyCode == 0)
                return Outcome::Consumed;
            ran = true;
        }
    }
    const int original = keyAsciiOf(event);
    if (original == 0 || (!keyPress && !upperCase))
        return ran ? Outcome::PassOn : Outcome::NotHandled;
    // Upper-casing comes before KeyPress, so the handler has the last word on the character.
    int keyAscii = upperCase ? upperCased(original) : original;
    if (keyPress)
        guard([&] { keyPress(keyAscii); });
    if (keyAscii == 0)
        return Outcome::Consumed;
    // Compared with the character as typed: in an upper-case box 'A' passes on unchanged, while
    // 'a' becomes 65 and counts as Changed.
    if (keyAscii == original)
        return Outcome::PassOn;
    typed = keyAscii;
    return Outcome::Changed;
}

} // namespace

KeyFilter::KeyFilter(QWidget *control, bool preview)
    : QObject(control), m_control(control), m_preview(preview)
{
    // Qt asks filters on the application before those on the receiving object, which puts a
    // window's handlers ahead of its controls' own.
    if (m_preview)
        QCoreApplication::instance()->installEventFilter(this);
    else
        control->installEventFilter(this);
}

KeyFilter &KeyFilter::of(QWidget *control)
{
    // Only direct children count; a deeper search on a window could return the filter of one of
    // its controls.
    if (auto *existing = control->findChild<KeyFilter *>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new KeyFilter(control, qobject_cast<Form *>(control) != nullptr);
}

bool KeyFilter::watches(QObject *watched) const
{
    // A filter that left its control (an unloaded window's) no longer acts.
    if (parent() != m_control || !watched->isWidgetType())
        return false;
    if (!m_preview)
        return watched == m_control;
    // The cast relies on the isWidgetType() test above, because an application filter also sees
    // events sent to objects that are not widgets.
    return nearestForm(static_cast<QWidget *>(watched)) == m_control;
}

bool KeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || m_delivering || !watches(watched))
        return false;
    auto *target = static_cast<QWidget *>(watched);
    auto *key = static_cast<QKeyEvent *>(event);
    // Copies: a handler may set new handlers on this very control.
    const KeyDownHandler keyDown = m_keyDown;
    const KeyPressHandler keyPress = m_keyPress;
    int typed = 0;
    switch (runHandlers(key, keyDown, keyPress, m_upperCase, typed)) {
    case Outcome::NotHandled:
        return false;
    case Outcome::PassOn:
        if (!m_preview)
            return false;
        // The window saw the key first; now its control gets it, once, and the key does not
        // travel up to the window again.
        resend(target, key);
        // The control may have left the event ignored, and Qt would then offer it to the parent
        // widget. Only an accepted event together with a true result stops that.
        key->accept();
        return true;
    case Outcome::Consumed:
        key->accept();
        return true;
    case Outcome::Changed:
        insertTyped(target, typed);
        key->accept();
        return true;
    }
    return false;
}

void KeyFilter::insertTyped(QWidget *target, int keyAscii)
{
    const QString text(QChar(static_cast<char16_t>(keyAscii)));
    const bool printable = keyAscii >= vbKeySpace && keyAscii != 0x7f;
    // A window's filter skips the direct insertion and sends a key instead, so that the control's
    // own filter and handlers still get their turn.
    if (!m_preview && printable) {
        if (auto *edit = qobject_cast<QLineEdit *>(target)) {
            // insert() would change even a read-only box, so the test is made here; the key is
            // dropped either way.
            if (!edit->isReadOnly())
                edit->insert(text);
            return;
        }
        if (auto *plain = qobject_cast<QPlainTextEdit *>(target)) {
            if (!plain->isReadOnly()) {
                plain->insertPlainText(text);
                plain->ensureCursorVisible();
            }
            return;
        }
        if (auto *rich = qobject_cast<QTextEdit *>(target)) {
            if (!rich->isReadOnly()) {
                rich->insertPlainText(text);
                rich->ensureCursorVisible();
            }
            return;
        }
    }
    // Any other control, or a window passing the changed key on to its control: the control
    // gets the changed key as if it had been typed.
    QKeyEvent changed(QEvent::KeyPress, qtKeyOf(keyAscii), Qt::NoModifier, text);
    resend(target, &changed);
}

void KeyFilter::resend(QWidget *target, QKeyEvent *event)
{
    // The key may close the window and destroy this filter, so the flag is reset only if the
    // filter still exists.
    const QPointer<KeyFilter> self(this);
    m_delivering = true;
    QCoreApplication::sendEvent(target, event);
    if (self)
        m_delivering = false;
}

} // namespace forms
