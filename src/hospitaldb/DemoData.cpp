/*
 * Fills a hospital database with a small, connected set of demo records, adds the users who sign
 * them and tells whether a hospital row is present. The load runs its steps in a fixed order
 * inside one transaction, and most rows go through one helper that builds a statement per table
 * and runs it per row. The records are joined by keys written out by hand: hospital numbers, stay
 * numbers, item codes and slip numbers recur across the functions, so a key changed in one place
 * must be changed in the others. Users are added by a separate call, which takes their password.
 */
#include "DemoData.h"

#include "Ddl.h"
#include "Users.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Transaction.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace hospitaldb {

namespace {

using Values = QList<ado::Variant>;
// Bound where a row has no value for a column. It is kept apart from an empty text: an admission
// still open has null as its DischargeDate, while one without an account has an empty AccountNum.
const ado::Variant null;

// Runs one INSERT per row. The values are bound, but the table and column names are joined into
// the SQL text, so they have to come from the code and not from input. Each row must hold as many
// values as there are columns, in the same order. Columns that are not named are left to the
// table's defaults, and an empty list of rows runs no statement.
void insert(ado::Connection &c, const QString &table, const QStringList &columns, const QList<Values> &rows)
{
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << u"?"_s;
    // Columns A, B and C of table T give "INSERT INTO T (A, B, C) VALUES (?, ?, ?)". The text
    // depends on the columns alone, so it is built once and reused for each row.
    const QString sql = u"INSERT INTO "_s + table + u" ("_s + columns.join(u", "_s) + u") VALUES ("_s +
                        marks.join(u", "_s) + u')';
    for (const Values &row : rows)
        c.Execute(sql, row);
}

// This row is also what hasHospital looks for, so it has to remain part of the load.
void loadHospital(ado::Connection &c)
{
    insert(c, u"PATIENT_DATA.tbHospitalInfo"_s,
           {u"Company"_s, u"address1"_s, u"Title"_s, u"TinNo"_s, u"MtsServerName"_s},
           {{u"ORVE General Hospital"_s, u"27 Mabini Street, San Isidro, Eastport"_s,
             u"Peritoneal Dialysis Unit"_s, u"000-481-216-000"_s, u""_s}});
}

// The patients go in before the stays that carry their HospNum. Age is a written text for the date
// of the stay, not a computed one: patient 1000002, born 1955-11-02, is 69 in admission 300101 of
// January 2025 and 68 in the emergency visit of August 2024 that loadStays adds. Moving a stay's
// dates can therefore call for a new age.
void loadPatients(ado::Connection &c)
{
    // MSSNum and MSSClassification are either both filled or both null: 1000001 has C2, 1000003
    // has C3 and 1000009 has C1. The rates in loadDiscounts are listed by the same classes. Birth
    // place, nationality, religion and family names are not set here; loadStays updates them for
    // the first five patients.
    insert(
        c, u"PATIENT_DATA.tbMaster"_s,
        {u"HospNum"_s, u"LastName"_s, u"FirstName"_s, u"MiddleName"_s, u"Sex"_s, u"BirthDate"_s,
         u"CivilStatus"_s, u"HouseStreet"_s, u"Barangay"_s, u"Town"_s, u"Province"_s, u"Occupation"_s,
         u"MSSNum"_s, u"MSSClassification"_s},
        {
            {u"1000001"_s, u"Dela Cruz"_s, u"Maria"_s, u"Santos"_s, u"F"_s, u"1961-03-14"_s, u"M"_s,
             u"12 Rizal Avenue"_s, u"Poblacion"_s, u"Eastport"_s, u"Laguna"_s, u"Teacher"_s, u"M-0101"_s,
             u"C2"_s},
            {u"1000002"_s, u"Reyes"_s, u"Jose"_s, u"Bautista"_s, u"M"_s, u"1955-11-02"_s, u"M"_s,
             u"4 Luna Street"_s, u"San Roque"_s, u"Eastport"_s, u"Laguna"_s, u"Farmer"_s, null, null},
            {u"1000003"_s, u"Santos"_s, u"Ana"_s, u"Lim"_s, u"F"_s, u"1978-06-30"_s, u"S"_s,
             u"88 Del Pilar Road"_s, u"Mabini"_s, u"Westbay"_s, u"Batangas"_s, u"Clerk"_s, u"M-0133"_s,
             u"C3"_s},
            {u"1000004"_s, u"Garcia"_s, u"Pedro"_s, u"Ramos"_s, u"M"_s, u"1949-01-21"_s, u"W"_s,
             u"7 Bonifacio Street"_s, u"Santa Cruz"_s, u"Eastport"_s, u"Laguna"_s, u"Retired"_s, null, null},
            {u"1000005"_s, u"Mendoza"_s, u"Luz"_s, u"Flores"_s, u"F"_s, u"1990-09-09"_s, u"M"_s,
             u"31 Aguinaldo Street"_s, u"Poblacion"_s, u"Eastport"_s, u"Laguna"_s, u"Vendor"_s, null, null},
            {u"1000006"_s, u"Torres"_s, u"Ramon"_s, u"Aquino"_s, u"M"_s, u"1967-12-25"_s, u"M"_s,
             u"5 Mango Lane"_s, u"San Antonio"_s, u"Northhill"_s, u"Cavite"_s, u"Driver"_s, null, null},
            {u"1000007"_s, u"Villanueva"_s, u"Carmen"_s, u"Diaz"_s, u"F"_s, u"1972-04-18"_s, u"M"_s,
             u"19 Sampaguita Street"_s, u"Mabini"_s, u"Westbay"_s, u"Batangas"_s, u"Nurse"_s, null, null},
            {u"1000008"_s, u"Navarro"_s, u"Eduardo"_s, u"Cruz"_s, u"M"_s, u"1983-08-05"_s, u"S"_s,
             u"2 Acacia Road"_s, u"San Roque"_s, u"Eastport"_s, u"Laguna"_s, u"Mechanic"_s, null, null},
            {u"1000009"_s, u"Dela Paz"_s, u"Rosa"_s, u"Mercado"_s, u"F"_s, u"1958-02-11"_s, u"W"_s,
             u"63 Narra Street"_s, u"Santa Cruz"_s, u"Eastport"_s, u"Laguna"_s, u"Seamstress"_s, u"M-0150"_s,
             u"C1"_s},
            {u"1000010"_s, u"Aquino"_s, u"Benigno"_s, u"Castro"_s, u"M"_s, u"1970-10-27"_s, u"M"_s,
             u"9 Molave Street"_s, u"San Antonio"_s, u"Northhill"_s, u"Cavite"_s, u"Engineer"_s, null, null},
        });

    // Admissions: numeric numbers; DischargeDate null while the patient is in.
    insert(c, u"PATIENT_DATA.tbPatient"_s,
           {u"IdNum"_s, u"HospNum"_s, u"AdmDate"_s, u"DischargeDate"_s, u"RoomID"_s, u"RoomClassID"_s,
            u"Age"_s, u"AccountNum"_s, u"Company"_s},
           {
               {u"300101"_s, u"1000002"_s, u"2025-01-04 14:20:00"_s, null, u"W3-12"_s, u"WARD"_s, u"69"_s,
                u"A-0001"_s, u"PhilCare Health"_s},
               {u"300102"_s, u"1000007"_s, u"2025-01-05 09:05:00"_s, null, u"P2-04"_s, u"PRIVATE"_s, u"52"_s,
                u""_s, u""_s},
               {u"300050"_s, u"1000004"_s, u"2024-09-10 22:40:00"_s, u"2024-09-18 10:00:00"_s, u"W1-03"_s,
                u"WARD"_s, u"75"_s, u""_s, u""_s},
           });

    // Out-patient ('O') and emergency ('E') registrations, numbers ending in "B".
    insert(c, u"PATIENT_DATA.tbOutPatient"_s,
           {u"IdNum"_s, u"HospNum"_s, u"PatientType"_s, u"AdmDate"_s, u"DischargeDate"_s, u"Age"_s,
            u"AccountNum"_s, u"Company"_s},
           {
               {u"500101B"_s, u"1000001"_s, u"O"_s, u"2025-01-06 08:15:00"_s, null, u"63"_s, u"A-0002"_s,
                u"Eastport Teachers Fund"_s},
               {u"500050B"_s, u"1000001"_s, u"O"_s, u"2024-11-12 09:30:00"_s, u"2024-11-12 16:00:00"_s,
                u"63"_s, u""_s, u""_s},
               {u"500051B"_s, u"1000002"_s, u"O"_s, u"2024-12-02 10:00:00"_s, u"2024-12-02 15:30:00"_s,
                u"69"_s, u""_s, u""_s},
               {u"500102B"_s, u"1000005"_s, u"O"_s, u"2025-01-06 09:40:00"_s, null, u"34"_s, u""_s, u""_s},
               {u"500103B"_s, u"1000006"_s, u"O"_s, u"2024-12-20 13:10:00"_s, u"2024-12-20 17:45:00"_s,
                u"57"_s, u""_s, u""_s},
               {u"500104B"_s, u"1000009"_s, u"O"_s, u"2025-01-06 10:25:00"_s, null, u"66"_s, u""_s, u""_s},
               {u"700101B"_s, u"1000003"_s, u"E"_s, u"2025-01-06 02:50:00"_s, null, u"46"_s, u""_s, u""_s},
               {u"700102B"_s, u"1000008"_s, u"E"_s, u"2025-01-06 05:35:00"_s, null, u"41"_s, u""_s, u""_s},
               {u"700050B"_s, u"1000010"_s, u"E"_s, u"2024-10-03 23:15:00"_s, u"2024-10-04 06:00:00"_s,
                u"53"_s, u""_s, u""_s},
           });
}

// Registers four patients with the unit and fills its log book. The two tables must agree on the
// numbers: VEKUNum 000002 goes with HospNum 1000002 in both. Each registration has a log entry of
// type R with the same IdNum and the same time, such as 2024-12-02 11:20:00 for 000002, and later
// visits follow as entries of type V.
void loadUnit(ado::Connection &c)
{
    // These 14 columns are spliced between five leading and three closing ones, so each patient
    // row below holds 22 values. A column added here needs a value at the same place in all four
    // rows, or the values after it move into the wrong columns.
    const QStringList treatment{
        u"ChronicPDType"_s, u"Catheter"_s, u"Diagnosis"_s, u"AcutePDStartDate"_s, u"ChronicPDStartDate"_s,
        u"Weight"_s,        u"Diet"_s,     u"BP"_s,        u"FluidRestriction"_s, u"BloodType"_s,
        u"HBsAg"_s,         u"Remarks"_s,  u"Purpose"_s,   u"WithPeritonitis"_s};
    // IdNum is the stay at which the patient was registered, not the latest one: 000002 keeps
    // 500051B although admission 300101 came later. The same patient shows an UpdatedDate after
    // the RegisteredDate, while for 000001 the two are equal.
    insert(c, u"CLINICAL_AREA.tbVEKUPatient"_s,
           QStringList{u"VEKUNum"_s, u"HospNum"_s, u"IdNum"_s, u"NextKin"_s, u"Status"_s} + treatment +
               QStringList{u"RegisteredDate"_s, u"UpdatedDate"_s, u"UserID"_s},
           {
               {u"000001"_s,
                u"1000001"_s,
                u"500050B"_s,
                u"Juan Dela Cruz (husband)"_s,
                u"Active"_s,
                u"CIPD-C"_s,
                u"Tenckhoff"_s,
                u"End-stage renal disease, diabetic nephropathy"_s,
                u"2024-03-01"_s,
                u"2024-04-15"_s,
                u"58 kg"_s,
                u"Low salt, low potassium"_s,
                u"130/80"_s,
                u"1 L a day"_s,
                u"O+"_s,
                u"Negative"_s,
                u"Stable on four exchanges a day"_s,
                u"Treatment"_s,
                u"N"_s,
                u"2024-11-12 10:05:00"_s,
                u"2024-11-12 10:05:00"_s,
                u"1001"_s},
               {u"000002"_s,
                u"1000002"_s,
                u"500051B"_s,
                u"Elena Reyes (daughter)"_s,
                u"Active"_s,
                u"CCPD"_s,
                u"Silastic"_s,
                u"Hypertensive nephrosclerosis"_s,
                u"2024-06-10"_s,
                u"2024-07-01"_s,
                u"71 kg"_s,
                u"Renal diet"_s,
                u"150/90"_s,
                u"800 mL a day"_s,
                u"A+"_s,
                u"Negative"_s,
                u"Admitted for peritonitis"_s,
                u"Treatment"_s,
                u"Y"_s,
                u"2024-12-02 11:20:00"_s,
                u"2025-01-04 15:00:00"_s,
                u"1001"_s},
               {u"000003"_s,
                u"1000003"_s,
                u"700101B"_s,
                u"Miguel Lim (brother)"_s,
                u"Active"_s,
                u"NIPD"_s,
                u"Tenckhoff"_s,
                u"Chronic glomerulonephritis"_s,
                u"2024-08-20"_s,
                u"2024-09-05"_s,
                u"49 kg"_s,
                u"Low phosphate"_s,
                u"120/70"_s,
                u"1 L a day"_s,
                u"B+"_s,
                u"Negative"_s,
                u""_s,
                u"Inquiry"_s,
                u"N"_s,
                u"2025-01-06 03:30:00"_s,
                u"2025-01-06 03:30:00"_s,
                u"1002"_s},
               {u"000004"_s,
                u"1000004"_s,
                u"300050"_s,
                u"Lita Garcia (wife)"_s,
                u"Shifted to haemodialysis"_s,
                u"CIPD-M"_s,
                u"Stiff"_s,
                u"Polycystic kidney disease"_s,
                u"2023-05-02"_s,
                u"2023-06-01"_s,
                u"66 kg"_s,
                u"Renal diet"_s,
                u"140/85"_s,
                u"1 L a day"_s,
                u"AB+"_s,
                u"Negative"_s,
                u"Catheter removed"_s,
                u"Presciption"_s,
                u"N"_s,
                u"2024-09-12 09:00:00"_s,
                u"2024-09-18 09:30:00"_s,
                u"1001"_s},
           });
    // The rows above use 000001 to 000004, so 5 is the first free number; a fifth patient added
    // there means raising it to 6. This is an UPDATE, so the counter row named VEKUNum must exist
    // before the load. Without it the statement would change nothing and raise no error.
    c.Execute(u"UPDATE CLINICAL_AREA.tbVEKUCounter SET NextValue = ? WHERE CounterName = ?"_s,
              {5, u"VEKUNum"_s});

    // Weight, blood pressure and diagnosis are stored per visit and need not equal the
    // registration: 000002 has hypertensive nephrosclerosis on entry R and peritonitis on the
    // later entry V.
    const QStringList visit{u"IdNum"_s,         u"HospNum"_s,  u"VEKUNum"_s,   u"TransDate"_s, u"EntryType"_s,
                            u"ChronicPDType"_s, u"Catheter"_s, u"Diagnosis"_s, u"Weight"_s,    u"BP"_s,
                            u"Remarks"_s,       u"UserID"_s};
    // The last two rows are not in time order (08:50 comes before 03:30 of the same day), so a
    // reader that wants the visits by time has to sort on TransDate.
    insert(
        c, u"CLINICAL_AREA.tbVEKULogBook"_s, visit,
        {
            {u"300050"_s, u"1000004"_s, u"000004"_s, u"2024-09-12 09:00:00"_s, u"R"_s, u"CIPD-M"_s,
             u"Stiff"_s, u"Polycystic kidney disease"_s, u"67 kg"_s, u"145/90"_s, u"Registered"_s, u"1001"_s},
            {u"300050"_s, u"1000004"_s, u"000004"_s, u"2024-09-15 10:30:00"_s, u"V"_s, u"CIPD-M"_s,
             u"Stiff"_s, u"Polycystic kidney disease"_s, u"66 kg"_s, u"140/85"_s, u"Exit site clean"_s,
             u"1002"_s},
            {u"500050B"_s, u"1000001"_s, u"000001"_s, u"2024-11-12 10:05:00"_s, u"R"_s, u"CIPD-C"_s,
             u"Tenckhoff"_s, u"End-stage renal disease, diabetic nephropathy"_s, u"59 kg"_s, u"135/85"_s,
             u"Registered"_s, u"1001"_s},
            {u"500051B"_s, u"1000002"_s, u"000002"_s, u"2024-12-02 11:20:00"_s, u"R"_s, u"CCPD"_s,
             u"Silastic"_s, u"Hypertensive nephrosclerosis"_s, u"72 kg"_s, u"155/95"_s, u"Registered"_s,
             u"1001"_s},
            {u"300101"_s, u"1000002"_s, u"000002"_s, u"2025-01-05 08:45:00"_s, u"V"_s, u"CCPD"_s,
             u"Silastic"_s, u"Peritonitis"_s, u"71 kg"_s, u"150/90"_s, u"Cloudy effluent, cultures sent"_s,
             u"1001"_s},
            {u"500101B"_s, u"1000001"_s, u"000001"_s, u"2025-01-06 08:50:00"_s, u"V"_s, u"CIPD-C"_s,
             u"Tenckhoff"_s, u"End-stage renal disease, diabetic nephropathy"_s, u"58 kg"_s, u"130/80"_s,
             u"Monthly review"_s, u"1002"_s},
            {u"700101B"_s, u"1000003"_s, u"000003"_s, u"2025-01-06 03:30:00"_s, u"R"_s, u"NIPD"_s,
             u"Tenckhoff"_s, u"Chronic glomerulonephritis"_s, u"49 kg"_s, u"120/70"_s, u"Registered"_s,
             u"1002"_s},
        });
}

// Locations and items go in before the stock rows that name both. The codes are used again
// elsewhere: loadCharges and loadRequests name items by them, and loadCodes names the locations.
void loadItems(ado::Connection &c)
{
    // Codes 10 and 21 return in loadCodes as the LocationID of PH and CS. Location 30 belongs to
    // none of the revenue codes there, so the surgical masks kept in it are stock outside both
    // departments.
    insert(c, u"BILLING.tbLocation"_s, {u"LocationCode"_s, u"LocationName"_s},
           {{u"10"_s, u"Main Pharmacy"_s},
            {u"21"_s, u"Central Supply"_s},
            {u"30"_s, u"Operating Room Stores"_s}});
    // Prices are written as amounts, not in cents as in loadCodes and loadFund. The charges of
    // loadCharges follow them by kind of stay: a bag of S0001 costs 450 on the admission's slip
    // C1D and 520 on the out-patient slip C3D. GenericName is filled for type D and null for type
    // S. D0005, S0005 and 10004 are inactive, which gives both types a case for filters on that
    // column.
    insert(
        c, u"BILLING.tbItemMaster"_s,
        {u"ItemCode"_s, u"ItemName"_s, u"GenericName"_s, u"ClassificationName"_s, u"ItemType"_s, u"Unit"_s,
         u"Inactive"_s, u"SellingPriceIn"_s, u"SellingPriceOut"_s},
        {
            {u"D0001"_s, u"Paracetamol 500 mg tablet"_s, u"Paracetamol"_s, u"Analgesic"_s, u"D"_s,
             u"tablet"_s, 0, 2.5, 3.0},
            {u"D0002"_s, u"Epoetin alfa 4000 IU injection"_s, u"Epoetin alfa"_s, u"Haematopoietic"_s, u"D"_s,
             u"vial"_s, 0, 850.0, 950.0},
            {u"D0003"_s, u"Heparin 5000 IU/mL vial"_s, u"Heparin sodium"_s, u"Anticoagulant"_s, u"D"_s,
             u"vial"_s, 0, 120.0, 140.0},
            {u"D0004"_s, u"Calcium carbonate 500 mg tablet"_s, u"Calcium carbonate"_s, u"Phosphate binder"_s,
             u"D"_s, u"tablet"_s, 0, 1.75, 2.0},
            {u"D0005"_s, u"Ranitidine 150 mg tablet"_s, u"Ranitidine"_s, u"Antacid"_s, u"D"_s, u"tablet"_s, 1,
             3.25, 3.75},
            {u"S0001"_s, u"PD solution 1.5% dextrose 2 L bag"_s, null, u"Dialysis solution"_s, u"S"_s,
             u"bag"_s, 0, 450.0, 520.0},
            {u"S0002"_s, u"PD solution 2.5% dextrose 2 L bag"_s, null, u"Dialysis solution"_s, u"S"_s,
             u"bag"_s, 0, 460.0, 530.0},
            {u"S0003"_s, u"PD transfer set"_s, null, u"Dialysis supply"_s, u"S"_s, u"piece"_s, 0, 1200.0,
             1350.0},
            {u"S0004"_s, u"Sterile gauze 4 x 4"_s, null, u"Dressing"_s, u"S"_s, u"pack"_s, 0, 5.0, 6.0},
            {u"S0005"_s, u"Povidone-iodine mini cap"_s, null, u"Dialysis supply"_s, u"S"_s, u"piece"_s, 1,
             35.0, 40.0},
            {u"S0006"_s, u"Surgical mask"_s, null, u"Protective wear"_s, u"S"_s, u"piece"_s, 0, 8.0, 10.0},
            // Numeric codes, as the request windows take a typed code.
            {u"10001"_s, u"Ferrous sulfate 325 mg tablet"_s, u"Ferrous sulfate"_s, u"Iron supplement"_s,
             u"D"_s, u"tablet"_s, 0, 4.5, 5.25},
            {u"10002"_s, u"Cefazolin 1 g vial"_s, u"Cefazolin"_s, u"Antibiotic"_s, u"D"_s, u"vial"_s, 0, 95.0,
             110.0},
            {u"10003"_s, u"Sevelamer 800 mg tablet"_s, u"Sevelamer"_s, u"Phosphate binder"_s, u"D"_s,
             u"tablet"_s, 0, 18.75, 21.5},
            {u"10004"_s, u"Aluminium hydroxide 300 mg tablet"_s, u"Aluminium hydroxide"_s,
             u"Phosphate binder"_s, u"D"_s, u"tablet"_s, 1, 2.0, 2.5},
            {u"20001"_s, u"PD solution 4.25% dextrose 2 L bag"_s, null, u"Dialysis solution"_s, u"S"_s,
             u"bag"_s, 0, 480.0, 550.0},
            {u"20002"_s, u"Exit-site dressing kit"_s, null, u"Dressing"_s, u"S"_s, u"kit"_s, 0, 65.0, 75.0},
            {u"20003"_s, u"Sterile gloves, pair"_s, null, u"Protective wear"_s, u"S"_s, u"pair"_s, 0, 12.5,
             15.0},
        });
    // Each item has at least one row, and D0003 and S0004 have two, so their stock depends on the
    // location asked for: D0003 has 150 at 10 and 40 at 21, together 190. Being inactive and being
    // out of stock are separate cases: D0005 and S0005 have none left, while the inactive 10004
    // still has 200.
    insert(c, u"BILLING.tbItemLocation"_s, {u"ItemCode"_s, u"LocationCode"_s, u"OnHand"_s},
           {
               {u"D0001"_s, u"10"_s, 2400.0}, {u"D0002"_s, u"10"_s, 60.0},   {u"D0003"_s, u"10"_s, 150.0},
               {u"D0003"_s, u"21"_s, 40.0},   {u"D0004"_s, u"10"_s, 1800.0}, {u"D0005"_s, u"10"_s, 0.0},
               {u"S0001"_s, u"21"_s, 320.0},  {u"S0002"_s, u"21"_s, 280.0},  {u"S0003"_s, u"21"_s, 25.0},
               {u"S0004"_s, u"21"_s, 900.0},  {u"S0004"_s, u"10"_s, 300.0},  {u"S0005"_s, u"21"_s, 0.0},
               {u"S0006"_s, u"30"_s, 500.0},  {u"10001"_s, u"10"_s, 1200.0}, {u"10002"_s, u"10"_s, 80.0},
               {u"10003"_s, u"10"_s, 900.0},  {u"10004"_s, u"10"_s, 200.0},  {u"20001"_s, u"21"_s, 150.0},
               {u"20002"_s, u"21"_s, 60.0},   {u"20003"_s, u"21"_s, 400.0},
           });
}

// The unit's posted charges of the demo visits: unit fees (CY), doctor's fees (MD), pharmacy
// (PH) and central-supply (CS) items, with the social-service discounts of C2 and C3 patients
// and one revoked doctor's fee. The slips are C1D to C7D.
void loadCharges(ado::Connection &c)
{
    // In each row NetAmount is Amount less Discount, and both are written out, so a change to one
    // figure means working out the net again. For the calcium carbonate on C3D, 60 tablets at 2.00
    // make 120, and 120 less 24 leaves 96.
    const QStringList columns{u"ChargeSlipNo"_s, u"IdNum"_s,       u"HospNum"_s,  u"DeptCode"_s,
                              u"ItemCode"_s,     u"Description"_s, u"Quantity"_s, u"Amount"_s,
                              u"Discount"_s,     u"NetAmount"_s,   u"UserID"_s,   u"TransDate"_s};
    const QString consultation = u"PD unit consultation"_s;
    const QString exitSite = u"Catheter exit-site care"_s;
    const QString training = u"PD exchange training"_s;
    const QString doctor = u"Professional fee, Dr. Ramon Santiago"_s;
    // A charge keeps its description as text, so renaming S0001 in loadItems does not change these
    // rows. This copy has to be kept equal to the item's name by hand.
    const QString bag15 = u"PD solution 1.5% dextrose 2 L bag"_s;
    // The rows of one slip share its number, stay and patient. The discounts are fixed figures,
    // not worked out from the rates in loadDiscounts: 20 percent for patient 1000001 (832 of 4160)
    // and 30 percent for 1000003 (9 of 30), with none on doctor's fees. A revoked fee is not
    // deleted but set off by a second row with negative quantity and amounts: on C5D, 350 + 850 +
    // 240 + 1500 - 1500 leaves 1440. Totals must therefore add up the signed values.
    insert(
        c, u"CLINICAL_AREA.tbVEKUCharges"_s, columns,
        {
            {u"C1D"_s, u"300050"_s, u"1000004"_s, u"CY"_s, u"VK01"_s, consultation, 1.0, 500.0, 0.0, 500.0,
             u"1001"_s, u"2024-09-12 09:20:00"_s},
            {u"C1D"_s, u"300050"_s, u"1000004"_s, u"CS"_s, u"S0001"_s, bag15, 4.0, 1800.0, 0.0, 1800.0,
             u"1001"_s, u"2024-09-12 09:20:00"_s},
            {u"C1D"_s, u"300050"_s, u"1000004"_s, u"MD"_s, u"DR015"_s, doctor, 1.0, 1500.0, 0.0, 1500.0,
             u"1001"_s, u"2024-09-12 09:20:00"_s},
            {u"C2D"_s, u"300050"_s, u"1000004"_s, u"CY"_s, u"VK02"_s, exitSite, 1.0, 350.0, 0.0, 350.0,
             u"1002"_s, u"2024-09-15 10:45:00"_s},
            {u"C2D"_s, u"300050"_s, u"1000004"_s, u"CS"_s, u"S0003"_s, u"PD transfer set"_s, 1.0, 1200.0, 0.0,
             1200.0, u"1002"_s, u"2024-09-15 10:45:00"_s},
            {u"C3D"_s, u"500050B"_s, u"1000001"_s, u"CY"_s, u"VK01"_s, consultation, 1.0, 500.0, 100.0, 400.0,
             u"1001"_s, u"2024-11-12 10:30:00"_s},
            {u"C3D"_s, u"500050B"_s, u"1000001"_s, u"CY"_s, u"VK03"_s, training, 1.0, 800.0, 160.0, 640.0,
             u"1001"_s, u"2024-11-12 10:30:00"_s},
            {u"C3D"_s, u"500050B"_s, u"1000001"_s, u"CS"_s, u"S0001"_s, bag15, 8.0, 4160.0, 832.0, 3328.0,
             u"1001"_s, u"2024-11-12 10:30:00"_s},
            {u"C3D"_s, u"500050B"_s, u"1000001"_s, u"PH"_s, u"D0004"_s, u"Calcium carbonate 500 mg tablet"_s,
             60.0, 120.0, 24.0, 96.0, u"1001"_s, u"2024-11-12 10:30:00"_s},
            {u"C4D"_s, u"500051B"_s, u"1000002"_s, u"CY"_s, u"VK01"_s, consultation, 1.0, 500.0, 0.0, 500.0,
             u"1001"_s, u"2024-12-02 11:40:00"_s},
            {u"C4D"_s, u"500051B"_s, u"1000002"_s, u"CS"_s, u"S0002"_s,
             u"PD solution 2.5% dextrose 2 L bag"_s, 6.0, 3180.0, 0.0, 3180.0, u"1001"_s,
             u"2024-12-02 11:40:00"_s},
            {u"C4D"_s, u"500051B"_s, u"1000002"_s, u"MD"_s, u"DR015"_s, doctor, 1.0, 1500.0, 0.0, 1500.0,
             u"1001"_s, u"2024-12-02 11:40:00"_s},
            {u"C5D"_s, u"300101"_s, u"1000002"_s, u"CY"_s, u"VK02"_s, exitSite, 1.0, 350.0, 0.0, 350.0,
             u"1001"_s, u"2025-01-05 09:10:00"_s},
            {u"C5D"_s, u"300101"_s, u"1000002"_s, u"PH"_s, u"D0002"_s, u"Epoetin alfa 4000 IU injection"_s,
             1.0, 850.0, 0.0, 850.0, u"1001"_s, u"2025-01-05 09:10:00"_s},
            {u"C5D"_s, u"300101"_s, u"1000002"_s, u"PH"_s, u"D0003"_s, u"Heparin 5000 IU/mL vial"_s, 2.0,
             240.0, 0.0, 240.0, u"1001"_s, u"2025-01-05 09:10:00"_s},
            {u"C5D"_s, u"300101"_s, u"1000002"_s, u"MD"_s, u"DR015"_s, doctor, 1.0, 1500.0, 0.0, 1500.0,
             u"1001"_s, u"2025-01-05 09:10:00"_s},
            {u"C5D"_s, u"300101"_s, u"1000002"_s, u"MD"_s, u"DR015"_s, doctor, -1.0, -1500.0, 0.0, -1500.0,
             u"1002"_s, u"2025-01-05 14:30:00"_s},
            {u"C6D"_s, u"700101B"_s, u"1000003"_s, u"CY"_s, u"VK01"_s, consultation, 1.0, 500.0, 150.0, 350.0,
             u"1002"_s, u"2025-01-06 03:45:00"_s},
            {u"C6D"_s, u"700101B"_s, u"1000003"_s, u"CS"_s, u"S0004"_s, u"Sterile gauze 4 x 4"_s, 5.0, 30.0,
             9.0, 21.0, u"1002"_s, u"2025-01-06 03:45:00"_s},
            {u"C7D"_s, u"500101B"_s, u"1000001"_s, u"CY"_s, u"VK01"_s, consultation, 1.0, 500.0, 100.0, 400.0,
             u"1002"_s, u"2025-01-06 09:05:00"_s},
            {u"C7D"_s, u"500101B"_s, u"1000001"_s, u"CS"_s, u"S0001"_s, bag15, 8.0, 4160.0, 832.0, 3328.0,
             u"1002"_s, u"2025-01-06 09:05:00"_s},
            {u"C7D"_s, u"500101B"_s, u"1000001"_s, u"PH"_s, u"D0002"_s, u"Epoetin alfa 4000 IU injection"_s,
             1.0, 950.0, 190.0, 760.0, u"1002"_s, u"2025-01-06 09:05:00"_s},
            {u"C7D"_s, u"500101B"_s, u"1000001"_s, u"MD"_s, u"DR015"_s, doctor, 1.0, 1500.0, 0.0, 1500.0,
             u"1002"_s, u"2025-01-06 09:05:00"_s},
        });
}

// The patients' personal data, their doctors and the histories of their stays, and what the
// nurse station recorded: Reyes has an admission, an out-patient visit and an ER visit; the
// out-patient visit has medications only, the ER visit nothing, one medication has no date.
void loadStays(ado::Connection &c)
{
    // The codes S, M and W are those stored in tbMaster.CivilStatus by loadPatients. P is on the
    // list but no demo patient has it.
    insert(c, u"PATIENT_DATA.tbCivilStatus"_s, {u"Code"_s, u"Description"_s},
           {{u"S"_s, u"Single"_s}, {u"M"_s, u"Married"_s}, {u"W"_s, u"Widowed"_s}, {u"P"_s, u"Separated"_s}});
    // Both codes are used by the personal data further down: FIL by four patients and CHN by
    // 1000003.
    insert(c, u"PATIENT_DATA.tbNationality"_s, {u"Code"_s, u"Description"_s},
           {{u"FIL"_s, u"Filipino"_s}, {u"CHN"_s, u"Chinese"_s}});
    insert(c, u"PATIENT_DATA.tbReligion"_s, {u"Code"_s, u"Description"_s},
           {{u"RC"_s, u"Roman Catholic"_s}, {u"INC"_s, u"Iglesia ni Cristo"_s}, {u"ISL"_s, u"Islam"_s}});
    // tbOPDHistory below stores these codes in Diagnosis1, so a code removed here would leave a
    // visit pointing at nothing. The admission histories hold their diagnoses as free text
    // instead.
    insert(c, u"PATIENT_DATA.tbDiagnosis"_s, {u"Code"_s, u"Description"_s},
           {{u"N18.5"_s, u"Chronic kidney disease, stage 5"_s},
            {u"K65.0"_s, u"Acute peritonitis"_s},
            {u"E87.5"_s, u"Hyperkalaemia"_s}});
    // loadCodes puts its own doctors into the same table, with the IDs 0 and D1001 to D1004. New
    // IDs have to stay distinct across the two functions. D001 to D003 are the ones the stays
    // below refer to.
    insert(c, u"CLINICAL_AREA.tbDoctor"_s, {u"DoctorID"_s, u"LastName"_s, u"FirstName"_s, u"MiddleName"_s},
           {{u"D001"_s, u"Santiago"_s, u"Ramon"_s, u"Abad"_s},
            {u"D002"_s, u"Ocampo"_s, u"Liza"_s, u"Medina"_s},
            {u"D003"_s, u"Ramos"_s, u"Victor"_s, u"Tan"_s}});

    // These columns are updated, not inserted, because loadPatients has already created the rows.
    // HospNum is the last mark, so it also stands last in each list of values.
    const QString personal =
        u"UPDATE PATIENT_DATA.tbMaster SET BirthPlace = ?, NationalityCode = ?, "
        u"ReligionCode = ?, SpouseName = ?, FatherName = ?, MotherName = ? WHERE HospNum = ?"_s;
    // Patients 1000001 to 1000005 get these details and the other five keep what the table gave
    // them, so both filled and unfilled records can be shown. Patient 1000003 is single and has a
    // null spouse.
    const QList<Values> people{
        {u"Eastport, Laguna"_s, u"FIL"_s, u"RC"_s, u"Juan Dela Cruz"_s, u"Ramon Santos"_s, u"Elena Santos"_s,
         u"1000001"_s},
        {u"San Pablo, Laguna"_s, u"FIL"_s, u"INC"_s, u"Teresa Reyes"_s, u"Andres Reyes"_s,
         u"Pilar Bautista"_s, u"1000002"_s},
        {u"Westbay, Batangas"_s, u"CHN"_s, u"RC"_s, null, u"Henry Lim"_s, u"Grace Lim"_s, u"1000003"_s},
        {u"Eastport, Laguna"_s, u"FIL"_s, u"RC"_s, u"Lita Garcia"_s, u"Mateo Garcia"_s, u"Rosa Ramos"_s,
         u"1000004"_s},
        {u"Eastport, Laguna"_s, u"FIL"_s, u"ISL"_s, u"Karim Mendoza"_s, u"Luis Flores"_s, u"Ana Flores"_s,
         u"1000005"_s},
    };
    // An UPDATE that matches no row is not an error in SQL: a mistyped hospital number here would
    // leave the patient without these details and give no sign of it.
    for (const Values &person : people)
        c.Execute(personal, person);

    // The marks are attending doctor, admitting doctor, then the admission; swapping the first two
    // would still run.
    const QString admission = u"UPDATE PATIENT_DATA.tbPatient SET AttendingDoctor1 = ?, AdmittingDoctor = ? "
                              u"WHERE IdNum = ?"_s;
    // The first and third admissions have different doctors in the two roles, while 300102 has the
    // same one in both. This tells a screen that mixes up the columns from one that reads them
    // correctly.
    c.Execute(admission, {u"D001"_s, u"D002"_s, u"300101"_s});
    c.Execute(admission, {u"D003"_s, u"D003"_s, u"300102"_s});
    c.Execute(admission, {u"D001"_s, u"D003"_s, u"300050"_s});
    // One row for each of the three admissions. 300102 is still open and has a null final
    // diagnosis, while 300101, also open, already has one, so the final diagnosis does not tell
    // whether a patient has left.
    insert(c, u"PATIENT_DATA.tbAdmissionHistory"_s,
           {u"IdNum"_s, u"AdmittingDiagnosis"_s, u"ChiefComplaint"_s, u"FinalDiagnosis"_s},
           {{u"300101"_s, u"PD-associated peritonitis"_s, u"Abdominal pain, cloudy effluent"_s,
             u"Peritonitis, coagulase-negative staphylococcus"_s},
            {u"300102"_s, u"Fluid overload"_s, u"Shortness of breath"_s, null},
            {u"300050"_s, u"Catheter malfunction"_s, u"Poor drainage"_s,
             u"Catheter migration; shifted to haemodialysis"_s}});

    // An earlier emergency visit of Reyes, so that he has three kinds of stay.
    insert(
        c, u"PATIENT_DATA.tbOutPatient"_s,
        {u"IdNum"_s, u"HospNum"_s, u"PatientType"_s, u"AdmDate"_s, u"DischargeDate"_s, u"Age"_s},
        {{u"700051B"_s, u"1000002"_s, u"E"_s, u"2024-08-14 21:10:00"_s, u"2024-08-15 04:30:00"_s, u"68"_s}});
    // Used for scheduled and emergency visits alike, since both kinds are rows of tbOutPatient
    // told apart by PatientType.
    const QString outPatient = u"UPDATE PATIENT_DATA.tbOutPatient SET Doctor1 = ? WHERE IdNum = ?"_s;
    // Five of the ten registrations receive a doctor in this and the next two calls. The others,
    // such as 500102B and 700102B, get none here.
    for (const QString &idNum : {u"500051B"_s, u"500101B"_s, u"500050B"_s})
        c.Execute(outPatient, {u"D001"_s, idNum});
    // This visit was inserted just above, so the update has to stay after that insert to find its
    // row.
    c.Execute(outPatient, {u"D002"_s, u"700051B"_s});
    c.Execute(outPatient, {u"D002"_s, u"700101B"_s});
    // Four visits have a history. 500050B has a doctor but no row here, so a query that joins the
    // two tables must allow for a visit without one.
    insert(c, u"PATIENT_DATA.tbOPDHistory"_s, {u"IdNum"_s, u"ChiefComplaint"_s, u"Diagnosis1"_s},
           {{u"500051B"_s, u"Review before PD training"_s, u"N18.5"_s},
            {u"500101B"_s, u"Monthly review"_s, u"N18.5"_s},
            {u"700051B"_s, u"Weakness, palpitations"_s, u"E87.5"_s},
            {u"700101B"_s, u"Vomiting, reduced urine output"_s, u"N18.5"_s}});

    // For admission 300101, the medication list of ConfinementProcedures gives four rows with the
    // undated heparin last, and its posted list gives three, because that heparin has Posted 0.
    // The two rows of 2025-01-04 tie on the date and are then ordered by MedicationID, which is
    // not set here and comes from the table. The epoetin of 500051B has a null quantity. Transdate
    // is a plain date here, without the time that the radiology rows carry.
    insert(
        c, u"STATION.tbNurseMedication"_s,
        {u"IdNum"_s, u"Transdate"_s, u"DrugName"_s, u"Dosage"_s, u"Quantity"_s, u"Posted"_s},
        {{u"300101"_s, u"2025-01-04"_s, u"Cefazolin 1 g vial"_s, u"1 g intraperitoneal once a day"_s, 7, 1},
         {u"300101"_s, u"2025-01-04"_s, u"Ceftazidime 1 g vial"_s, u"1 g intraperitoneal once a day"_s, 7, 1},
         {u"300101"_s, u"2025-01-05"_s, u"Paracetamol 500 mg tablet"_s, u"1 tablet every 6 hours"_s, 12, 1},
         {u"300101"_s, null, u"Heparin 5000 IU/mL vial"_s, u"500 IU per litre of dialysate"_s, 2, 0},
         {u"500051B"_s, u"2024-12-02"_s, u"Calcium carbonate 500 mg tablet"_s, u"1 tablet with meals"_s, 90,
          1},
         {u"500051B"_s, u"2024-12-02"_s, u"Epoetin alfa 4000 IU injection"_s, u"4000 IU weekly"_s, null, 1},
         {u"300050"_s, u"2024-09-11"_s, u"Heparin 5000 IU/mL vial"_s, u"1000 IU flush"_s, 3, 1},
         {u"300050"_s, u"2024-09-12"_s, u"Paracetamol 500 mg tablet"_s, u"1 tablet when needed"_s, 6, 1}});
    // The stays' X-ray ('X'), ultrasound ('U') and CT ('C') examinations, read by the result
    // lists and by the clinical summary.
    insert(c, u"STATION.tbRadiologyResult"_s,
           {u"TransNo"_s, u"Modality"_s, u"IdNum"_s, u"HospNum"_s, u"ExamName"_s, u"TransDate"_s,
            u"ResultDate"_s, u"DoctorLastName"_s, u"DoctorFirstName"_s, u"DoctorMiddleName"_s,
            u"Interpretation"_s},
           {{u"X25-0014"_s, u"X"_s, u"300101"_s, u"1000002"_s, u"Chest PA"_s, u"2025-01-04 16:00:00"_s,
             u"2025-01-04 18:30:00"_s, u"Villanueva"_s, u"Marco"_s, u"Cruz"_s,
             u"No active lung infiltrates. Heart not enlarged."_s},
            {u"U25-0009"_s, u"U"_s, u"300101"_s, u"1000002"_s, u"Whole abdomen ultrasound"_s,
             u"2025-01-05 09:30:00"_s, u"2025-01-05 11:00:00"_s, u"Navarro"_s, u"Elena"_s, u"Santos"_s,
             u"Small bilateral kidneys with increased cortical echoes. Minimal ascites."_s},
            {u"C25-0003"_s, u"C"_s, u"300101"_s, u"1000002"_s, u"CT scan of the abdomen, plain"_s,
             u"2025-01-05 14:00:00"_s, u"2025-01-05 17:15:00"_s, u"Villanueva"_s, u"Marco"_s, u"Cruz"_s,
             u"Catheter tip in the pelvis. No abscess or free air."_s},
            {u"X24-0311"_s, u"X"_s, u"300050"_s, u"1000004"_s, u"Abdomen, supine"_s, u"2024-09-11 08:15:00"_s,
             u"2024-09-11 10:40:00"_s, u"Villanueva"_s, u"Marco"_s, u"Cruz"_s,
             u"Peritoneal catheter tip displaced to the right upper quadrant."_s},
            {u"C24-0102"_s, u"C"_s, u"300050"_s, u"1000004"_s, u"CT scan of the abdomen with contrast"_s,
             u"2024-09-13 13:00:00"_s, u"2024-09-13 16:20:00"_s, u"Villanueva"_s, u"Marco"_s, u"Cruz"_s,
             u"Omental wrap around the catheter."_s}});
}

// Results and requests: Dela Cruz (500101B) has one result of every kind, a single X-ray
// among them; Reyes (admission 300101) two X-rays and laboratory exams; Dela Paz (500104B)
// laboratory exams only; Mendoza (500102B) none at all.
void loadResults(ado::Connection &c)
{
    // These rows join those that loadStays put into the same table, so admission 300101 has three
    // X-rays in all: 15:00 and 16:00 on 2025-01-04 and 08:00 on the next day. XR-25-0011 is an
    // examination without a result: its result date, doctor and interpretation are null, yet it
    // still appears in a list by stay and modality. The numbers are written differently from the
    // earlier ones (XR-25-0009 beside X25-0014), which keeps them distinct.
    insert(
        c, u"STATION.tbRadiologyResult"_s,
        {u"TransNo"_s, u"Modality"_s, u"IdNum"_s, u"HospNum"_s, u"ExamName"_s, u"TransDate"_s,
         u"ResultDate"_s, u"DoctorLastName"_s, u"DoctorFirstName"_s, u"DoctorMiddleName"_s,
         u"Interpretation"_s},
        {
            {u"XR-25-0012"_s, u"X"_s, u"500101B"_s, u"1000001"_s, u"CHEST PA"_s, u"2025-01-06 08:40:00"_s,
             u"2025-01-06 11:15:00"_s, u"Bautista"_s, u"Ramon"_s, u"Cruz"_s,
             u"Clear lung fields. Heart not enlarged. Catheter tip in the pelvis."_s},
            {u"US-25-0007"_s, u"U"_s, u"500101B"_s, u"1000001"_s, u"KIDNEYS AND BLADDER"_s,
             u"2025-01-06 09:10:00"_s, u"2025-01-06 12:00:00"_s, u"Lim"_s, u"Teresa"_s, u"Santos"_s,
             u"Both kidneys small and echogenic, in keeping with chronic kidney disease."_s},
            {u"CT-25-0003"_s, u"C"_s, u"500101B"_s, u"1000001"_s, u"ABDOMEN, PLAIN"_s,
             u"2025-01-06 09:45:00"_s, u"2025-01-06 14:30:00"_s, u"Bautista"_s, u"Ramon"_s, u"Cruz"_s,
             u"No intra-abdominal collection. Peritoneal catheter in place."_s},
            {u"XR-25-0009"_s, u"X"_s, u"300101"_s, u"1000002"_s, u"CHEST AP"_s, u"2025-01-04 15:00:00"_s,
             u"2025-01-04 17:20:00"_s, u"Bautista"_s, u"Ramon"_s, u"Cruz"_s,
             u"Mild pulmonary congestion. Small right pleural effusion."_s},
            {u"XR-25-0011"_s, u"X"_s, u"300101"_s, u"1000002"_s, u"CHEST AP"_s, u"2025-01-05 08:00:00"_s,
             null, null, null, null, null},
            {u"US-25-0006"_s, u"U"_s, u"300101"_s, u"1000002"_s, u"WHOLE ABDOMEN"_s, u"2025-01-05 10:00:00"_s,
             u"2025-01-05 13:00:00"_s, u"Lim"_s, u"Teresa"_s, u"Santos"_s, u"Minimal ascites."_s},
        });
    // A single row, for the out-patient visit that has one result of every kind. Form holds a
    // value of its own beside the exam's name, and both doctors are stored as complete names, not
    // split into three columns as for radiology.
    insert(c, u"CLINICAL_AREA.tbHeartResult"_s,
           {u"RequestNo"_s, u"IdNum"_s, u"HospNum"_s, u"ExamName"_s, u"TransDate"_s, u"ResultDate"_s,
            u"Form"_s, u"AttendingDoctor"_s, u"Cardiologist"_s},
           {{u"HS-25-0004"_s, u"500101B"_s, u"1000001"_s, u"12-LEAD ECG"_s, u"2025-01-06 08:30:00"_s,
             u"2025-01-06 10:00:00"_s, u"ECG"_s, u"Dr. Felipe Navarro"_s, u"Dr. Gloria Herrera"_s}});
    // The result has two numbers, its own RefNo and the RequestNo it answers. No TransDate is
    // given, so ResultDate is the one date set for this row.
    insert(c, u"CLINICAL_AREA.tbRehabResult"_s,
           {u"RefNo"_s, u"RequestNo"_s, u"IdNum"_s, u"HospNum"_s, u"ExamName"_s, u"ResultDate"_s, u"Result"_s,
            u"Code"_s},
           {{u"PT-25-0002"_s, u"RM-25-0002"_s, u"500101B"_s, u"1000001"_s, u"EXERCISE TOLERANCE ASSESSMENT"_s,
             u"2025-01-06 13:00:00"_s, u"Deconditioning; home walking programme"_s, u"PT04"_s}});

    // One row per exam, so a request can fill several: LB-25-0031 covers CBC and CREA, and a
    // request number alone does not identify an exam. Potassium on LB-25-0032 has a null
    // ResultDate and no lines in tbLabResult below, which makes it the exam still waiting for its
    // result.
    insert(c, u"PATIENT_DATA.tbLabExam"_s,
           {u"HospNum"_s, u"IdNum"_s, u"RequestNum"_s, u"LabExamID"_s, u"LabExam"_s, u"SectionName"_s,
            u"RefNum"_s, u"RequestDate"_s, u"ResultDate"_s},
           {
               {u"1000001"_s, u"500101B"_s, u"LB-25-0031"_s, u"CBC"_s, u"COMPLETE BLOOD COUNT"_s,
                u"HEMATOLOGY"_s, u"C3D"_s, u"2025-01-06 08:20:00"_s, u"2025-01-06 10:40:00"_s},
               {u"1000001"_s, u"500101B"_s, u"LB-25-0031"_s, u"CREA"_s, u"CREATININE"_s, u"CHEMISTRY"_s,
                u"C3D"_s, u"2025-01-06 08:20:00"_s, u"2025-01-06 11:05:00"_s},
               {u"1000001"_s, u"500101B"_s, u"LB-25-0032"_s, u"K"_s, u"POTASSIUM"_s, u"CHEMISTRY"_s, u"C3D"_s,
                u"2025-01-06 08:20:00"_s, null},
               {u"1000002"_s, u"300101"_s, u"LB-25-0020"_s, u"BUN"_s, u"BLOOD UREA NITROGEN"_s,
                u"CHEMISTRY"_s, u"C2D"_s, u"2025-01-04 15:10:00"_s, u"2025-01-04 18:00:00"_s},
               {u"1000009"_s, u"500104B"_s, u"LB-25-0035"_s, u"FBS"_s, u"FASTING BLOOD SUGAR"_s,
                u"CHEMISTRY"_s, u"C4D"_s, u"2025-01-06 10:30:00"_s, u"2025-01-06 12:10:00"_s},
           });
    insert(c, u"PATIENT_DATA.tbLabResult"_s,
           {u"IdNum"_s, u"RequestNum"_s, u"LabExamID"_s, u"LineNo"_s, u"TestName"_s, u"ResultValue"_s,
            u"Unit"_s, u"ReferenceRange"_s},
           {
               {u"500101B"_s, u"LB-25-0031"_s, u"CBC"_s, 1, u"Hemoglobin"_s, u"98"_s, u"g/L"_s, u"120-160"_s},
               {u"500101B"_s, u"LB-25-0031"_s, u"CBC"_s, 2, u"Hematocrit"_s, u"0.30"_s, u"L/L"_s,
                u"0.37-0.47"_s},
               {u"500101B"_s, u"LB-25-0031"_s, u"CBC"_s, 3, u"WBC count"_s, u"7.8"_s, u"x10^9/L"_s,
                u"5.0-10.0"_s},
               {u"500101B"_s, u"LB-25-0031"_s, u"CBC"_s, 4, u"Platelet count"_s, u"210"_s, u"x10^9/L"_s,
                u"150-400"_s},
               {u"500101B"_s, u"LB-25-0031"_s, u"CREA"_s, 1, u"Creatinine"_s, u"742"_s, u"umol/L"_s,
                u"53-115"_s},
               {u"300101"_s, u"LB-25-0020"_s, u"BUN"_s, 1, u"Blood urea nitrogen"_s, u"28.4"_s, u"mmol/L"_s,
                u"2.5-7.1"_s},
               {u"500104B"_s, u"LB-25-0035"_s, u"FBS"_s, 1, u"Glucose, fasting"_s, u"6.9"_s, u"mmol/L"_s,
                u"3.9-6.1"_s},
           });
}

// The nursing log book: pending and processed pharmacy and central-supply requests.
void loadRequests(ado::Connection &c)
{
    // The state of a request shows in its dates. Those of 09:05, 09:06 and 10:40 have neither date
    // and are pending; the one for D0002 has both, processed at 09:00 with a result at 09:20; the
    // one for S0002 was processed but has no result. Dosage codes are given for pharmacy items and
    // are among those in loadCodes, while central-supply rows have null. ItemCode and Description
    // repeat a row of loadItems and must be changed along with it.
    insert(c, u"STATION.tbNurseLogBook"_s,
           {u"HospNum"_s, u"IdNum"_s, u"PatientType"_s, u"ItemCode"_s, u"Amount"_s, u"Quantity"_s,
            u"DosageCode"_s, u"RequestDate"_s, u"DeptCode"_s, u"RequestedBy"_s, u"Remarks"_s,
            u"Description"_s, u"RequestingUnit"_s, u"Flag"_s, u"UnitPrice"_s, u"ProcessDate"_s,
            u"ProcessedBy"_s, u"ResultDate"_s, u"ResultBy"_s},
           {
               {u"1000001"_s, u"500101B"_s, u"O"_s, u"D0001"_s, 0, 2.0, u"BID"_s, u"2025-01-06 09:05:00"_s,
                u"PH"_s, u"1001"_s, u"For fever"_s, u"Paracetamol 500 mg tablet"_s, u"VEKU"_s, u"Y"_s, 0,
                null, null, null, null},
               {u"1000001"_s, u"500101B"_s, u"O"_s, u"S0001"_s, 0, 4.0, null, u"2025-01-06 09:06:00"_s,
                u"CS"_s, u"1001"_s, null, u"PD solution 1.5% dextrose 2 L bag"_s, u"VEKU"_s, u"Y"_s, 0, null,
                null, null, null},
               {u"1000001"_s, u"500101B"_s, u"O"_s, u"D0002"_s, 0, 1.0, u"OD"_s, u"2025-01-06 08:30:00"_s,
                u"PH"_s, u"1001"_s, null, u"Epoetin alfa 4000 IU injection"_s, u"VEKU"_s, u"Y"_s, 0,
                u"2025-01-06 09:00:00"_s, u"2001"_s, u"2025-01-06 09:20:00"_s, u"2001"_s},
               {u"1000002"_s, u"300101"_s, u"I"_s, u"S0002"_s, 0, 1.0, null, u"2025-01-05 07:45:00"_s,
                u"CS"_s, u"1002"_s, null, u"PD solution 2.5% dextrose 2 L bag"_s, u"VEKU"_s, u"Y"_s, 0,
                u"2025-01-05 08:30:00"_s, u"2001"_s, null, null},
               {u"1000009"_s, u"500104B"_s, u"O"_s, u"D0001"_s, 0, 1.0, u"TID"_s, u"2025-01-06 10:40:00"_s,
                u"PH"_s, u"1001"_s, null, u"Paracetamol 500 mg tablet"_s, u"VEKU"_s, u"Y"_s, 0, null, null,
                null, null},
           });
    // One reading each for an out-patient visit and an admission. The measurements are stored as
    // text, so a blood pressure such as "140/90" stays one value, and numbers such as "58.5" have
    // to be converted before any arithmetic.
    insert(c, u"STATION.tbVitalSigns"_s,
           {u"IdNum"_s, u"TakenAt"_s, u"BloodPressure"_s, u"Temperature"_s, u"PulseRate"_s,
            u"RespiratoryRate"_s, u"Weight"_s, u"TakenBy"_s},
           {{u"500101B"_s, u"2025-01-06 08:25:00"_s, u"140/90"_s, u"36.7"_s, u"84"_s, u"18"_s, u"58.5"_s,
             u"1001"_s},
            {u"300101"_s, u"2025-01-05 06:00:00"_s, u"150/95"_s, u"37.1"_s, u"90"_s, u"20"_s, u"71"_s,
             u"1002"_s}});
}

// The hospital's departments as revenue codes (the unit CY, doctors' fees MD, the pharmacy and
// the central supply with their stock locations), the doctors (ID "0" stands for one without
// an ID, whose name is typed), the exams of each department with their rates in cents (PET01
// in two departments) and the dosages.
void loadCodes(ado::Connection &c)
{
    // PH and CS have SearchInventory 1 and a LocationID; their items come from the stock of
    // loadItems at locations 10 and 21, and they have no exams below. ER has WithItems N and no
    // exams either. The remaining departments each have at least one exam, so a new department
    // with items needs rows there too. DeptCode in loadCharges and loadRequests uses these same
    // codes.
    insert(
        c, u"CLINICAL_AREA.tbRevenueCode"_s,
        {u"RevenueID"_s, u"Revenue"_s, u"WithItems"_s, u"SearchInventory"_s, u"LocationID"_s, u"InvCode"_s},
        {
            {u"CY"_s, u"PERITONEAL DIALYSIS UNIT"_s, u"Y"_s, 0, null, null},
            {u"MD"_s, u"DOCTOR'S FEE"_s, u"Y"_s, 0, null, null},
            {u"PH"_s, u"PHARMACY"_s, u"Y"_s, 1, u"10"_s, u"PH"_s},
            {u"CS"_s, u"CENTRAL SUPPLY"_s, u"Y"_s, 1, u"21"_s, u"CS"_s},
            {u"CT"_s, u"CT SCAN"_s, u"Y"_s, 0, null, null},
            {u"LB"_s, u"LABORATORY"_s, u"Y"_s, 0, null, null},
            {u"XR"_s, u"RADIOLOGY"_s, u"Y"_s, 0, null, null},
            {u"PT"_s, u"PHYSICAL THERAPY"_s, u"Y"_s, 0, null, null},
            {u"ER"_s, u"EMERGENCY ROOM FEE"_s, u"N"_s, 0, null, null},
        });
    // Two doctors share the last name SANTOS, so a search by that name finds both, and the first
    // name or ID is needed to tell them apart. D1004 has a null middle name and doctor "0" empty
    // ones, so code that joins the parts of a name meets both cases.
    insert(c, u"CLINICAL_AREA.tbDoctor"_s, {u"DoctorID"_s, u"LastName"_s, u"FirstName"_s, u"MiddleName"_s},
           {
               {u"0"_s, u"OTHER PHYSICIAN"_s, u""_s, u""_s},
               {u"D1001"_s, u"SANTOS"_s, u"MARIA"_s, u"L."_s},
               {u"D1002"_s, u"REYES"_s, u"JOSE"_s, u"M."_s},
               {u"D1003"_s, u"DELA CRUZ"_s, u"ANA"_s, u"B."_s},
               {u"D1004"_s, u"SANTOS"_s, u"PEDRO"_s, null},
           });
    const QString rate = Ddl(c.engine()).centsAsMoney(u"?"_s);
    // The last value is in whole cents: 18050 is 180.50 and 150000 is 1500.00. PET01 costs 1200.00
    // under CY and 950.00 under LB, so an exam is found by department and code together, never by
    // the code alone. CY003 has a rate of zero, which is a value and not a missing rate.
    const QList<Values> exams{
        {u"CY"_s, u"CY001"_s, u"PD EXCHANGE"_s, 150000},
        {u"CY"_s, u"CY002"_s, u"CATHETER EXIT-SITE CARE"_s, 35000},
        {u"CY"_s, u"CY003"_s, u"PD TRAINING SESSION"_s, 0},
        {u"CY"_s, u"PET01"_s, u"PERITONEAL EQUILIBRATION TEST"_s, 120000},
        {u"MD"_s, u"MD001"_s, u"PROFESSIONAL FEE - CONSULTATION"_s, 50000},
        {u"MD"_s, u"MD002"_s, u"PROFESSIONAL FEE - PD CATHETER INSERTION"_s, 800000},
        {u"LB"_s, u"LB001"_s, u"COMPLETE BLOOD COUNT"_s, 25000},
        {u"LB"_s, u"LB002"_s, u"SERUM CREATININE"_s, 18050},
        {u"LB"_s, u"PET01"_s, u"PERITONEAL EQUILIBRATION TEST"_s, 95000},
        {u"XR"_s, u"XR001"_s, u"CHEST X-RAY PA"_s, 45000},
        {u"CT"_s, u"CT001"_s, u"CT SCAN OF THE ABDOMEN"_s, 550000},
        {u"PT"_s, u"PT001"_s, u"PHYSICAL THERAPY SESSION"_s, 40000},
    };
    // The helper insert writes a bare mark for each column, but here the fourth mark sits inside
    // an SQL expression, so the statement is put together separately. The order of values is still
    // that of the named columns.
    for (const Values &exam : exams)
        c.Execute(u"INSERT INTO CLINICAL_AREA.tbOtherRevenue (RevenueID, ItemCode, OtherRevenue, RateA) "
                  u"VALUES (?, ?, ?, "_s +
                      rate + u')',
                  exam);
    // Frequency is the number of doses a day that the text describes, so BID has 2 and QID has 4.
    // PRN has no fixed number and is stored as 1, which a quantity worked out from it has to take
    // into account.
    insert(c, u"CLINICAL_AREA.tbDosage"_s, {u"DosageID"_s, u"Dosage"_s, u"Frequency"_s},
           {
               {u"OD"_s, u"ONCE A DAY"_s, 1},
               {u"BID"_s, u"TWICE A DAY"_s, 2},
               {u"TID"_s, u"THREE TIMES A DAY"_s, 3},
               {u"QID"_s, u"FOUR TIMES A DAY"_s, 4},
               {u"PRN"_s, u"AS NEEDED"_s, 1},
           });
}

// Patients paid from the fund: Dela Cruz with several accounts (her registration's account
// first), Reyes with one, Villanueva with one spent to nothing.
void loadFund(ado::Connection &c)
{
    // Five plain marks are followed by the amount's expression, so each account below needs
    // exactly six values with the cents last.
    const QString sql =
        u"INSERT INTO BILLING.tbPDAFAllocation (HospNum, AccountNum, CompanyID, IdNum, CostCenter, "
        u"AllocatedFund) VALUES (?, ?, ?, ?, ?, "_s +
        Ddl(c.engine()).centsAsMoney(u"?"_s) + u')';
    // Amounts are whole cents: 150050 is 1500.50, and the account of 1000007 holds zero. A-0002
    // and A-0001 repeat the account number and company that loadPatients gave to stays 500101B and
    // 300101, so these must be changed together. The two F accounts have no IdNum and belong to
    // the patient without naming a stay, and F-1102 is the one account with a cost center.
    const QList<Values> accounts{
        {u"1000001"_s, u"A-0002"_s, u"Eastport Teachers Fund"_s, u"500101B"_s, null, 200000},
        {u"1000001"_s, u"F-1101"_s, u"Charity Sweepstakes Medical Aid"_s, null, null, 500000},
        {u"1000001"_s, u"F-1102"_s, u"Eastport Mayor's Health Fund"_s, null, u"CY"_s, 150050},
        {u"1000002"_s, u"A-0001"_s, u"PhilCare Health"_s, u"300101"_s, null, 1000000},
        {u"1000007"_s, u"A-0003"_s, u"Westbay Cooperative"_s, u"300102"_s, null, 0},
    };
    for (const Values &account : accounts)
        c.Execute(sql, account);
}

// Discount types of some patients and the rates of each type, classification and revenue code.
void loadDiscounts(ado::Connection &c)
{
    // IdNum is null throughout, so the type is set for the patient and not for one stay. The rate
    // also depends on MSSClassification in tbMaster: 1000001 is QF with C2, 1000003 is GE with C3
    // and 1000009 is SM with C1, while 1000002 and 1000004 are SM without a class.
    insert(c, u"RADIOLOGY.tbPatientDiscount"_s, {u"HospNum"_s, u"IdNum"_s, u"DiscType"_s},
           {{u"1000001"_s, null, u"QF"_s},
            {u"1000002"_s, null, u"SM"_s},
            {u"1000003"_s, null, u"GE"_s},
            {u"1000004"_s, null, u"SM"_s},
            {u"1000009"_s, null, u"SM"_s}});
    // Collected first and inserted together, 15 rows in all: six from the first loop and nine from
    // the second. The last value is in hundredths, so 2000 means 20.00.
    QList<Values> rates;
    // SM and GE have rates for PH and CS only. Patient 1000003, GE with C3, finds 10.00 for PH and
    // no row at all for CY.
    for (const QString &revenue : {u"PH"_s, u"CS"_s}) {
        rates << Values{u"SM"_s, u""_s, revenue, 2000} << Values{u"SM"_s, u"C1"_s, revenue, 2000}
              << Values{u"GE"_s, u"C3"_s, revenue, 1000};
    }
    // QF covers the unit's own fees as well as PH and CS. Patient 1000001, QF with C2, finds 30.00
    // under each of the three. MD is in neither loop, so no type has a rate for doctor's fees.
    for (const QString &revenue : {u"PH"_s, u"CS"_s, u"CY"_s}) {
        rates << Values{u"QF"_s, u"C1"_s, revenue, 5000} << Values{u"QF"_s, u"C2"_s, revenue, 3000}
              << Values{u"QF"_s, u"C3"_s, revenue, 2000};
    }
    insert(c, u"RADIOLOGY.tbDiscountRate"_s,
           {u"DiscType"_s, u"MSSClassification"_s, u"RevenueID"_s, u"RateHundredths"_s}, rates);
}

// The slip counter past the demo slips C1D to C7D, and the class of some registrations.
void loadChargeSlips(ado::Connection &c)
{
    // There is no WHERE, so every row of the table is set, and the table must already hold its
    // counter row for this to take effect. A slip C8D added to loadCharges would mean raising the
    // number to 9.
    c.Execute(u"UPDATE CLINICAL_AREA.tbVEKUSlip SET ChargeSlip = 8"_s);
    // Three registrations get a class, one of them an admission (300101). The others have no row
    // here, so a reader has to handle a missing class.
    insert(c, u"RADIOLOGY.tbPatientClass"_s, {u"IdNum"_s, u"PatientClass"_s},
           {{u"500101B"_s, u"S"_s}, {u"300101"_s, u"P"_s}, {u"700101B"_s, u"S"_s}});
}

} // namespace

