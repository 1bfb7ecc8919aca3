#include "StationSchema.h"

#include "Ddl.h"

#include "platform/ado/Connection.h"

using namespace Qt::StringLiterals;

namespace hospitaldb {

namespace {

// What the nurse station records of a stay: the medications given (Transdate null until the
// prescription is dated) and the examinations, 2 X-ray, 3 ultrasound, 4 CT scan.
void addMedicationsAndExaminations(ado::Connection &c, const Ddl &ddl)
{
    c.Execute(u"CREATE TABLE STATION.tbNurseMedication (MedicationID "_s + ddl.autoId() +
              u", IdNum TEXT NOT NULL, Transdate TEXT, DrugName TEXT, Dosage TEXT, Quantity NUMERIC, "
              u"Posted INTEGER NOT NULL DEFAULT 0)"_s);
    c.Execute(ddl.createIndex(u"STATION"_s, u"ixNurseMedicationIdNum"_s, u"tbNurseMedication"_s,
                              u"IdNum, Transdate"_s));
    c.Execute(u"CREATE TABLE STATION.tbNurseExamination (ExaminationID "_s + ddl.autoId() +
              u", IdNum TEXT NOT NULL, ResultType TEXT NOT NULL CHECK (ResultType IN ('2', '3', '4')), "
              u"Examination TEXT, ExamDate TEXT, Interpretation TEXT)"_s);
    c.Execute(ddl.createIndex(u"STATION"_s, u"ixNurseExaminationIdNum"_s, u"tbNurseExamination"_s,
                              u"IdNum, ResultType, ExamDate"_s));
}

} // namespace

SchemaModule StationSchema::module()
{
    // Step 1 only marks the database as created.
    return {u"STATION"_s, {{1, [](ado::Connection &, const Ddl &) {}}, {2, addMedicationsAndExaminations}}};
}

} // namespace hospitaldb
