#pragma once

// The tabbed dialog: tabs by index from 0, each with a caption ("&" marks its access key) and a
// page to lay controls on. Unlike Qt's tab bar, disabling the current tab leaves it current.
#include <QList>
#include <QString>
#include <QWidget>

class QStackedWidget;
class QTabBar;

namespace controls {

class TabControl : public QWidget
{
    Q_OBJECT

public:
    explicit TabControl(QWidget *parent = nullptr);
    ~TabControl() override;

    // Adds a tab after the last and gives its page, whose children are placed from its top left
    // corner. The first tab becomes current without a Click.
    QWidget *AddTab(const QString &caption);
    int Tabs() const { return static_cast<int>(m_enabled.size()); }
    QWidget *Page(int tab) const;

    QString TabCaption(int tab) const;
    void setTabCaption(int tab, const QString &caption);

    // The current tab; -1 while there is none. The code may make a disabled tab current; the
    // user cannot.
    int Tab() const { return m_tab; }
    void setTab(int tab);

    // A disabled tab shows its caption greyed and disables its page; when it is the current
    // one, it stays current.
    bool TabEnabled(int tab) const;
    void setTabEnabled(int tab, bool enabled);

    // The current tab changed, by the user or the code; never raised when it stays the same.
    Q_SIGNAL void Click(int previousTab);

private:
    void checkTab(int tab) const;
    void currentChanged(int tab);
    void applyEnabled();

    QTabBar *m_bar;
    QStackedWidget *m_pages;
    QList<bool> m_enabled;
    int m_tab = -1;
    bool m_adding = false;
};

} // namespace controls
