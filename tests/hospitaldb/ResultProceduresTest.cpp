/*
 * Runs the procedures that list a patient's imaging, heart station, rehabilitation and laboratory
 * results and compares what they return with literal texts. A test seeds rows through db(), builds
 * a ProcedureCall and executes it on the fixture's connection. Column names are read straight from
 * the recordset, cell contents through rows(), so a call checked for both is executed twice. Rows
 * of other admissions are seeded beside the wanted ones, so that a lost filter shows up as surplus
 * rows.
 */
#include "HospitalDbTest.h"

#include "platform/ado/ProcedureCall.h"
#include "platform/ado/Recordset.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

class ResultProceduresTest : public HospitalDbTest
{
protected:
    // Turns the whole recordset into text, so one comparison covers the number of rows, their
    // order and every cell. Only the text of a value is compared, not its type, and the column
    // names are lost, which is why the tests check fieldNames() separately.
    QList<QStringList> rows(const ado::ProcedureCall &call)
    {
        const ado::Recordset rs = connection().ExecuteProcedure(call);
        QList<QStringList> texts;
        for (const QList<ado::Variant> &row : rs.rows()) {
            QStringList cells;
            for (const ado::Variant &value : row)
                cells << value.toText();
            texts << cells;
        }
        return texts;
    }
};

// The type is the code handed to addImagingResult and also the prefix of the seeded numbers; the
// procedure is the one that must list that type and no other.
struct RadiologyCase
{
    const char *type;
    const char *procedure;
};

TEST_P(ResultProceduresTest, EachRadiologyProcedureListsItsOwnKindOfTheAdmissionNewestFirst)
{
    const QList<RadiologyCase> cases{
        {"1", "STATION..Nurse_GetXray"}, {"2", "STATION..Nurse_GetUltra"}, {"3", "STATION..Nurse_GetCT"}};
    for (const RadiologyCase &kind : cases) {
        const QString type = QString::fromLatin1(kind.type);
        // The older examination goes in first, so rows returned in the order of insertion would
        // fail the expectation. The prefix keeps the numbers of the kinds apart: type 1 gets 101,
        // 102 and 103, type 2 gets 201, 202 and 203.
        db().addImagingResult(type, {.transNo = type + u"01"_s,
                                     .idNum = u"300"_s,
                                     .hospNum = u"H1"_s,
                                     .examName = u"OLDER"_s,
                                     .transDate = u"2025-01-02 09:00:00"_s,
                                     .doctorLastName = u"REYES"_s,
                                     .doctorFirstName = u"ANA"_s,
                                     .doctorMiddleName = u"LIM"_s,
                                     .interpretation = u"Normal."_s});
        // Sets neither doctor nor interpretation; those cells are expected as empty text, and the
        // row must still be listed.
        db().addImagingResult(type, {.transNo = type + u"02"_s,
                                     .idNum = u"300"_s,
                                     .hospNum = u"H1"_s,
                                     .examName = u"NEWER"_s,
                                     .transDate = u"2025-01-05 09:00:00"_s});
        // Belongs to admission 301, so it must stay out of the lists asked for 300.
        db().addImagingResult(type, {.transNo = type + u"03"_s, .idNum = u"301"_s, .hospNum = u"H2"_s});
    }
    // A second loop, because all three kinds have to be stored before the first query. With one
    // kind at a time, the first procedure could not be caught returning rows of the later kinds.
    for (const RadiologyCase &kind : cases) {
        SCOPED_TRACE(kind.procedure);
        const QString type = QString::fromLatin1(kind.type);
        const ado::ProcedureCall call =
            ado::ProcedureCall(QString::fromLatin1(kind.procedure)).set(u"IdNum"_s, u"300"_s);
        // The comparison is exact in order and letter case, so "Interpretation" in capitals would
        // fail.
        EXPECT_EQ(
            connection().ExecuteProcedure(call).fieldNames(),
            (QStringList{u"TRANS. NO"_s, u"EXAM. NAME"_s, u"TRANS. DATE"_s, u"RESULT DATE"_s,
                         u"DR. LASTNAME"_s, u"DR. FIRSTNAME"_s, u"DR. MIDDLENAME"_s, u"Interpretation"_s}));
        // The outer list is ordered: 02 of 5 January comes before 01 of 2 January. The result date
        // is not set when seeding, so 2025-01-06 15:00:00 rests on the seeding default.
        EXPECT_EQ(rows(call), (QList<QStringList>{{type + u"02"_s, u"NEWER"_s, u"2025-01-05 09:00:00"_s,
                                                   u"2025-01-06 15:00:00"_s, u""_s, u""_s, u""_s, u""_s},
                                                  {type + u"01"_s, u"OLDER"_s, u"2025-01-02 09:00:00"_s,
                                                   u"2025-01-06 15:00:00"_s, u"REYES"_s, u"ANA"_s, u"LIM"_s,
                                                   u"Normal."_s}}));
    }
}

TEST_P(ResultProceduresTest, RadiologyMatchesTheAdmissionNumberExactly)
{
    db().addXrayResult({.transNo = u"X1"_s, .idNum = u"300"_s, .hospNum = u"H1"_s});
    // The number is not trimmed: " 300 " finds nothing. The next check finds the same row by
    // "300", which proves that the spaces, and not a missing row, made the first result empty.
    EXPECT_TRUE(rows(ado::ProcedureCall(u"STATION..Nurse_GetXray"_s).set(u"IdNum"_s, u" 300 "_s)).isEmpty());
    EXPECT_EQ(rows(ado::ProcedureCall(u"STATION..Nurse_GetXray"_s).set(u"IdNum"_s, u"300"_s)).size(), 1);
}

