#pragma once

#include <QString>

#include <utility>

namespace his {

// A coded value of a record (nationality, religion, civil status, diagnosis) by its description.
class CodeDescription
{
public:
    CodeDescription() = default;
    explicit CodeDescription(QString value) : m_value(std::move(value)) {}

    const QString &Description() const { return m_value; }

private:
    QString m_value;
};

} // namespace his
