#pragma once

#include <QString>
#include <QtGlobal>

namespace ado {
class Connection;
}

namespace hospitaldb {

// Large, always identical patient populations for measuring the searches and lists: the
// patient master with out-patient, emergency and in-patient registrations, some VEKU patients,
// their results and requests, and one busy VEKU patient with long result and request lists.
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
        qint64 requests = 0;
        qint64 results = 0;
    };

    // The busy patient's requests (half of them pending) and results of each kind.
    static constexpr int BusyRequests = 1000;
    static constexpr int BusyResultsPerKind = 500;

    // Fills an empty patient master with the given number of patients, in one transaction.
    static Counts generate(ado::Connection &connection, qint64 patients);
    // The last name of generated patient i, so that measurements can pick a known prefix.
    static QString lastName(qint64 index);
    // The busy patient's hospital and registration numbers.
    static QString busyHospNum();
    static QString busyIdNum();
};

} // namespace hospitaldb
