#pragma once

#include "his/OutPatientRegistration.h"

namespace his {

// The patient search component's record classes reached by name.
class PatientClasses
{
public:
    OutPatientRegistration &clsOutPatient() { return m_outPatient; }
    const OutPatientRegistration &clsOutPatient() const { return m_outPatient; }

private:
    OutPatientRegistration m_outPatient;
};

} // namespace his
