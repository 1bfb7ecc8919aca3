#pragma once

#include <QString>

#include <functional>

class QKeyEvent;
class QWidget;

namespace forms {

// Key codes as the handlers receive them.
enum KeyCode {
    vbKeyBack = 8,
    vbKeyTab = 9,
    vbKeyReturn = 13,
    vbKeyEscape = 27,
    vbKeySpace = 32,
    vbKeyPageUp = 33,
    vbKeyPageDown = 34,
    vbKeyEnd = 35,
    vbKeyHome = 36,
    vbKeyLeft = 37,
    vbKeyUp = 38,
    vbKeyRight = 39,
    vbKeyDown = 40,
    vbKeyDelete = 46,
    vbKeyF1 = 112,
    vbKeyF2 = 113,
    vbKeyF3 = 114,
    vbKeyF4 = 115,
};
enum ShiftState { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// The code of a key event (letters as their upper-case code, F-keys 112..), 0 if none.
int keyCodeOf(const QKeyEvent *event);
int shiftOf(const QKeyEvent *event);
// The character a key event types (Enter 13, Esc 27, Backspace 8 included), 0 if none.
int keyAsciiOf(const QKeyEvent *event);

// Key handlers on a control. KeyDown gets (KeyCode, Shift); setting KeyCode to 0 swallows
// the key. KeyPress gets the typed character code (KeyAscii); changing it changes what is
// typed, 0 drops it. Tab is left to the focus chain. Handlers run through guard().
// On a window (a Form) the handlers see every key typed into its controls first.
using KeyDownHandler = std::function<void(int &keyCode, int shift)>;
using KeyPressHandler = std::function<void(int &keyAscii)>;
void onKeyDown(QWidget *control, KeyDownHandler handler);
void onKeyPress(QWidget *control, KeyPressHandler handler);

// Letters typed into the box become upper case as they are typed.
void upperCaseTyping(QWidget *control);

} // namespace forms
