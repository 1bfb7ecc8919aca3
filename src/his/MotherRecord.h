/*
 * Holds the mother's name as one read-only text, empty when default-constructed.
 */
#pragma once

#include <QString>

#include <utility>

namespace his {

// The patient's mother.
class MotherRecord
{
public:
    MotherRecord() = default;
    // Explicit, so that a plain QString never becomes a mother record unnoticed.
    explicit MotherRecord(QString value) : m_value(std::move(value)) {}

    const QString &MotherName() const { return m_value; }

private:
    QString m_value;
};

} // namespace his
