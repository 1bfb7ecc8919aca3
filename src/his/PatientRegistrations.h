#pragma once

// The registrations a patient listing reads on a connection: admissions (in-patients), or
// out-patient and emergency registrations, each with the patient's master data.

#include "his/PatientRecord.h"
#include "platform/ado/Variant.h"

#include <QList>
#include <QString>

#include <optional>

namespace ado {
class Connection;
}

namespace his {

class PatientRegistrations
{
public:
    enum class Kind { OutPatients, InPatients };

    PatientRegistrations(ado::Connection &connection, Kind kind) : m_connection(connection), m_kind(kind) {}

    // The registration with exactly this number.
    std::optional<PatientRecord> find(const QString &idNum) const;
    // Registrations whose patient's last name, hospital number or registration number starts
    // with the text (letter case ignored), by last name and the latest stay first; at most
    // `limit` of them.
    QList<PatientRecord> search(const QString &text, bool currentOnly, int limit) const;

private:
    QString select() const;
    // The values the select itself binds, ahead of the conditions'.
    QList<ado::Variant> selectParameters() const;

    ado::Connection &m_connection;
    Kind m_kind;
};

} // namespace his
