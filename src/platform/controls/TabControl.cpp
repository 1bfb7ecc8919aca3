/*
 * Joins a tab bar to a stack of pages, with the same index used in the bar, the stack and the list
 * of enabled flags. The bar leads: setTab and the user's clicks both change its current tab, and
 * its signal then updates m_tab, shows the page and raises Click with the tab that was left. The
 * enabled flags are the record of what was asked for, and applyEnabled derives the state of the
 * bar and the pages from them.
 */
#include "TabControl.h"

#include "ControlError.h"

#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace controls {

TabControl::TabControl(QWidget *parent)
    : QWidget(parent), m_bar(new QTabBar(this)), m_pages(new QStackedWidget(this))
{
    m_bar->setDrawBase(false);
    m_pages->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_pages, 1);
    connect(m_bar, &QTabBar::currentChanged, this, &TabControl::currentChanged);
}

TabControl::~TabControl() = default;

QWidget *TabControl::AddTab(const QString &caption)
{
    // The page and its flag go in before the bar's tab, because adding the first tab makes the bar
    // report a change at once.
    auto *page = new QWidget(m_pages);
    m_pages->addWidget(page);
    m_enabled.append(true);
    {
        // While this is set, currentChanged records the tab but raises no Click; the first page is
        // already the stack's current one.
        const QScopedValueRollback adding(m_adding, true);
        m_bar->addTab(caption);
    }
    applyEnabled();
    return page;
}

QWidget *TabControl::Page(int tab) const
{
    checkTab(tab);
    return m_pages->widget(tab);
}

QString TabControl::TabCaption(int tab) const
{
    checkTab(tab);
    return m_bar->tabText(tab);
}

void TabControl::setTabCaption(int tab, const QString &caption)
{
    checkTab(tab);
    m_bar->setTabText(tab, caption);
}

void TabControl::setTab(int tab)
{
    if (tab < 0 || tab >= Tabs())
        raiseError(ErrInvalidPropertyValue);
    // The bar signals just a real change, so setting the current tab again raises nothing.
    m_bar->setCurrentIndex(tab);
}

bool TabControl::TabEnabled(int tab) const
{
    checkTab(tab);
    return m_enabled.at(tab);
}

void TabControl::setTabEnabled(int tab, bool enabled)
{
    checkTab(tab);
    m_enabled[tab] = enabled;
    applyEnabled();
}

void TabControl::checkTab(int tab) const
{
    if (tab < 0 || tab >= Tabs())
        raiseError(ErrSubscriptOutOfRange);
}

void TabControl::currentChanged(int tab)
{
    if (m_adding) {
        m_tab = tab;
        return;
    }
    const int previous = m_tab;
    // The new tab is recorded before applyEnabled, which exempts m_tab from disabling, and before
    // Click, whose handlers may read it.
    m_tab = tab;
    m_pages->setCurrentIndex(tab);
    applyEnabled();
    Q_EMIT Click(previous);
}

void TabControl::applyEnabled()
{
    // Qt's bar would move off a current tab it is told to disable, so the current tab stays
    // enabled there and only looks disabled.
    const QColor greyed = palette().color(QPalette::Disabled, QPalette::WindowText);
    for (int tab = 0; tab < Tabs(); ++tab) {
        const bool enabled = m_enabled.at(tab);
        m_bar->setTabEnabled(tab, enabled || tab == m_tab);
        // An invalid colour gives the tab back its default text colour.
        m_bar->setTabTextColor(tab, !enabled && tab == m_tab ? greyed : QColor());
        m_pages->widget(tab)->setEnabled(enabled);
    }
}

} // namespace controls
