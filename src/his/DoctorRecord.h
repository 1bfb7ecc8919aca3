#pragma once

#include <QString>

#include <utility>

namespace ado {
class Recordset;
}

namespace his {

// A doctor: of a stay by name ("First M. Last", empty when none is recorded), or the one last
// picked through the code search component.
class DoctorRecord
{
public:
    DoctorRecord() = default;
    explicit DoctorRecord(QString completeName) : m_completeName(std::move(completeName)) {}
    // From the current row of the doctor search.
    static DoctorRecord fromRow(const ado::Recordset &rs);

    const QString &CompleteName() const { return m_completeName; }
    // The doctor's ID ("0" for a doctor without one).
    const QString &ResultCode() const { return m_resultCode; }
    const QString &LastName() const { return m_lastName; }
    const QString &FirstName() const { return m_firstName; }
    const QString &MiddleName() const { return m_middleName; }

private:
    QString m_completeName;
    QString m_resultCode;
    QString m_lastName;
    QString m_firstName;
    QString m_middleName;
};

} // namespace his
