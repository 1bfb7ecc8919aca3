/*
 * Checks the procedures that read a patient's stays: the list of confinement periods, the results
 * of one stay by type, its posted medicines, and the full admission and out-patient records. The
 * fixture seeds two patients and their stays, each test adds the rows it needs, calls a procedure
 * through the connection and compares whole columns as text. Comparing whole columns covers row
 * order, date format and nulls together. Rows of another stay or patient are added alongside, so a
 * missing filter shows up as an extra value.
 */
#include "HospitalDbTest.h"

#include "platform/ado/ProcedureCall.h"
#include "platform/base/Error.h"

using namespace Qt::StringLiterals;

namespace {

// Finds the column without regard to case and returns its values in row order. A missing column
// gives a single marker entry instead of an index out of range, so the failed comparison names the
// column. Nulls become a marker of their own and cannot be taken for empty text.
QStringList column(const ado::Recordset &rows, const QString &name)
{
    QStringList values;
    int index = 0;
    // The bound has to be tested first, because the name at this index exists only while the index
    // is below the field count.
    while (index < rows.FieldCount() && rows.fieldNames().at(index).compare(name, Qt::CaseInsensitive) != 0)
        ++index;
    if (index == rows.FieldCount())
        return {u"<no column "_s + name + u'>'};
    for (const QList<ado::Variant> &row : rows.rows())
        values << (row.at(index).isNull() ? u"<null>"_s : row.at(index).toText());
    return values;
}

// H1 has three stays, one admission and two out-patient registrations, all on different dates, so
// their order is unambiguous. The stay of H2 must not appear in any list for H1.
class ConfinementProceduresTest : public HospitalDbTest
{
protected:
    void SetUp() override
    {
        HospitalDbTest::SetUp();
        db().addPatient({.hospNum = u"H1"_s, .lastName = u"Reyes"_s});
        db().addPatient({.hospNum = u"H2"_s, .lastName = u"Other"_s});
        // No discharge date is given, so this is the open stay, whose discharge shows as null in
        // the period list.
        db().addAdmission({.idNum = u"300101"_s,
                           .hospNum = u"H1"_s,
                           .admDate = u"2025-01-04 14:20:00"_s,
                           .roomId = u"W3-12"_s});
        db().addOutPatient({.idNum = u"500051B"_s,
                            .hospNum = u"H1"_s,
                            .admDate = u"2024-12-02 10:00:00"_s,
                            .dischargeDate = u"2024-12-02 15:30:00"_s});
        // Type E is what makes this stay show ER as its room, where the registration above, added
        // without a type, shows OPD.
        db().addOutPatient({.idNum = u"700051B"_s,
                            .hospNum = u"H1"_s,
                            .patientType = u"E"_s,
                            .admDate = u"2024-08-14 21:10:00"_s,
                            .dischargeDate = u"2024-08-15 04:30:00"_s});
        db().addOutPatient({.idNum = u"500099B"_s, .hospNum = u"H2"_s, .admDate = u"2025-01-05 08:00:00"_s});
    }

    // A null date string asks for all stays; otherwise the list holds the stays admitted up to
    // that moment.
    ado::Recordset periods(const QString &hospNum, const QString &admissionDate)
    {
        return connection().ExecuteProcedure(ado::ProcedureCall(u"PATIENT_DATA..sp_GetConfinementPeriod"_s)
                                                 .set(u"HospNum"_s, hospNum)
                                                 .set(u"AdmissionDate"_s, admissionDate));
    }

