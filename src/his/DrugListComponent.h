#pragma once

// The hospital system's drug and supply picker: lists items of the item master and returns
// the code of the one the user picks.

#include <QString>

#include <memory>

class QLineEdit;

namespace ado {
class Connection;
}

namespace his {

class DrugListComponent
{
public:
    // True when the item master can be read through the connection. A list that is never
    // connected itself works on the connection of the last list connected in the process.
    bool InitConnection(std::shared_ptr<ado::Connection> connection);
    // As if no list had been connected yet (between tests).
    static void forgetLastConnected();

    // The picker's caption and title.
    const QString &ListTitle() const { return m_listTitle; }
    void setListTitle(const QString &title) { m_listTitle = title; }

    // False: drugs and supplies are listed; true: supplies only.
    bool DrugsORCSR() const { return m_suppliesOnly; }
    void setDrugsORCSR(bool suppliesOnly) { m_suppliesOnly = suppliesOnly; }

    // Shows the picker, searching from the text typed, and returns the code of the item
    // picked, or empty text when nothing was picked. showPrices adds the unit price (out) to
    // the list; a location lists only the items kept there ("21" the central supply). The
    // caller's box and variables are read, never written.
    QString ShowList(const QLineEdit *entryBox, bool showPrices);
    QString ShowList(const QString &typedText, bool showPrices, const QString &location = {});

private:
    std::shared_ptr<ado::Connection> connection() const;

    std::shared_ptr<ado::Connection> m_connection;
    QString m_listTitle;
    bool m_suppliesOnly = false;
};

} // namespace his
