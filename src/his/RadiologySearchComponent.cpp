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
    if (listingCode != OutPatientListing && listingCode != InPatientListing)
        throw base::Error(base::Error::BadArgument,
                          QStringLiteral("Unknown patient listing code %1.").arg(listingCode));
    if (!m_connection)
        throw base::Error(base::Error::ConnectionFailure,
                          QStringLiteral("The radiology search component has no connection."));

    const auto kind = listingCode == InPatientListing ? PatientRegistrations::Kind::InPatients
                                                      : PatientRegistrations::Kind::OutPatients;
    PatientRecord &record = kind == PatientRegistrations::Kind::InPatients ? m_inpatient : m_outpatient;
    record = {};
    const PatientRegistrations registrations(*m_connection, kind);

    const QString number = admissionNumber.trimmed();
    if (!number.isEmpty()) {
        if (std::optional<PatientRecord> found = registrations.find(number)) {
            record = *found;
            return true;
        }
    }

    RadiologyPatientPicker picker(*m_connection, kind, !allRegistrations);
    picker.setSearchText(number);
    forms::ModalRunner::run(picker);
    if (picker.pickedKey().isEmpty())
        return false;
    std::optional<PatientRecord> picked = registrations.find(picker.pickedKey());
    if (!picked)
        return false;
    record = *picked;
    admissionNumber = record.IDNumber();
    return true;
}

} // namespace his
