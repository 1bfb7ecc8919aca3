#pragma once

#include <QString>

#include <utility>

namespace his {

// A patient's address as one line: house and street, barangay, town, province.
class PatientAddress
{
public:
    PatientAddress() = default;
    explicit PatientAddress(QString value) : m_value(std::move(value)) {}

    const QString &CompleteAddress() const { return m_value; }

private:
    QString m_value;
};

} // namespace his
