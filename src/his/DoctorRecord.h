#pragma once

#include <QString>

namespace ado {
class Recordset;
}

namespace his {

// The doctor last picked through the code search component.
class DoctorRecord
{
public:
    DoctorRecord() = default;
    // From the current row of the doctor search.
    static DoctorRecord fromRow(const ado::Recordset &rs);

    // The doctor's ID ("0" for a doctor without one).
    const QString &ResultCode() const { return m_resultCode; }
    const QString &LastName() const { return m_lastName; }
    const QString &FirstName() const { return m_firstName; }
    const QString &MiddleName() const { return m_middleName; }

private:
    QString m_resultCode;
    QString m_lastName;
    QString m_firstName;
    QString m_middleName;
};

} // namespace his
