#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace ado {
class Connection;
}

namespace report {

class ReportDatabaseTable;

// The connections reports read through: one per logon, kept open from one report to the next,
// so a report does not pay for a new link and its set-up each time. Used by the GUI thread only.
class ReportConnections
{
public:
    // The one of the process; closed when the application object goes.
    static ReportConnections &instance();

    // The connection of the logon, opened (and counted) when there is none yet; throws what
    // opening throws. Set fresh to whether it was opened just now.
    ado::Connection &connection(const QString &connectionString, const ReportDatabaseTable &logOn,
                                bool &fresh);
    // Forgets a connection that failed, so the next report opens a new one.
    void drop(const ado::Connection &connection);

    // A kept connection taken out for a reader that stays open a while: until it is given
    // back, a report on the same logon gets a connection of its own.
    struct Loan
    {
        QByteArray key;
        std::unique_ptr<ado::Connection> connection;
    };
    Loan lend(const ado::Connection &connection);
    // Kept again, unless the logon has another one by now.
    void giveBack(Loan loan);
    void closeAll();

    // How many connections have been opened so far.
    int opened() const { return m_opened; }

private:
    struct Entry
    {
        QByteArray key;
        std::unique_ptr<ado::Connection> connection;
    };

    std::vector<Entry> m_entries; // the most recently used last
    int m_opened = 0;
};

} // namespace report
