#pragma once

#include "his/PatientRecord.h"
#include "his/PatientRegistrations.h"
#include "platform/ado/Variant.h"

#include <QString>

#include <memory>

namespace ado {
class Connection;
}

namespace his {

// Patient records by admission number, with a picker, on the program's connection.
class RadiologySearchComponent
{
public:
    explicit RadiologySearchComponent(QString serverName = {}) : m_serverName(std::move(serverName)) {}

    const QString &serverName() const { return m_serverName; }

    void Initialize_Classes() { m_initialized = true; }
    bool isInitialized() const { return m_initialized; }

    // Takes the caller's connection object itself (not a copy).
    void setInitConnection(std::shared_ptr<ado::Connection> connection)
    {
        m_connection = std::move(connection);
    }
    std::shared_ptr<ado::Connection> InitConnection() const { return m_connection; }

    QString Hospital() const { return m_hospital; }
    void setHospital(const QString &hospital) { m_hospital = hospital; }

    QString RevenueID() const { return m_revenueId; }
    void setRevenueID(const QString &revenueId) { m_revenueId = revenueId; }

    // Listing codes.
    static constexpr int OutPatientListing = 204; // out-patient and emergency registrations
    static constexpr int InPatientListing = 205;  // admissions

    // Looks the registration up in the listing and leaves it in Outpatient() (204) or
    // Inpatient() (205). A number naming exactly one registration is taken at once; otherwise
    // the listing's picker opens on the number, and the registration picked there replaces
    // it. True when a record is available, false when the picker was cancelled.
    // allRegistrations: the picker starts with closed registrations listed too (else only
    // current ones).
    ado::Variant PatientListing(QString &admissionNumber, int listingCode, bool allRegistrations);
    // The same look-up for exactly this number, never with the picker: false, and an empty
    // record, when the listing has no such registration.
    bool FindRegistration(const QString &admissionNumber, int listingCode);

    const PatientRecord &Outpatient() const { return m_outpatient; }
    const PatientRecord &Inpatient() const { return m_inpatient; }

private:
    static PatientRegistrations::Kind kindOf(int listingCode);
    PatientRecord &recordOf(int listingCode);

    QString m_serverName;
    bool m_initialized = false;
    std::shared_ptr<ado::Connection> m_connection;
    QString m_hospital;
    QString m_revenueId;
    PatientRecord m_outpatient;
    PatientRecord m_inpatient;
};

} // namespace his