// Loads everything in one transaction, so a reader on another connection does not see a
// half-filled hospital. The order matters: loadStays updates patients and stays that loadPatients
// inserts, and the stock rows and revenue codes use the locations of loadItems. It does not test
// for earlier data itself; hasHospital gives a caller the means to do so before a second load
// would insert the same keys again.
void DemoData::load(ado::Connection &connection)
{
    ado::Transaction transaction(connection);
    loadHospital(connection);
    loadPatients(connection);
    loadUnit(connection);
    loadItems(connection);
    loadCharges(connection);
    loadCodes(connection);
    loadStays(connection);
    loadResults(connection);
    loadRequests(connection);
    loadFund(connection);
    loadDiscounts(connection);
    loadChargeSlips(connection);
    // Reached only when each step above has returned; an exception from any of them leaves the
    // function before the commit.
    transaction.commit();
}

// The three users share the one password given. Their codes are already written in the demo rows,
// 1001 and 1002 as UserID and 2001 as ProcessedBy, so a different code here would leave those rows
// signed by nobody. No transaction is opened here, so a caller that wants all three users or none
// has to open one around the call.
void DemoData::addUsers(ado::Connection &connection, const QByteArray &password)
{
    Users::add(connection, u"1001"_s, u"Lorna Bautista"_s, {u"46"_s}, password);
    Users::add(connection, u"1002"_s, u"Carlo Mendez"_s, {u"46"_s}, password);
    Users::add(connection, u"2001"_s, u"Teresa Ramos"_s, {u"12"_s}, password);
}

// The same codes as in addUsers, in the same order. The two lists are separate, so a user added
// there has to be added here by hand.
QStringList DemoData::userCodes()
{
    return {u"1001"_s, u"1002"_s, u"2001"_s};
}

// Any row counts, whatever hospital it names, so a database set up with real data also gives true.
// The query selects a constant because the existence of a row is all that matters.
bool DemoData::hasHospital(ado::Connection &connection)
{
    return !connection.Execute(u"SELECT 1 FROM PATIENT_DATA.tbHospitalInfo"_s).rows().isEmpty();
}

} // namespace hospitaldb
