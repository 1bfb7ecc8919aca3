#pragma once

#include "SchemaModule.h"

namespace hospitaldb {

// PATIENT_DATA: the hospital's identity row, the users of the hospital system, the patient
// master, admissions (in-patients) and out-patient and emergency registrations.
class PatientDataSchema
{
public:
    static SchemaModule module();
};

} // namespace hospitaldb
