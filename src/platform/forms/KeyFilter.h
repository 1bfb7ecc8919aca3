#pragma once

#include "KeyCodes.h"

#include <QObject>

#include <utility>

class QKeyEvent;

namespace forms {

// Hands the keys of a control to its KeyDown and KeyPress handlers. On a window it sees every
// key typed into the window's controls first, before their own handlers.
class KeyFilter : public QObject
{
    Q_OBJECT

public:
    // The control's filter, made on first use.
    static KeyFilter &of(QWidget *control);

    void setKeyDown(KeyDownHandler handler) { m_keyDown = std::move(handler); }
    void setKeyPress(KeyPressHandler handler) { m_keyPress = std::move(handler); }
    void setUpperCase(bool on) { m_upperCase = on; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KeyFilter(QWidget *control, bool preview);

    bool watches(QObject *watched) const;
    void insertTyped(QWidget *target, int keyAscii);
    void resend(QWidget *target, QKeyEvent *event);

    QWidget *m_control;
    bool m_preview;
    bool m_delivering = false;
    bool m_upperCase = false;
    KeyDownHandler m_keyDown;
    KeyPressHandler m_keyPress;
};

} // namespace forms
