#include "PatientDataSchema.h"

#include "Ddl.h"

#include "platform/ado/Connection.h"
#include "platform/base/Error.h"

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

// The registration tables keep their patient's LastNameKey, so that a last-name search of the
// current registrations reads the ones it finds rather than every patient of the prefix.
void addRegistrationNameKeys(ado::Connection &c, const Ddl &ddl)
{
    for (const QString &table : {u"tbOutPatient"_s, u"tbPatient"_s}) {
        c.Execute(u"ALTER TABLE PATIENT_DATA."_s + table + u" ADD COLUMN LastNameKey "_s + ddl.binaryText());
        c.Execute(u"UPDATE PATIENT_DATA."_s + table +
                  u" SET LastNameKey = m.LastNameKey FROM PATIENT_DATA.tbMaster m WHERE m.HospNum = "_s +
                  table + u".HospNum"_s);
    }
    c.Execute(ddl.createIndex(u"PATIENT_DATA"_s, u"ixOutPatientCurrentName"_s, u"tbOutPatient"_s,
                              u"PatientType, LastNameKey"_s, u"DischargeDate IS NULL"_s));
    c.Execute(ddl.createIndex(u"PATIENT_DATA"_s, u"ixPatientCurrentName"_s, u"tbPatient"_s, u"LastNameKey"_s,
                              u"DischargeDate IS NULL"_s));

    if (ddl.isPostgres()) {
        c.Execute(
            u"CREATE FUNCTION patient_data.fnRegistrationNameKey() RETURNS trigger LANGUAGE plpgsql AS $$ "
            u"BEGIN "
            u"NEW.LastNameKey := (SELECT m.LastNameKey FROM patient_data.tbMaster m "
            u"WHERE m.HospNum = NEW.HospNum); "
            u"RETURN NEW; "
            u"END $$"_s);
        for (const QString &table : {u"tbOutPatient"_s, u"tbPatient"_s})
            c.Execute(u"CREATE TRIGGER tr"_s + table.mid(2) +
                      u"NameKey BEFORE INSERT OR UPDATE OF HospNum, LastNameKey ON patient_data."_s + table +
                      u" FOR EACH ROW EXECUTE FUNCTION patient_data.fnRegistrationNameKey()"_s);
        c.Execute(u"CREATE FUNCTION patient_data.fnMasterNameKey() RETURNS trigger LANGUAGE plpgsql AS $$ "
                  u"BEGIN "
                  u"UPDATE patient_data.tbOutPatient SET LastNameKey = NEW.LastNameKey "
                  u"WHERE HospNum = NEW.HospNum; "
                  u"UPDATE patient_data.tbPatient SET LastNameKey = NEW.LastNameKey "
                  u"WHERE HospNum = NEW.HospNum; "
                  u"RETURN NULL; "
                  u"END $$"_s);
        c.Execute(
            u"CREATE TRIGGER trMasterNameKey AFTER UPDATE OF LastName ON patient_data.tbMaster FOR EACH ROW "
            u"WHEN (OLD.LastNameKey IS DISTINCT FROM NEW.LastNameKey) "
            u"EXECUTE FUNCTION patient_data.fnMasterNameKey()"_s);
        return;
    }

    // SQLite cannot change NEW before the write, so the row is corrected after it; a trigger
    // body names tables of its own database only.
    const QString masterKey = u"(SELECT LastNameKey FROM tbMaster WHERE HospNum = NEW.HospNum)"_s;
    for (const QString &table : {u"tbOutPatient"_s, u"tbPatient"_s}) {
        const QString body = u" BEGIN UPDATE "_s + table + u" SET LastNameKey = "_s + masterKey +
                             u" WHERE IdNum = NEW.IdNum; END"_s;
        c.Execute(u"CREATE TRIGGER PATIENT_DATA.tr"_s + table.mid(2) + u"NameKeyInsert AFTER INSERT ON "_s +
                  table + body);
        c.Execute(u"CREATE TRIGGER PATIENT_DATA.tr"_s + table.mid(2) +
                  u"NameKeyUpdate AFTER UPDATE OF HospNum, LastNameKey ON "_s + table +
                  u" WHEN NEW.LastNameKey IS NOT "_s + masterKey + body);
    }
    c.Execute(u"CREATE TRIGGER PATIENT_DATA.trMasterNameKey AFTER UPDATE OF LastName ON tbMaster "
              u"WHEN NEW.LastNameKey IS NOT OLD.LastNameKey BEGIN "
              u"UPDATE tbOutPatient SET LastNameKey = NEW.LastNameKey WHERE HospNum = NEW.HospNum; "
              u"UPDATE tbPatient SET LastNameKey = NEW.LastNameKey WHERE HospNum = NEW.HospNum; "
              u"END"_s);
}

