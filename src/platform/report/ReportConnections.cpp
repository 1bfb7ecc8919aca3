/*
 * Keeps up to four database connections open between reports, found by a digest of the logon. The
 * list runs from least to most recently used, so a hit moves its entry to the end and a full list
 * gives up the one in front. A connection can also leave through drop, or be taken out by lend and
 * return through giveBack.
 */
#include "platform/report/ReportConnections.h"

#include "platform/ado/Connection.h"
#include "platform/report/ReportDatabaseTable.h"

#include <QCoreApplication>
#include <QCryptographicHash>

#include <algorithm>

namespace report {

namespace {

// A few logons at most are in use at once (the program's own, perhaps a test's or a new user's).
constexpr std::size_t keptOpen = 4;

// The password only as its digest: the key says which logon, it does not keep the secret.
QByteArray keyOf(const QString &connectionString, const ReportDatabaseTable &logOn)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The database name goes in upper case, so Sales and SALES share one connection. The line
    // break after each part keeps the parts distinct: without it server A with database BC would
    // give the same digest as server AB with database C.
    for (const QString &part :
         {connectionString, logOn.server(), logOn.database().toUpper(), logOn.user(), logOn.password()}) {
        hash.addData(part.toUtf8());
        hash.addData(QByteArrayView("\n", 1));
    }
    return hash.result();
}

} // namespace

ReportConnections &ReportConnections::instance()
{
    static ReportConnections connections;
    // The initialiser of a static runs once, so closeAll is registered a single time. Without it
    // the connections would stay open until the statics are destroyed, after the application
    // object has gone.
    static const bool closedAtExit = [] {
        qAddPostRoutine([] { instance().closeAll(); });
        return true;
    }();
    Q_UNUSED(closedAtExit)
    return connections;
}

ado::Connection &ReportConnections::connection(const QString &connectionString,
                                               const ReportDatabaseTable &logOn, bool &fresh)
{
    const QByteArray key = keyOf(connectionString, logOn);
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const Entry &entry) { return entry.key == key; });
    if (found != m_entries.end()) {
        std::rotate(found, found + 1, m_entries.end());
        fresh = false;
        return *m_entries.back().connection;
    }
    auto connection = std::make_unique<ado::Connection>();
    if (logOn.user().isEmpty())
        connection->Open(connectionString);
    else
        connection->Open(connectionString, logOn.user(), logOn.password());
    if (!logOn.database().isEmpty())
        connection->setDefaultDatabase(logOn.database());
    // Reached only when opening and choosing the database both succeeded; a throw above leaves the
    // list, the count and fresh as they were.
    ++m_opened;
    if (m_entries.size() >= keptOpen)
        m_entries.erase(m_entries.begin());
    m_entries.push_back({key, std::move(connection)});
    fresh = true;
    return *m_entries.back().connection;
}

void ReportConnections::drop(const ado::Connection &connection)
{
    std::erase_if(m_entries, [&](const Entry &entry) { return entry.connection.get() == &connection; });
}

ReportConnections::Loan ReportConnections::lend(const ado::Connection &connection)
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry &entry) {
        return entry.connection.get() == &connection;
    });
    if (found == m_entries.end())
        return {};
    Loan loan{found->key, std::move(found->connection)};
    m_entries.erase(found);
    return loan;
}

void ReportConnections::giveBack(Loan loan)
{
    // The list holds one connection per key. A loan whose key is there again is let go, together
    // with its connection, when this returns.
    if (!loan.connection || std::any_of(m_entries.cbegin(), m_entries.cend(),
                                        [&](const Entry &entry) { return entry.key == loan.key; }))
        return;
    if (m_entries.size() >= keptOpen)
        m_entries.erase(m_entries.begin());
    m_entries.push_back({std::move(loan.key), std::move(loan.connection)});
}

void ReportConnections::closeAll()
{
    m_entries.clear();
}

} // namespace report
