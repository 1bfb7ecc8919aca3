/*
 * Finds a registration by its exact number, or lets the user choose one, and keeps it in the
 * record belonging to the listing code. PatientListing tries FindRegistration first and opens the
 * picker only when that finds nothing. The picker hands back just a key, so the full record is
 * read again by that number before it is stored.
 */
#include "his/RadiologySearchComponent.h"

#include "his/PatientRegistrations.h"
#include "his/RadiologyPatientPicker.h"
#include "platform/ado/Connection.h"
#include "platform/base/Error.h"
#include "platform/forms/ModalRunner.h"

namespace his {

ado::Variant RadiologySearchComponent::PatientListing(QString &admissionNumber, int listingCode,
                                                      bool allRegistrations)
{
    // This call also rejects an unknown code or a missing connection and empties the record, which
    // the code below relies on: after a cancel the record stays empty and admissionNumber
    // unchanged.
    if (FindRegistration(admissionNumber, listingCode))
        return true;

    const PatientRegistrations registrations(*m_connection, kindOf(listingCode));
    RadiologyPatientPicker picker(*m_connection, kindOf(listingCode), !allRegistrations);
    picker.setSearchText(admissionNumber.trimmed());
    forms::ModalRunner::run(picker);
    if (picker.pickedKey().isEmpty())
        return false;
    std::optional<PatientRecord> picked = registrations.find(picker.pickedKey());
    if (!picked)
        return false;
    recordOf(listingCode) = *picked;
    admissionNumber = picked->IDNumber();
    return true;
}

bool RadiologySearchComponent::FindRegistration(const QString &admissionNumber, int listingCode)
{
    // Needed because kindOf and recordOf treat every code other than InPatientListing as
    // out-patient.
    if (listingCode != OutPatientListing && listingCode != InPatientListing)
        throw base::Error(base::Error::BadArgument,
                          QStringLiteral("Unknown patient listing code %1.").arg(listingCode));
    if (!m_connection)
        throw base::Error(base::Error::ConnectionFailure,
                          QStringLiteral("The radiology search component has no connection."));

    PatientRecord &record = recordOf(listingCode);
    // Cleared before the look-up, so a miss cannot leave an earlier patient in place.
    record = {};
    const QString number = admissionNumber.trimmed();
    if (number.isEmpty())
        return false;
    std::optional<PatientRecord> found =
        PatientRegistrations(*m_connection, kindOf(listingCode)).find(number);
    if (!found)
        return false;
    record = *found;
    return true;
}

PatientRegistrations::Kind RadiologySearchComponent::kindOf(int listingCode)
{
    return listingCode == InPatientListing ? PatientRegistrations::Kind::InPatients
                                           : PatientRegistrations::Kind::OutPatients;
}

PatientRecord &RadiologySearchComponent::recordOf(int listingCode)
{
    return listingCode == InPatientListing ? m_inpatient : m_outpatient;
}

} // namespace his