// PostgreSQL: the users move to a schema that no workstation role is given, and a login reads
// one user's row through a function running with the owner's rights. SQLite keeps them in its
// private file.
void moveUsersOutOfReach(ado::Connection &c, const Ddl &ddl)
{
    if (!ddl.isPostgres())
        return;
    c.Execute(u"CREATE SCHEMA patient_data_private"_s);
    c.Execute(u"REVOKE ALL ON SCHEMA patient_data_private FROM PUBLIC"_s);
    c.Execute(u"ALTER TABLE patient_data.tbUsers SET SCHEMA patient_data_private"_s);
    c.Execute(u"ALTER TABLE patient_data.tbUserDepartments SET SCHEMA patient_data_private"_s);
    c.Execute(u"CREATE FUNCTION patient_data.fnLoginUser(employee_code text, dept_code text) "
              u"RETURNS TABLE (EmployeeName text, PasswordHash text, MayLogIn boolean) "
              u"LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$ "
              u"SELECT u.EmployeeName, u.PasswordHash, EXISTS (SELECT 1 FROM "
              u"patient_data_private.tbUserDepartments d WHERE d.EmployeeCode = u.EmployeeCode "
              u"AND d.DeptCode = dept_code) "
              u"FROM patient_data_private.tbUsers u WHERE u.EmployeeCode = employee_code $$"_s);
}

// PostgreSQL's upper() follows the database's locale: in "C" it changes ASCII letters only. The
// master's key is made again by ICU's rules; the registrations' copies follow.
void keyEveryLetterOnPostgres(ado::Connection &c, const Ddl &ddl)
{
    c.Execute(u"DROP TRIGGER trMasterNameKey ON patient_data.tbMaster"_s);
    c.Execute(u"DROP INDEX patient_data.ixMasterLastName"_s);
    c.Execute(u"ALTER TABLE patient_data.tbMaster DROP COLUMN LastNameKey"_s);
    c.Execute(u"ALTER TABLE patient_data.tbMaster ADD COLUMN LastNameKey "_s +
              ddl.generatedText(ddl.nameKey(u"LastName"_s)));
    c.Execute(
        ddl.createIndex(u"PATIENT_DATA"_s, u"ixMasterLastName"_s, u"tbMaster"_s, u"LastNameKey, HospNum"_s));
    c.Execute(
        u"CREATE TRIGGER trMasterNameKey AFTER UPDATE OF LastName ON patient_data.tbMaster FOR EACH ROW "
        u"WHEN (OLD.LastNameKey IS DISTINCT FROM NEW.LastNameKey) "
        u"EXECUTE FUNCTION patient_data.fnMasterNameKey()"_s);
    // The registrations' trigger copies the master's key into the row.
    for (const QString &table : {u"tbOutPatient"_s, u"tbPatient"_s})
        c.Execute(u"UPDATE patient_data."_s + table +
                  u" r SET LastNameKey = NULL FROM patient_data.tbMaster m "
                  u"WHERE m.HospNum = r.HospNum AND r.LastNameKey IS DISTINCT FROM m.LastNameKey"_s);
}

// SQLite's own upper() changes ASCII letters only: "Muñoz" was keyed "MUñOZ", out of reach of a
// search for "MUÑOZ". The keys of such names are made again with the upper() of every letter
// (SqliteFunctions); the triggers carry them to the registrations.
void keyEveryLetter(ado::Connection &c, const Ddl &ddl)
{
    if (ddl.isPostgres()) {
        keyEveryLetterOnPostgres(c, ddl);
        return;
    }
    if (c.Execute(u"SELECT upper(?)"_s, {u"\u00f1"_s}).Fields(0).Value().toText() != u"\u00d1"_s)
        throw base::Error(base::Error::DatabaseFailure,
                          u"This connection upper-cases ASCII letters only; the last-name keys need "
                          u"hospitaldb::registerProcedures() before the connection is opened."_s);
    c.Execute(u"UPDATE PATIENT_DATA.tbMaster SET LastName = LastName WHERE LastName GLOB '*[^ -~]*'"_s);
}

