#pragma once

#include "his/ReusedConnection.h"
#include "platform/ado/Recordset.h"

#include <QString>

namespace his {

// Medications and examinations of a confinement.
class ConfinementResultsComponent
{
public:
    explicit ConfinementResultsComponent(QString serverName = {}) : m_serverName(std::move(serverName)) {}

    // The machine the component was created on; empty for the local machine.
    const QString &serverName() const { return m_serverName; }

    // Result type "1": the stay's medications ("Transdate" "MM/dd/yyyy" or Null, "Drug Name",
    // "Dosage", "Quantity"); "2" X-ray, "3" ultrasound, "4" CT-scan examinations
    // ("Examination", "Exam. Date", "Interpretation"). Another type is an error.
    ado::Recordset GetConfinementResults(const QString &connectionString, const QString &idNum,
                                         const QString &resultType);

private:
    QString m_serverName;
    ReusedConnection m_connection;
};

} // namespace his