TEST_P(ResultProceduresTest, HeartStationResultsCarryTheirNamedColumns)
{
    // The cardiologist and both dates are left out here: the first is expected as empty text, the
    // dates as the seeding defaults.
    db().addHeartResult({.requestNo = u"HR1"_s,
                         .idNum = u"300"_s,
                         .hospNum = u"H1"_s,
                         .examName = u"ECG"_s,
                         .form = u"12-LEAD"_s,
                         .attendingDoctor = u"DR. CRUZ"_s});
    db().addHeartResult({.requestNo = u"HR2"_s, .idNum = u"301"_s, .hospNum = u"H2"_s});
    // Called without a database in front of the name, unlike the STATION procedures above, so the
    // bare name has to resolve as well.
    const ado::ProcedureCall call = ado::ProcedureCall(u"Nurse_GetHrt"_s).set(u"IdNum"_s, u"300"_s);
    EXPECT_EQ(connection().ExecuteProcedure(call).fieldNames(),
              (QStringList{u"REQUEST NO."_s, u"EXAMINATION NAME"_s, u"TRANS. DATE"_s, u"RESULT DATE"_s,
                           u"Form"_s, u"ATTN. DOCTOR"_s, u"CARDIOLOGIST"_s}));
    EXPECT_EQ(rows(call),
              (QList<QStringList>{{u"HR1"_s, u"ECG"_s, u"2025-01-06 09:00:00"_s, u"2025-01-06 15:00:00"_s,
                                   u"12-LEAD"_s, u"DR. CRUZ"_s, u""_s}}));
}

TEST_P(ResultProceduresTest, RehabilitationResultsCarryTheirNamedColumns)
{
    db().addPTResult({.refNo = u"PT1"_s,
                      .requestNo = u"R9"_s,
                      .idNum = u"300"_s,
                      .hospNum = u"H1"_s,
                      .examName = u"GAIT TRAINING"_s,
                      .result = u"Improving"_s,
                      .code = u"PT01"_s});
    const ado::ProcedureCall call = ado::ProcedureCall(u"Nurse_GetPT"_s).set(u"IdNum"_s, u"300"_s);
    // The mixed case of "result" and "Code" is part of the expectation.
    EXPECT_EQ(
        connection().ExecuteProcedure(call).fieldNames(),
        (QStringList{u"REF. NO"_s, u"REQ. NO"_s, u"EXAM. NAME"_s, u"RESULT DATE"_s, u"result"_s, u"Code"_s}));
    EXPECT_EQ(rows(call), (QList<QStringList>{{u"PT1"_s, u"R9"_s, u"GAIT TRAINING"_s,
                                               u"2025-01-06 15:00:00"_s, u"Improving"_s, u"PT01"_s}}));
}

TEST_P(ResultProceduresTest, LabExamsListTheResultedExamsOfThePatientsAdmission)
{
    // Of the three exams only this one may be listed, as it has a result and belongs to both the
    // patient and the admission asked for.
    db().addLabExam({.hospNum = u"H1"_s,
                     .idNum = u"300"_s,
                     .requestNum = u"L1"_s,
                     .labExamId = u"CBC"_s,
                     .labExam = u"COMPLETE BLOOD COUNT"_s,
                     .sectionName = u"HEMATOLOGY"_s,
                     .refNum = u"C10D"_s});
    // An explicit nullopt is needed to get an exam without a result, since L1, which sets no date,
    // is expected with 2025-01-06 12:00:00.
    db().addLabExam({.hospNum = u"H1"_s,
                     .idNum = u"300"_s,
                     .requestNum = u"L2"_s,
                     .labExamId = u"FBS"_s,
                     .resultDate = std::nullopt});
    // Same patient but admission 299: a query that filtered by HospNum alone would list it too.
    db().addLabExam({.hospNum = u"H1"_s, .idNum = u"299"_s, .requestNum = u"L3"_s, .labExamId = u"FBS"_s});
    const ado::ProcedureCall call = ado::ProcedureCall(u"PATIENT_DATA..sp_AOPD_ViewLabExams"_s)
                                        .set(u"HospNum"_s, u"H1"_s)
                                        .set(u"IdNum"_s, u"300"_s);
    EXPECT_EQ(connection().ExecuteProcedure(call).fieldNames(),
              (QStringList{u"ID Number"_s, u"RequestNum"_s, u"Resultdate"_s, u"LabExamID"_s, u"LabExam"_s,
                           u"SectionName"_s, u"RefNum"_s}));
    EXPECT_EQ(rows(call), (QList<QStringList>{{u"300"_s, u"L1"_s, u"2025-01-06 12:00:00"_s, u"CBC"_s,
                                               u"COMPLETE BLOOD COUNT"_s, u"HEMATOLOGY"_s, u"C10D"_s}}));
}

// TEST_P cases run only for the parameters of an instantiation, so the suite needs this line.
VEKU_ON_BOTH_ENGINES(ResultProceduresTest);

} // namespace