// The patient's personal data, the stays' doctors (CLINICAL_AREA.tbDoctor), and the histories of admissions
// and out-patient registrations that the clinical summary reads.
void addPersonalDataAndHistories(ado::Connection &c, const Ddl &ddl)
{
    for (const QString &column : {u"BirthPlace"_s, u"NationalityCode"_s, u"ReligionCode"_s, u"SpouseName"_s,
                                  u"FatherName"_s, u"MotherName"_s})
        c.Execute(u"ALTER TABLE PATIENT_DATA.tbMaster ADD COLUMN "_s + column + u" TEXT"_s);
    for (const QString &table : {u"tbNationality"_s, u"tbReligion"_s, u"tbCivilStatus"_s, u"tbDiagnosis"_s})
        c.Execute(u"CREATE TABLE PATIENT_DATA."_s + table +
                  u" (Code TEXT PRIMARY KEY, Description TEXT NOT NULL)"_s);

    c.Execute(u"ALTER TABLE PATIENT_DATA.tbPatient ADD COLUMN AttendingDoctor1 TEXT"_s);
    c.Execute(u"ALTER TABLE PATIENT_DATA.tbPatient ADD COLUMN AdmittingDoctor TEXT"_s);
    c.Execute(u"ALTER TABLE PATIENT_DATA.tbOutPatient ADD COLUMN Doctor1 TEXT"_s);

    c.Execute(u"CREATE TABLE PATIENT_DATA.tbAdmissionHistory (IdNum TEXT PRIMARY KEY "_s +
              ddl.references(u"PATIENT_DATA"_s, u"tbPatient"_s, u"IdNum"_s) +
              u", AdmittingDiagnosis TEXT, ChiefComplaint TEXT, FinalDiagnosis TEXT)"_s);
    c.Execute(u"CREATE TABLE PATIENT_DATA.tbOPDHistory (IdNum TEXT PRIMARY KEY "_s +
              ddl.references(u"PATIENT_DATA"_s, u"tbOutPatient"_s, u"IdNum"_s) +
              u", ChiefComplaint TEXT, Diagnosis1 TEXT)"_s);
}

// The laboratory's examinations, one row per exam of a request, with the values of each
// resulted exam. RefNum is the charge slip the exam was charged on.
void createLabResults(ado::Connection &c, const Ddl &ddl)
{
    c.Execute(
        u"CREATE TABLE PATIENT_DATA.tbLabExam (HospNum TEXT NOT NULL, IdNum TEXT NOT NULL, "
        u"RequestNum TEXT NOT NULL, LabExamID TEXT NOT NULL, LabExam TEXT, SectionName TEXT, "
        u"RefNum TEXT, RequestDate TEXT, ResultDate TEXT, PRIMARY KEY (IdNum, RequestNum, LabExamID))"_s);
    c.Execute(ddl.createIndex(u"PATIENT_DATA"_s, u"ixLabExamHospNum"_s, u"tbLabExam"_s, u"HospNum, IdNum"_s));
    c.Execute(u"CREATE TABLE PATIENT_DATA.tbLabResult (IdNum TEXT NOT NULL, RequestNum TEXT NOT NULL, "
              u"LabExamID TEXT NOT NULL, LineNo INTEGER NOT NULL, TestName TEXT NOT NULL, ResultValue TEXT, "
              u"Unit TEXT, ReferenceRange TEXT, PRIMARY KEY (IdNum, RequestNum, LabExamID, LineNo))"_s);
}

// The current registrations with every column the patient list shows of them, in hospital-number
// order: the list reads no registration row, and looks its patients up in the master's order.
void addCurrentRegistrationLists(ado::Connection &c, const Ddl &ddl)
{
    c.Execute(ddl.createIndex(u"PATIENT_DATA"_s, u"ixOutPatientCurrentList"_s, u"tbOutPatient"_s,
                              u"PatientType, HospNum, IdNum, AdmDate"_s, u"DischargeDate IS NULL"_s));
    c.Execute(ddl.createIndex(u"PATIENT_DATA"_s, u"ixPatientCurrentList"_s, u"tbPatient"_s,
                              u"HospNum, IdNum, AdmDate, RoomID"_s, u"DischargeDate IS NULL"_s));
}

// The same lists with the discharge date too: without it no statement is served by the index
// alone, and given row counts SQLite took the narrower name index for the patient list instead,
// looking its patients up in name order, a master page for each.
void coverCurrentRegistrationLists(ado::Connection &c, const Ddl &ddl)
{
    c.Execute(u"DROP INDEX PATIENT_DATA.ixOutPatientCurrentList"_s);
    c.Execute(u"DROP INDEX PATIENT_DATA.ixPatientCurrentList"_s);
    c.Execute(ddl.createIndex(u"PATIENT_DATA"_s, u"ixOutPatientCurrentList"_s, u"tbOutPatient"_s,
                              u"PatientType, HospNum, IdNum, AdmDate, DischargeDate"_s,
                              u"DischargeDate IS NULL"_s));
    c.Execute(ddl.createIndex(u"PATIENT_DATA"_s, u"ixPatientCurrentList"_s, u"tbPatient"_s,
                              u"HospNum, IdNum, AdmDate, RoomID, DischargeDate"_s,
                              u"DischargeDate IS NULL"_s));
}

} // namespace

SchemaModule PatientDataSchema::module()
{
    return {u"PATIENT_DATA"_s,
            {{1, createFirstTables},
             {2, addRegistrationNameKeys},
             {3, moveUsersOutOfReach},
             {4, keyEveryLetter},
             {5, addPersonalDataAndHistories},
             {6, createLabResults},
             {7, addCurrentRegistrationLists},
             {8, coverCurrentRegistrationLists}}};
}

} // namespace hospitaldb
