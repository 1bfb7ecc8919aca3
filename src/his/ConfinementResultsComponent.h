#pragma once

#include <QString>

namespace his {

// Medications and examinations of a confinement.
class ConfinementResultsComponent
{
public:
    explicit ConfinementResultsComponent(QString serverName = {}) : m_serverName(std::move(serverName)) {}

    // The machine the component was created on; empty for the local machine.
    const QString &serverName() const { return m_serverName; }

private:
    QString m_serverName;
};

} // namespace his
