#pragma once

#include <QObject>
#include <QPointer>

class QKeySequence;
class QMenuBar;

namespace forms {

// Keeps the shortcuts of a window's menu bar above its controls' own use of the same keys (a
// box takes Ctrl+C as Copy), so that a menu item's shortcut works wherever the focus is.
class MenuShortcuts : public QObject
{
    Q_OBJECT

public:
    explicit MenuShortcuts(QMenuBar *menuBar);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isMenuShortcut(const QKeySequence &keys) const;

    QPointer<QMenuBar> m_menuBar;
};

} // namespace forms
