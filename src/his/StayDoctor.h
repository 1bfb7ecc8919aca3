#pragma once

#include <QString>

#include <utility>

namespace his {

// A doctor of a stay by name ("First M. Last"); empty when none is recorded.
class StayDoctor
{
public:
    StayDoctor() = default;
    explicit StayDoctor(QString value) : m_value(std::move(value)) {}

    const QString &CompleteName() const { return m_value; }

private:
    QString m_value;
};

} // namespace his