    // The type selects the kind of result: 1 medications, 2 X-ray, 3 ultrasound, 4 CT.
    ado::Recordset results(const QString &idNum, const QString &type)
    {
        return connection().ExecuteProcedure(ado::ProcedureCall(u"STATION..sp_GetConfinementResults"_s)
                                                 .set(u"IdNum"_s, idNum)
                                                 .set(u"ResultType"_s, type));
    }
};

TEST_P(ConfinementProceduresTest, ListsEveryStayNewestFirstWhenNoDateIsGiven)
{
    // The number is passed with a trailing space and must still find the patient.
    const ado::Recordset rows = periods(u"H1 "_s, QString());
    // The column names are part of the result and are compared letter by letter, Admision
    // included.
    EXPECT_EQ(rows.fieldNames(), (QStringList{u"Admision No."_s, u"Admision Date/Time"_s,
                                              u"Discharged Date/Time"_s, u"Room"_s}));
    EXPECT_EQ(column(rows, u"Admision No."_s), (QStringList{u"300101"_s, u"500051B"_s, u"700051B"_s}));
    // Dates come back as month/day/year with hours and minutes: 2025-01-04 14:20:00 becomes
    // 01/04/2025 14:20.
    EXPECT_EQ(column(rows, u"Admision Date/Time"_s),
              (QStringList{u"01/04/2025 14:20"_s, u"12/02/2024 10:00"_s, u"08/14/2024 21:10"_s}));
    EXPECT_EQ(column(rows, u"Discharged Date/Time"_s),
              (QStringList{u"<null>"_s, u"12/02/2024 15:30"_s, u"08/15/2024 04:30"_s}));
    EXPECT_EQ(column(rows, u"Room"_s), (QStringList{u"W3-12"_s, u"OPD"_s, u"ER"_s}));
}

TEST_P(ConfinementProceduresTest, WithADateListsTheStaysAdmittedUpToIt)
{
    // The limit is inclusive to the minute: 10:00 on 2 December still lists the stay admitted at
    // 10:00:00, and 09:59 leaves only the one from August. The last case uses the year-first form
    // and lies before every stay, so it gives an empty list.
    const struct
    {
        QString date;
        QStringList expected;
    } cases[] = {{u"12/02/2024 10:00"_s, {u"500051B"_s, u"700051B"_s}},
                 {u"12/02/2024 09:59"_s, {u"700051B"_s}},
                 {u"01/04/2025 14:20"_s, {u"300101"_s, u"500051B"_s, u"700051B"_s}},
                 {u"2024-01-01"_s, {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.date.toStdString());
        EXPECT_EQ(column(periods(u"H1"_s, c.date), u"Admision No."_s), c.expected);
    }
    // Text that is no date raises an error and is not treated as if no date had been given.
    EXPECT_THROW(periods(u"H1"_s, u"yesterday"_s), base::Error);
}

TEST_P(ConfinementProceduresTest, GivesEachResultTypeItsOwnRows)
{
    // The medications are added out of date order, one of them with no date at all, so the sorted
    // result cannot come from insertion order.
    db().addMedication({.idNum = u"300101"_s,
                        .transdate = u"2025-01-05"_s,
                        .drugName = u"Paracetamol"_s,
                        .dosage = u"500 mg"_s,
                        .quantity = 12});
    db().addMedication({.idNum = u"300101"_s, .transdate = std::nullopt, .drugName = u"Heparin"_s});
    db().addMedication({.idNum = u"300101"_s,
                        .transdate = u"2025-01-04"_s,
                        .drugName = u"Cefazolin"_s,
                        .quantity = std::nullopt});
    db().addMedication({.idNum = u"500051B"_s, .drugName = u"Elsewhere"_s});
    // The hospital number here is not that of the stay's patient, yet the rows are expected below,
    // so results are found by the stay number alone.
    db().addXrayResult(
        {.transNo = u"X1"_s, .idNum = u"300101"_s, .hospNum = u"1000002"_s, .examName = u"Chest PA"_s});
    // The kind passed when adding is one lower than the result type that reads it back: 2 here is
    // type 3, and 3 below is type 4.
    db().addImagingResult(u"2"_s, {.transNo = u"U1"_s,
                                   .idNum = u"300101"_s,
                                   .hospNum = u"1000002"_s,
                                   .examName = u"Abdomen ultrasound"_s,
                                   .transDate = u"2025-01-05 10:00:00"_s,
                                   .interpretation = u"Small kidneys"_s});
    db().addImagingResult(
        u"3"_s,
        {.transNo = u"C1"_s, .idNum = u"300101"_s, .hospNum = u"1000002"_s, .examName = u"CT abdomen"_s});

    const ado::Recordset medications = results(u"300101"_s, u"1"_s);
    EXPECT_EQ(medications.fieldNames(),
              (QStringList{u"Transdate"_s, u"Drug Name"_s, u"Dosage"_s, u"Quantity"_s}));
    // Sorted by date with the undated row last. Database engines differ in where nulls sort by
    // default, so the order has to hold on both.
    EXPECT_EQ(column(medications, u"Drug Name"_s),
              (QStringList{u"Cefazolin"_s, u"Paracetamol"_s, u"Heparin"_s}));
    EXPECT_EQ(column(medications, u"Transdate"_s),
              (QStringList{u"01/04/2025"_s, u"01/05/2025"_s, u"<null>"_s}));
    // A quantity given as null stays null, while Heparin, added without one, reads 1.
    EXPECT_EQ(column(medications, u"Quantity"_s), (QStringList{u"<null>"_s, u"12"_s, u"1"_s}));

    const ado::Recordset ultrasound = results(u"300101"_s, u"3"_s);
    EXPECT_EQ(ultrasound.fieldNames(), (QStringList{u"Examination"_s, u"Exam. Date"_s, u"Interpretation"_s}));
    EXPECT_EQ(column(ultrasound, u"Examination"_s), QStringList{u"Abdomen ultrasound"_s});
    // The examination was stored with a time of 10:00, and only the date is shown.
    EXPECT_EQ(column(ultrasound, u"Exam. Date"_s), QStringList{u"01/05/2025"_s});
    EXPECT_EQ(column(results(u"300101"_s, u"2"_s), u"Examination"_s), QStringList{u"Chest PA"_s});
    EXPECT_EQ(column(results(u"300101"_s, u"4"_s), u"Examination"_s), QStringList{u"CT abdomen"_s});
    EXPECT_EQ(column(results(u"300101"_s, u"4"_s), u"Interpretation"_s), QStringList{u"<null>"_s});
    // A stay without results of a valid type gives no rows, whereas a type outside the list is an
    // error.
    EXPECT_EQ(results(u"500051B"_s, u"2"_s).RecordCount(), 0);
    EXPECT_THROW(results(u"300101"_s, u"5"_s), base::Error);
}

TEST_P(ConfinementProceduresTest, PostedMedicinesAreThoseOfTheStayMarkedPosted)
{
    // A medication counts as posted unless the row says otherwise, so only the second row tests
    // the posted filter and the third tests the stay filter.
    db().addMedication({.idNum = u"300101"_s, .drugName = u"Posted"_s});
    db().addMedication({.idNum = u"300101"_s, .drugName = u"Not yet"_s, .posted = false});
    db().addMedication({.idNum = u"500051B"_s, .drugName = u"Other stay"_s});
    const ado::Recordset rows = connection().ExecuteProcedure(
        ado::ProcedureCall(u"STATION..Nurse_GetPostedMedicines"_s).set(u"IdNum"_s, u"300101 "_s));
    EXPECT_EQ(column(rows, u"DrugName"_s), QStringList{u"Posted"_s});
}

TEST_P(ConfinementProceduresTest, StayRecordsCarryThePersonalDataDoctorsAndHistory)
{
    db().addPatient({.hospNum = u"H3"_s,
                     .lastName = u"Cruz"_s,
                     .firstName = u"Maria"_s,
                     .middleName = u"Santos"_s,
                     .birthDate = u"1961-03-14"_s,
                     .houseStreet = u"  12 Rizal Avenue"_s,
                     .town = u"Eastport"_s,
                     .province = u"Laguna"_s});
    db().setPersonalData({.hospNum = u"H3"_s,
                          .civilStatus = u"Married"_s,
                          .birthPlace = u" Eastport "_s,
                          .nationality = u"Filipino"_s,
                          .religion = u"Roman Catholic"_s,
                          .spouse = u"Juan Cruz"_s,
                          .father = u"Ramon Santos"_s,
                          .mother = u"Elena Santos"_s});
    // The middle name is cut to an initial, giving Ramon A. Santiago; the second doctor has none
    // and must read Liza Ocampo with no gap.
    db().addDoctor({u"D1"_s, u"Santiago"_s, u"Ramon"_s, u"Abad"_s});
    db().addDoctor({u"D2"_s, u"Ocampo"_s, u"Liza"_s});
    db().addAdmission({.idNum = u"300200"_s, .hospNum = u"H3"_s, .admDate = u"2025-01-04 14:20:00"_s});
    db().setAdmissionHistory(u"300200"_s, u"D1"_s, u"D2"_s, u"Peritonitis"_s, u"Abdominal pain"_s,
                             u"Peritonitis, resolved"_s);
    db().addOutPatient({.idNum = u"500200B"_s, .hospNum = u"H3"_s, .age = u"63"_s});
    // The diagnosis is given as a code and as text, and the record is expected to show the text.
    db().setOutPatientHistory(u"500200B"_s, u"D2"_s, u"Review"_s, u"N18.5"_s, u"Chronic kidney disease"_s);

    const ado::Recordset admission = connection().ExecuteProcedure(
        ado::ProcedureCall(u"PATIENT_DATA..sp_GetAdmissionRecord"_s).set(u"IdNum"_s, u"300200"_s));
    ASSERT_EQ(admission.RecordCount(), 1);
    // The leading spaces of the street and the spaces around the birth place come back untouched,
    // and the address parts are joined with a comma and a space. The age of 63 fits a birth on 14
    // March 1961 and an admission on 4 January 2025, before that year's birthday.
    const std::pair<QString, QString> expected[] = {
        {u"HospNum"_s, u"H3"_s},
        {u"AdmDate"_s, u"01/04/2025 14:20"_s},
        {u"Age"_s, u"63"_s},
        {u"BirthDate"_s, u"03/14/1961"_s},
        {u"CivilStatus"_s, u"Married"_s},
        {u"CompleteAddress"_s, u"  12 Rizal Avenue, Eastport, Laguna"_s},
        {u"BirthPlace"_s, u" Eastport "_s},
        {u"Nationality"_s, u"Filipino"_s},
        {u"Religion"_s, u"Roman Catholic"_s},
        {u"SpouseName"_s, u"Juan Cruz"_s},
        {u"FatherName"_s, u"Ramon Santos"_s},
        {u"MotherName"_s, u"Elena Santos"_s},
        {u"Doctor1"_s, u"Ramon A. Santiago"_s},
        {u"AdmittingDoctor"_s, u"Liza Ocampo"_s},
        {u"AdmittingDiagnosis"_s, u"Peritonitis"_s},
        {u"ChiefComplaint"_s, u"Abdominal pain"_s},
        {u"FinalDiagnosis"_s, u"Peritonitis, resolved"_s},
    };
    // The field name goes into the failure message, since all the fields share this one line.
    for (const auto &[name, value] : expected)
        EXPECT_EQ(admission.Fields(name).Value().toText(), value) << name.toStdString();

    const auto outPatient = [this](const QString &hospNum) {
        return connection().ExecuteProcedure(ado::ProcedureCall(u"PATIENT_DATA..sp_GetOutPatientRecord"_s)
                                                 .set(u"IdNum"_s, u"500200B"_s)
                                                 .set(u"HospNum"_s, hospNum));
    };
    const ado::Recordset registration = outPatient(u"H3 "_s);
    ASSERT_EQ(registration.RecordCount(), 1);
    EXPECT_EQ(registration.Fields(u"Doctor1"_s).Value().toText(), u"Liza Ocampo"_s);
    EXPECT_EQ(registration.Fields(u"ChiefComplaint"_s).Value().toText(), u"Review"_s);
    EXPECT_EQ(registration.Fields(u"FinalDiagnosis"_s).Value().toText(), u"Chronic kidney disease"_s);
    // An out-patient registration has no admitting doctor, but the field still exists and reads as
    // empty text.
    EXPECT_EQ(registration.Fields(u"AdmittingDoctor"_s).Value().toText(), QString());
    // The registration number is right but the patient is not, and both must match for a row to
    // come back.
    EXPECT_EQ(outPatient(u"H1"_s).RecordCount(), 0);
}

VEKU_ON_BOTH_ENGINES(ConfinementProceduresTest);

} // namespace
