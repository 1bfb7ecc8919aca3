#include "StationSchema.h"

#include "Ddl.h"

#include "platform/ado/Connection.h"

using namespace Qt::StringLiterals;

namespace hospitaldb {

namespace {

// What the nurse station records of a stay: the medications given (Transdate null until the
// prescription is dated). Its examinations are the radiology results of step 3.
void addMedications(ado::Connection &c, const Ddl &ddl)
{
    c.Execute(u"CREATE TABLE STATION.tbNurseMedication (MedicationID "_s + ddl.autoId() +
              u", IdNum TEXT NOT NULL, Transdate TEXT, DrugName TEXT, Dosage TEXT, Quantity NUMERIC, "
              u"Posted INTEGER NOT NULL DEFAULT 0)"_s);
    c.Execute(ddl.createIndex(u"STATION"_s, u"ixNurseMedicationIdNum"_s, u"tbNurseMedication"_s,
                              u"IdNum, Transdate"_s));
}

// The nursing log book: one row per requested item, written by the units' request windows and
// marked by the pharmacy or central supply when processed and resulted. Columns up to Revision
// hold the values a request sends; the nursing station fills the process and result columns.
// Amount and UnitPrice are whole cents. Dates are "yyyy-MM-dd HH:mm:ss".
void createNursingTables(ado::Connection &c, const Ddl &ddl)
{
    c.Execute(u"CREATE TABLE STATION.tbNurseLogBook (LogID "_s + ddl.autoId() +
              u", HospNum TEXT NOT NULL, IdNum TEXT NOT NULL, PatientType TEXT NOT NULL, "
              u"ItemCode TEXT NOT NULL, Amount BIGINT NOT NULL DEFAULT 0, "
              u"Quantity DOUBLE PRECISION NOT NULL DEFAULT 0, DosageCode TEXT, RoomID TEXT, "
              u"RequestDate TEXT NOT NULL, DeptCode TEXT NOT NULL, RequestNum TEXT, Frequency TEXT, "
              u"RequestedBy TEXT, Remarks TEXT, Description TEXT, RequestingUnit TEXT NOT NULL, "
              u"Flag TEXT, UnitPrice BIGINT NOT NULL DEFAULT 0, Reserved1 TEXT, Reserved2 TEXT, "
              u"Reserved3 TEXT, Revision INTEGER NOT NULL DEFAULT 0, "
              u"ProcessDate TEXT, ProcessedBy TEXT, ResultDate TEXT, ResultBy TEXT)"_s);
    c.Execute(ddl.createIndex(u"STATION"_s, u"ixNurseLogBookIdNum"_s, u"tbNurseLogBook"_s,
                              u"IdNum, RequestDate"_s));
    c.Execute(ddl.createIndex(u"STATION"_s, u"ixNurseLogBookItem"_s, u"tbNurseLogBook"_s,
                              u"IdNum, ItemCode, DeptCode"_s));

    // Vital signs as the nurse charted them, as entered.
    c.Execute(u"CREATE TABLE STATION.tbVitalSigns (VitalID "_s + ddl.autoId() +
              u", IdNum TEXT NOT NULL, TakenAt TEXT NOT NULL, BloodPressure TEXT, Temperature TEXT, "
              u"PulseRate TEXT, RespiratoryRate TEXT, Weight TEXT, TakenBy TEXT)"_s);
    c.Execute(ddl.createIndex(u"STATION"_s, u"ixVitalSignsIdNum"_s, u"tbVitalSigns"_s, u"IdNum, TakenAt"_s));

    // The radiology results the station may show: X-ray ('X'), ultrasound ('U') and CT ('C'); the
    // result lists and the examinations of a stay's clinical summary read them.
    c.Execute(u"CREATE TABLE STATION.tbRadiologyResult (TransNo TEXT NOT NULL, "
              u"Modality TEXT NOT NULL CHECK (Modality IN ('X', 'U', 'C')), IdNum TEXT NOT NULL, "
              u"HospNum TEXT NOT NULL, ExamName TEXT, TransDate TEXT, ResultDate TEXT, "
              u"DoctorLastName TEXT, DoctorFirstName TEXT, DoctorMiddleName TEXT, Interpretation TEXT, "
              u"PRIMARY KEY (Modality, TransNo))"_s);
    c.Execute(ddl.createIndex(u"STATION"_s, u"ixRadiologyResultIdNum"_s, u"tbRadiologyResult"_s,
                              u"IdNum, Modality, TransDate"_s));
}

} // namespace

SchemaModule StationSchema::module()
{
    // Step 1 only marks the database as created.
    return {u"STATION"_s,
            {{1, [](ado::Connection &, const Ddl &) {}}, {2, addMedications}, {3, createNursingTables}}};
}

} // namespace hospitaldb
