#pragma once

#include <QString>
#include <QtGlobal>

namespace ado {
class Connection;
}

namespace hospitaldb {

// Large, always identical patient populations for measuring the searches: the patient
// master with out-patient, emergency and in-patient registrations and some VEKU patients.
class PatientGenerator
{
public:
    struct Counts
    {
        qint64 patients = 0;
        qint64 outPatients = 0;
        qint64 emergencies = 0;
        qint64 admissions = 0;
        qint64 vekuPatients = 0;
    };

    // Fills an empty patient master with the given number of patients, in one transaction.
    static Counts generate(ado::Connection &connection, qint64 patients);
    // The last name of generated patient i, so that measurements can pick a known prefix.
    static QString lastName(qint64 index);
};

} // namespace hospitaldb
