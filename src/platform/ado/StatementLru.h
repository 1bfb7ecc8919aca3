#pragma once

#include <QHash>
#include <QString>

#include <list>
#include <utility>

namespace ado {

// Prepared statements by SQL text, the least recently used dropped past a bound. A statement is
// taken out while it runs and put back after, so nothing its caller runs meanwhile (another
// statement, the same text again) can drop it under the caller.
template <typename Statement> class StatementLru
{
public:
    using Lease = std::list<std::pair<QString, Statement>>;

    explicit StatementLru(qsizetype bound) : m_bound(bound) {}

    // The statement of this text, out of the cache; empty when none is kept.
    Lease take(const QString &text)
    {
        Lease lease;
        const auto found = m_index.find(text);
        if (found == m_index.end())
            return lease;
        lease.splice(lease.begin(), m_entries, found.value());
        m_index.erase(found);
        return lease;
    }

    static Lease make(const QString &text, Statement statement)
    {
        Lease lease;
        lease.emplace_back(text, std::move(statement));
        return lease;
    }

    // Back in as the most recently used. A text prepared twice (run again while it ran) keeps
    // the statement put back last.
    void put(Lease &&lease)
    {
        if (lease.empty())
            return;
        const QString &text = lease.front().first;
        const auto found = m_index.find(text);
        if (found != m_index.end()) {
            m_entries.erase(found.value());
            m_index.erase(found);
        }
        m_entries.splice(m_entries.begin(), lease);
        m_index.insert(m_entries.front().first, m_entries.begin());
        while (m_entries.size() > static_cast<std::size_t>(m_bound)) {
            m_index.remove(m_entries.back().first);
            m_entries.pop_back();
        }
    }

    void clear()
    {
        m_index.clear();
        m_entries.clear();
    }

    qsizetype size() const { return m_index.size(); }

private:
    qsizetype m_bound;
    Lease m_entries; // most recently used first
    QHash<QString, typename Lease::iterator> m_index;
};

} // namespace ado
