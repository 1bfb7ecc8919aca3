#include "MenuShortcuts.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace forms {

namespace {

bool hasShortcut(const QList<QAction *> &actions, const QKeySequence &keys)
{
    for (const QAction *action : actions) {
        if (!action->isEnabled() || !action->isVisible())
            continue;
        if (action->shortcuts().contains(keys))
            return true;
        if (const QMenu *menu = action->menu(); menu && hasShortcut(menu->actions(), keys))
            return true;
    }
    return false;
}

} // namespace

MenuShortcuts::MenuShortcuts(QMenuBar *menuBar) : QObject(menuBar), m_menuBar(menuBar)
{
    // The override is asked of the focused control, which the application sees first.
    QCoreApplication::instance()->installEventFilter(this);
}

bool MenuShortcuts::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride || !m_menuBar || !watched->isWidgetType())
        return false;
    if (static_cast<QWidget *>(watched)->window() != m_menuBar->window())
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (!isMenuShortcut(QKeySequence(key->keyCombination())))
        return false;
    // Not overridden: the shortcut goes to the menu item, not to the control.
    event->ignore();
    return true;
}

bool MenuShortcuts::isMenuShortcut(const QKeySequence &keys) const
{
    return hasShortcut(m_menuBar->actions(), keys);
}

} // namespace forms
