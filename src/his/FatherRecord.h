/*
 * Holds the father's name, given at construction with no setter; a default-made record returns
 * empty text.
 */
#pragma once

#include <QString>

#include <utility>

namespace his {

// The patient's father.
class FatherRecord
{
public:
    FatherRecord() = default;
    explicit FatherRecord(QString value) : m_value(std::move(value)) {}

    const QString &FatherName() const { return m_value; }

private:
    QString m_value;
};

} // namespace his
