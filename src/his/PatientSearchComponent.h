#pragma once

#include "his/OwnConnection.h"

#include <QString>

namespace his {

// Admission and out-patient records of the hospital system, on a connection of its own.
class PatientSearchComponent
{
public:
    // Opens the component's connection; the server name may be rewritten by the component.
    // True when ready; false or Null when not.
    ado::Variant InitConnection(const QString &connectionString, QString &serverName);

private:
    OwnConnection m_own;
};

} // namespace his
