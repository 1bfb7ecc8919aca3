/*
 * Generates a population of 400 and checks it from two sides: the counts the generator reports
 * against the rows in the tables, and the long lists of its busy patient against the procedures
 * that read them. The expected lengths come from the generator's own constants, so they follow
 * when those change.
 */
#include "HospitalDbTest.h"

#include "hospitaldb/PatientGenerator.h"

#include "platform/ado/ProcedureCall.h"
#include "platform/ado/Recordset.h"

using namespace Qt::StringLiterals;
using hospitaldb::PatientGenerator;

namespace {

class GeneratedResultsTest : public HospitalDbTest
{
};

TEST_P(GeneratedResultsTest, TheBusyPatientHasTheLongListsAndTheCountsMatchTheTables)
{
    const PatientGenerator::Counts counts = PatientGenerator::generate(connection(), 400);
    EXPECT_EQ(db().count(u"STATION.tbNurseLogBook"_s), counts.requests);
    EXPECT_EQ(db().count(u"STATION.tbRadiologyResult"_s) + db().count(u"CLINICAL_AREA.tbHeartResult"_s) +
                  db().count(u"CLINICAL_AREA.tbRehabResult"_s) + db().count(u"PATIENT_DATA.tbLabExam"_s),
              counts.results);

    const QString idNum = PatientGenerator::busyIdNum();
    const auto rowsOf = [&](const QString &procedure, const QString &type = {}) {
        // Type is set only when given, since the result procedures are called with IdNum alone.
        ado::ProcedureCall call(procedure);
        call.set(u"IdNum"_s, idNum);
        if (!type.isEmpty())
            call.set(u"Type"_s, type);
        return connection().ExecuteProcedure(call).RecordCount();
    };
    const int perKind = PatientGenerator::BusyResultsPerKind;
    EXPECT_EQ(rowsOf(u"STATION..Nurse_GetXray"_s), perKind);
    EXPECT_EQ(rowsOf(u"STATION..Nurse_GetUltra"_s), perKind + 1)
        << "and the ultrasound every VEKU patient has";
    EXPECT_EQ(rowsOf(u"STATION..Nurse_GetCT"_s), perKind);
    EXPECT_EQ(rowsOf(u"Nurse_GetHrt"_s), perKind);
    EXPECT_EQ(rowsOf(u"Nurse_GetPT"_s), perKind);
    EXPECT_EQ(connection()
                  .ExecuteProcedure(ado::ProcedureCall(u"PATIENT_DATA..sp_AOPD_ViewLabExams"_s)
                                        .set(u"HospNum"_s, PatientGenerator::busyHospNum())
                                        .set(u"IdNum"_s, idNum))
                  .RecordCount(),
              perKind + 1);
    // Types "2" and "1" together must give the whole list. The four requests beyond BusyRequests
    // are split evenly: with 10 busy requests there would be 14 in all, 7 of them under type "2".
    EXPECT_EQ(rowsOf(u"STATION..Nurse_GetRequests"_s, u"2"_s) +
                  rowsOf(u"STATION..Nurse_GetRequests"_s, u"1"_s),
              PatientGenerator::BusyRequests + 4);
    EXPECT_EQ(rowsOf(u"STATION..Nurse_GetRequests"_s, u"2"_s), PatientGenerator::BusyRequests / 2 + 2);
}

VEKU_ON_BOTH_ENGINES(GeneratedResultsTest);

} // namespace
