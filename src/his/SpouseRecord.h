/*
 * Holds the spouse's name as a fixed text, empty when the record is default-constructed.
 */
#pragma once

#include <QString>

#include <utility>

namespace his {

// The patient's spouse.
class SpouseRecord
{
public:
    SpouseRecord() = default;
    explicit SpouseRecord(QString value) : m_value(std::move(value)) {}

    const QString &SpouseName() const { return m_value; }

private:
    QString m_value;
};

} // namespace his
