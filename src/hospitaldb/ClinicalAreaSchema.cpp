#include "ClinicalAreaSchema.h"

#include "ChargeSchema.h"
#include "Ddl.h"

#include "platform/ado/Connection.h"

using namespace Qt::StringLiterals;

namespace hospitaldb {

namespace {

// The treatment record, kept on the registration and on every visit.
const QString treatmentColumns =
    u"ChronicPDType TEXT, Catheter TEXT, Diagnosis TEXT, AcutePDStartDate TEXT, ChronicPDStartDate TEXT, "
    u"Weight TEXT, Diet TEXT, BP TEXT, FluidRestriction TEXT, DialysisShiftDate TEXT, BloodType TEXT, "
    u"HBsAg TEXT, Dialysis TEXT, ShiftReason TEXT, ShiftBackDate TEXT, TransplantDate TEXT, "
    u"RejectionDate TEXT, Remarks TEXT, Purpose TEXT, WithPeritonitis TEXT"_s;

void createFirstTables(ado::Connection &c, const Ddl &ddl)
{
    c.Execute(u"CREATE TABLE CLINICAL_AREA.tbVEKUCounter ("
              u"CounterName TEXT PRIMARY KEY, NextValue BIGINT NOT NULL)"_s);
    c.Execute(u"INSERT INTO CLINICAL_AREA.tbVEKUCounter (CounterName, NextValue) VALUES (?, ?)"_s,
              {u"VEKUNum"_s, 1});

    c.Execute(
        u"CREATE TABLE CLINICAL_AREA.tbVEKUPatient ("
        u"VEKUNum TEXT PRIMARY KEY, HospNum TEXT NOT NULL UNIQUE, IdNum TEXT, NextKin TEXT, Status TEXT, "_s +
        treatmentColumns + u", RegisteredDate TEXT NOT NULL, UpdatedDate TEXT NOT NULL, UserID TEXT)"_s);

    // One row per visit; registrations log a visit too (EntryType 'R', visits 'V').
    c.Execute(
        u"CREATE TABLE CLINICAL_AREA.tbVEKULogBook (LogID "_s + ddl.autoId() +
        u", IdNum TEXT NOT NULL, HospNum TEXT NOT NULL, VEKUNum TEXT NOT NULL, TransDate TEXT NOT NULL, "
        u"EntryType TEXT NOT NULL CHECK (EntryType IN ('R', 'V')), "_s +
        treatmentColumns + u", UserID TEXT)"_s);
    c.Execute(
        ddl.createIndex(u"CLINICAL_AREA"_s, u"ixLogBookIdNum"_s, u"tbVEKULogBook"_s, u"IdNum, TransDate"_s));
    c.Execute(ddl.createIndex(u"CLINICAL_AREA"_s, u"ixLogBookHospNum"_s, u"tbVEKULogBook"_s,
                              u"HospNum, TransDate"_s));
    c.Execute(
        ddl.createIndex(u"CLINICAL_AREA"_s, u"ixLogBookTransDate"_s, u"tbVEKULogBook"_s, u"TransDate"_s));
}

// The unit's posted charges, one row per charged line. A revoke posts the line again with
// negated amounts, so the rows of a period add up to its income.
void createCharges(ado::Connection &c, const Ddl &ddl)
{
    c.Execute(u"CREATE TABLE CLINICAL_AREA.tbVEKUCharges (ChargeID "_s + ddl.autoId() +
              u", ChargeSlipNo TEXT NOT NULL, IdNum TEXT NOT NULL, HospNum TEXT NOT NULL, "
              u"DeptCode TEXT NOT NULL, ItemCode TEXT NOT NULL, Description TEXT, "
              u"Quantity DOUBLE PRECISION NOT NULL DEFAULT 0, Amount DOUBLE PRECISION NOT NULL DEFAULT 0, "
              u"Discount DOUBLE PRECISION NOT NULL DEFAULT 0, NetAmount DOUBLE PRECISION NOT NULL DEFAULT 0, "
              u"UserID TEXT, TransDate TEXT NOT NULL)"_s);
    c.Execute(
        ddl.createIndex(u"CLINICAL_AREA"_s, u"ixChargesTransDate"_s, u"tbVEKUCharges"_s, u"TransDate"_s));
    c.Execute(ddl.createIndex(u"CLINICAL_AREA"_s, u"ixChargesSlip"_s, u"tbVEKUCharges"_s, u"ChargeSlipNo"_s));
    c.Execute(
        ddl.createIndex(u"CLINICAL_AREA"_s, u"ixChargesIdNum"_s, u"tbVEKUCharges"_s, u"IdNum, TransDate"_s));
}

// The heart station's and the rehabilitation medicine's results, as the nursing activities
// show them. Dates are "yyyy-MM-dd HH:mm:ss".
void createResults(ado::Connection &c, const Ddl &ddl)
{
    c.Execute(u"CREATE TABLE CLINICAL_AREA.tbHeartResult (RequestNo TEXT PRIMARY KEY, IdNum TEXT NOT NULL, "
              u"HospNum TEXT NOT NULL, ExamName TEXT, TransDate TEXT, ResultDate TEXT, Form TEXT, "
              u"AttendingDoctor TEXT, Cardiologist TEXT)"_s);
    c.Execute(ddl.createIndex(u"CLINICAL_AREA"_s, u"ixHeartResultIdNum"_s, u"tbHeartResult"_s,
                              u"IdNum, TransDate"_s));
    c.Execute(u"CREATE TABLE CLINICAL_AREA.tbRehabResult (RefNo TEXT PRIMARY KEY, RequestNo TEXT, "
              u"IdNum TEXT NOT NULL, HospNum TEXT NOT NULL, ExamName TEXT, ResultDate TEXT, Result TEXT, "
              u"Code TEXT)"_s);
    c.Execute(ddl.createIndex(u"CLINICAL_AREA"_s, u"ixRehabResultIdNum"_s, u"tbRehabResult"_s,
                              u"IdNum, ResultDate"_s));
}

// The hospital's revenue (department) codes, and what the code search component picks from:
// doctors, the exams of each department with their rates, and dosages.
void createCodeTables(ado::Connection &c, const Ddl &ddl)
{
    c.Execute(u"CREATE TABLE CLINICAL_AREA.tbRevenueCode (RevenueID TEXT PRIMARY KEY, Revenue TEXT NOT NULL, "
              u"WithItems TEXT NOT NULL DEFAULT 'N', SearchInventory INTEGER NOT NULL DEFAULT 0, "
              u"LocationID TEXT, InvCode TEXT)"_s);
    c.Execute(u"CREATE TABLE CLINICAL_AREA.tbDoctor (DoctorID TEXT PRIMARY KEY, LastName TEXT NOT NULL, "
              u"FirstName TEXT, MiddleName TEXT)"_s);
    c.Execute(ddl.createIndex(u"CLINICAL_AREA"_s, u"ixDoctorLastName"_s, u"tbDoctor"_s, u"LastName"_s));
    c.Execute(u"CREATE TABLE CLINICAL_AREA.tbOtherRevenue (RevenueID TEXT NOT NULL "_s +
              ddl.references(u"CLINICAL_AREA"_s, u"tbRevenueCode"_s, u"RevenueID"_s) +
              u", ItemCode TEXT NOT NULL, OtherRevenue TEXT NOT NULL, RateA "_s + ddl.money() +
              u" NOT NULL, PRIMARY KEY (RevenueID, ItemCode))"_s);
    c.Execute(u"CREATE TABLE CLINICAL_AREA.tbDosage (DosageID TEXT PRIMARY KEY, Dosage TEXT NOT NULL, "
              u"Frequency INTEGER NOT NULL DEFAULT 1)"_s);
}

// The charges by the day of their stamp, in the order the income report lists them: the report
// reads a day's charges at a time and sorts only within the day.
void addChargeDayIndex(ado::Connection &c, const Ddl &ddl)
{
    c.Execute(ddl.createIndex(u"CLINICAL_AREA"_s, u"ixChargesDay"_s, u"tbVEKUCharges"_s,
                              u"(SUBSTR(TransDate, 1, 10))"_s));
}

} // namespace

SchemaModule ClinicalAreaSchema::module()
{
    return {u"CLINICAL_AREA"_s,
            {{1, createFirstTables},
             {2, createCharges},
             {3, createResults},
             {4, createCodeTables},
             {5, ChargeSchema::createClinicalAreaTables},
             {6, addChargeDayIndex}}};
}

} // namespace hospitaldb
