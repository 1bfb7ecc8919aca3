#pragma once

#include "his/ReusedConnection.h"
#include "platform/ado/Recordset.h"

#include <QString>

namespace his {

// Confinement periods of a patient.
class ConfinementComponent
{
public:
    explicit ConfinementComponent(QString serverName = {}) : m_serverName(std::move(serverName)) {}

    // The machine the component was created on; empty for the local machine.
    const QString &serverName() const { return m_serverName; }

    // The patient's stays admitted up to the admission date given ("MM/dd/yyyy hh:mm"), every
    // stay when it is empty; newest first. Columns "Admision No.", "Admision Date/Time",
    // "Discharged Date/Time" (both "MM/dd/yyyy hh:mm", Null while in) and "Room".
    ado::Recordset GetConfinementPeriod(const QString &connectionString, const QString &hospNum,
                                        const QString &admissionDate);

private:
    QString m_serverName;
    ReusedConnection m_connection;
};

} // namespace his
