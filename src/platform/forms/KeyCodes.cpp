/*
 * Translates Qt key events into the numbers that key handlers work with, and attaches handlers to
 * controls. keyCodeOf() identifies the key and keyAsciiOf() the character it types, so an arrow
 * key has a code but no character. The key code comes from a chain of tables in which the first
 * non-zero answer wins, which makes their order part of the result. The last three functions only
 * store a handler or a flag in the control's KeyFilter, which calls the translators when a key
 * arrives.
 */
#include "KeyCodes.h"

#include "KeyFilter.h"

#include <QKeyEvent>

namespace forms {

namespace {

// Keys of the US keyboard's punctuation, shifted or not, by the code of their key.
int punctuationCode(int key)
{
    switch (key) {
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
        return 186;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        return 187;
    case Qt::Key_Comma:
    case Qt::Key_Less:
        return 188;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return 189;
    case Qt::Key_Period:
    case Qt::Key_Greater:
        return 190;
    case Qt::Key_Slash:
    case Qt::Key_Question:
        return 191;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
        return 192;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        return 219;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
        return 220;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        return 221;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
        return 222;
    // Qt reports a shifted digit as its symbol, so it is taken back to the digit's key: Shift+1
    // arrives as Key_Exclam and gives '1', which is 49.
    case Qt::Key_Exclam:
        return '1';
    case Qt::Key_At:
        return '2';
    case Qt::Key_NumberSign:
        return '3';
    case Qt::Key_Dollar:
        return '4';
    case Qt::Key_Percent:
        return '5';
    case Qt::Key_AsciiCircum:
        return '6';
    case Qt::Key_Ampersand:
        return '7';
    case Qt::Key_Asterisk:
        return '8';
    case Qt::Key_ParenLeft:
        return '9';
    case Qt::Key_ParenRight:
        return '0';
    default:
        return 0;
    }
}

// Returns 0 for keypad keys it does not list, such as Enter and the arrows, and keyCodeOf() then
// goes on to the general tables.
int keypadCode(int key)
{
    // Keypad digits count up from 96, so keypad 5 gives 101 while the 5 of the main row gives 53.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return 96 + (key - Qt::Key_0);
    switch (key) {
    case Qt::Key_Asterisk:
        return 106;
    case Qt::Key_Plus:
        return 107;
    case Qt::Key_Minus:
        return 109;
    case Qt::Key_Period:
    case Qt::Key_Comma:
        return 110;
    case Qt::Key_Slash:
        return 111;
    default:
        return 0;
    }
}

// Keys that Qt splits in two share a code here: Backtab is Tab with Shift held, and Return and the
// keypad's Enter both give 13.
int namedKeyCode(int key)
{
    switch (key) {
    case Qt::Key_Backspace:
        return vbKeyBack;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return vbKeyTab;
    case Qt::Key_Clear:
        return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vbKeyReturn;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return vbKeyEscape;
    case Qt::Key_Space:
        return vbKeySpace;
    case Qt::Key_PageUp:
        return vbKeyPageUp;
    case Qt::Key_PageDown:
        return vbKeyPageDown;
    case Qt::Key_End:
        return vbKeyEnd;
    case Qt::Key_Home:
        return vbKeyHome;
    case Qt::Key_Left:
        return vbKeyLeft;
    case Qt::Key_Up:
        return vbKeyUp;
    case Qt::Key_Right:
        return vbKeyRight;
    case Qt::Key_Down:
        return vbKeyDown;
    case Qt::Key_Print:
        return 42;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return vbKeyDelete;
    case Qt::Key_Help:
        return 47;
    case Qt::Key_NumLock:
        return 144;
    case Qt::Key_ScrollLock:
        return 145;
    default:
        return 0;
    }
}

} // namespace

int keyCodeOf(const QKeyEvent *event)
{
    const int key = event->key();
    // The keypad has to come first: its digits carry the same Qt key as the main row, and only
    // this modifier tells them apart.
    if (event->modifiers() & Qt::KeypadModifier) {
        if (const int code = keypadCode(key))
            return code;
    }
    // Qt's values for these keys are already their upper-case ASCII codes, whether or not Shift is
    // held.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key;
    // Qt numbers the F-keys consecutively, so F5 gives 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F16)
        return vbKeyF1 + (key - Qt::Key_F1);
    if (const int code = namedKeyCode(key))
        return code;
    return punctuationCode(key);
}

// The masks add up: Ctrl+Shift gives 2 + 1 = 3. The Meta and keypad modifiers are not reported.
int shiftOf(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    int shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= vbShiftMask;
    if (modifiers & Qt::ControlModifier)
        shift |= vbCtrlMask;
    if (modifiers & Qt::AltModifier)
        shift |= vbAltMask;
    return shift;
}

int keyAsciiOf(const QKeyEvent *event)
{
    // These keys are decided before the modifier test below, so Ctrl+Return still gives 13.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vbKeyReturn;
    case Qt::Key_Escape:
        return vbKeyEscape;
    case Qt::Key_Backspace:
        return vbKeyBack;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return 0;
    default:
        break;
    }
    // Shortcuts (Ctrl+C and the like) type nothing.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return 0;
    const QString text = event->text();
    // A dead key has no text yet, and a character outside the BMP takes two UTF-16 units; neither
    // fits one code.
    if (text.size() != 1)
        return 0;
    const char16_t c = text.at(0).unicode();
    // The code is a UTF-16 unit and can exceed 255: the euro sign gives 8364.
    return c < vbKeySpace || c == 0x7f ? 0 : c;
}

// A control holds one KeyDown handler: a second call replaces the first, and an empty handler
// turns it off.
void onKeyDown(QWidget *control, KeyDownHandler handler)
{
    KeyFilter::of(control).setKeyDown(std::move(handler));
}

void onKeyPress(QWidget *control, KeyPressHandler handler)
{
    KeyFilter::of(control).setKeyPress(std::move(handler));
}

// Works without a KeyPress handler; where there is one, it receives the letter already in upper
// case.
void upperCaseTyping(QWidget *control)
{
    KeyFilter::of(control).setUpperCase(true);
}

} // namespace forms
