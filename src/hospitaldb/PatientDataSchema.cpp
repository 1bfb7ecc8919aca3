#include "PatientDataSchema.h"

#include "Ddl.h"

#include "platform/ado/Connection.h"

using namespace Qt::StringLiterals;

namespace hospitaldb {

namespace {

void createFirstTables(ado::Connection &c, const Ddl &ddl)
{
    c.Execute(u"CREATE TABLE PATIENT_DATA.tbHospitalInfo ("
              u"Company TEXT NOT NULL, address1 TEXT, Title TEXT, TinNo TEXT, MtsServerName TEXT)"_s);

    c.Execute(u"CREATE TABLE PATIENT_DATA.tbUsers ("
              u"EmployeeCode TEXT PRIMARY KEY, EmployeeName TEXT NOT NULL, PasswordHash TEXT NOT NULL)"_s);
    c.Execute(u"CREATE TABLE PATIENT_DATA.tbUserDepartments ("
              u"EmployeeCode TEXT NOT NULL "_s +
              ddl.references(u"PATIENT_DATA"_s, u"tbUsers"_s, u"EmployeeCode"_s) +
              u" ON DELETE CASCADE, DeptCode TEXT NOT NULL, PRIMARY KEY (EmployeeCode, DeptCode))"_s);

    // LastNameKey is the upper-cased last name, searched by prefix through its index.
    c.Execute(u"CREATE TABLE PATIENT_DATA.tbMaster ("
              u"HospNum TEXT PRIMARY KEY, LastName TEXT NOT NULL, FirstName TEXT, MiddleName TEXT, "
              u"LastNameKey "_s +
              ddl.generatedText(u"upper(LastName)"_s) +
              u", Sex TEXT, BirthDate TEXT, CivilStatus TEXT, HouseStreet TEXT, Barangay TEXT, Town TEXT, "
              u"Province TEXT, Occupation TEXT, MSSNum TEXT, MSSClassification TEXT)"_s);
    // Holds the hospital number too, so that a last-name search never reads the master's rows.
    c.Execute(
        ddl.createIndex(u"PATIENT_DATA"_s, u"ixMasterLastName"_s, u"tbMaster"_s, u"LastNameKey, HospNum"_s));

    // Admissions. DischargeDate stays null while the patient is in the hospital.
    c.Execute(u"CREATE TABLE PATIENT_DATA.tbPatient ("
              u"IdNum TEXT PRIMARY KEY, HospNum TEXT NOT NULL "_s +
              ddl.references(u"PATIENT_DATA"_s, u"tbMaster"_s, u"HospNum"_s) +
              u", AdmDate TEXT NOT NULL, DischargeDate TEXT, RoomID TEXT, RoomClassID TEXT, Age TEXT, "
              u"AccountNum TEXT, Company TEXT)"_s);
    // The searches test the kind and the discharge on the index alone.
    c.Execute(ddl.createIndex(u"PATIENT_DATA"_s, u"ixPatientHospNum"_s, u"tbPatient"_s,
                              u"HospNum, DischargeDate"_s));
    c.Execute(ddl.createIndex(u"PATIENT_DATA"_s, u"ixPatientCurrent"_s, u"tbPatient"_s, u"AdmDate"_s,
                              u"DischargeDate IS NULL"_s));

    // Out-patient ('O') and emergency ('E') registrations; DischargeDate is set when the
    // account is closed.
    c.Execute(u"CREATE TABLE PATIENT_DATA.tbOutPatient ("
              u"IdNum TEXT PRIMARY KEY, HospNum TEXT NOT NULL "_s +
              ddl.references(u"PATIENT_DATA"_s, u"tbMaster"_s, u"HospNum"_s) +
              u", PatientType TEXT NOT NULL CHECK (PatientType IN ('O', 'E')), AdmDate TEXT NOT NULL, "
              u"DischargeDate TEXT, Age TEXT, AccountNum TEXT, Company TEXT)"_s);
    c.Execute(ddl.createIndex(u"PATIENT_DATA"_s, u"ixOutPatientHospNum"_s, u"tbOutPatient"_s,
                              u"HospNum, PatientType, DischargeDate"_s));
    c.Execute(ddl.createIndex(u"PATIENT_DATA"_s, u"ixOutPatientCurrent"_s, u"tbOutPatient"_s,
                              u"PatientType, AdmDate"_s, u"DischargeDate IS NULL"_s));
}

} // namespace

SchemaModule PatientDataSchema::module()
{
    return {u"PATIENT_DATA"_s, {{1, createFirstTables}}};
}

} // namespace hospitaldb
