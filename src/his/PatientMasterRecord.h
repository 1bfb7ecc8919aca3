#pragma once

// The patient's personal data as a stay's record holds it; every text as stored, empty when
// there is none.

#include "his/CodeDescription.h"
#include "his/FatherRecord.h"
#include "his/MotherRecord.h"
#include "his/PatientAddress.h"
#include "his/SpouseRecord.h"

#include <QString>

namespace ado {
class Recordset;
}

namespace his {

class PatientMasterRecord
{
public:
    PatientMasterRecord() = default;
    // The current row of a stay record (the patient record procedures' columns).
    explicit PatientMasterRecord(const ado::Recordset &row);

    const QString &LastName() const { return m_lastName; }
    const QString &FirstName() const { return m_firstName; }
    const QString &MiddleName() const { return m_middleName; }
    // Whole years at the stay.
    const QString &Age() const { return m_age; }
    const QString &Sex() const { return m_sex; }
    // "MM/dd/yyyy".
    const QString &BirthDate() const { return m_birthDate; }
    const CodeDescription &CivilStatus() const { return m_civilStatus; }
    const PatientAddress &Address() const { return m_address; }
    const QString &BirthPlace() const { return m_birthPlace; }
    const CodeDescription &Nationality() const { return m_nationality; }
    const CodeDescription &Religion() const { return m_religion; }
    const SpouseRecord &Spouse() const { return m_spouse; }
    const FatherRecord &Father() const { return m_father; }
    const MotherRecord &Mother() const { return m_mother; }

private:
    QString m_lastName;
    QString m_firstName;
    QString m_middleName;
    QString m_age;
    QString m_sex;
    QString m_birthDate;
    CodeDescription m_civilStatus;
    PatientAddress m_address;
    QString m_birthPlace;
    CodeDescription m_nationality;
    CodeDescription m_religion;
    SpouseRecord m_spouse;
    FatherRecord m_father;
    MotherRecord m_mother;
};

} // namespace his
