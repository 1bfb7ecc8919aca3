#pragma once

// One patient's registration as the radiology search component hands it out: an admission
// (in-patient) or an out-patient or emergency registration, with the patient's master data.

#include <QString>

namespace ado {
class Recordset;
}

namespace his {

class PatientRecord
{
public:
    PatientRecord() = default;
    // The current row of a registration query (the columns PatientRegistrations selects).
    explicit PatientRecord(const ado::Recordset &row);

    const QString &HospitalNumber() const { return m_hospitalNumber; }
    // The admission or registration number.
    const QString &IDNumber() const { return m_idNumber; }
    const QString &LastName() const { return m_lastName; }
    const QString &FirstName() const { return m_firstName; }
    const QString &MiddleName() const { return m_middleName; }
    // Whole years, as the registration recorded it or else from the birth date.
    const QString &Age() const { return m_age; }
    const QString &Sex() const { return m_sex; }
    const QString &AccountNum() const { return m_accountNum; }
    const QString &Company() const { return m_company; }
    // The room of an admission; "OPD" or "ER" for an out-patient or emergency registration.
    const QString &roomid() const { return m_roomId; }
    // Empty for out-patients.
    const QString &RoomClassID() const { return m_roomClassId; }
    // The date the account was closed ("MM/dd/yyyy"); empty while it is open.
    const QString &BillingDate() const { return m_billingDate; }
    // "MM/dd/yyyy hh:mm", for the picker.
    const QString &AdmissionDate() const { return m_admissionDate; }

private:
    QString m_hospitalNumber;
    QString m_idNumber;
    QString m_lastName;
    QString m_firstName;
    QString m_middleName;
    QString m_age;
    QString m_sex;
    QString m_accountNum;
    QString m_company;
    QString m_roomId;
    QString m_roomClassId;
    QString m_billingDate;
    QString m_admissionDate;
};

} // namespace his
