/*
 * Loads the demo data into a fresh database and checks how many rows each result and request
 * procedure returns for a few known patients. The fixture fills the database before the test body
 * runs, and one table of expected counts drives the calls, so a change to the demo data shows up
 * as a wrong count under the patient it belongs to.
 */
#include "HospitalDbTest.h"

#include "platform/ado/ProcedureCall.h"
#include "platform/ado/Recordset.h"

using namespace Qt::StringLiterals;

namespace {

class DemoResultsTest : public HospitalDbTest
{
protected:
    void SetUp() override
    {
        // The base creates the database that db() dereferences, so it has to run before the demo
        // data is loaded.
        HospitalDbTest::SetUp();
        db().loadDemoData();
    }

    // Turns each pair into a named parameter and compares nothing but the number of rows; the
    // contents of the results are not checked here.
    int count(const QString &procedure, const QList<std::pair<QString, QString>> &values)
    {
        ado::ProcedureCall call(procedure);
        for (const auto &[name, value] : values)
            call.set(name, value);
        return connection().ExecuteProcedure(call).RecordCount();
    }
};

// What the services window shows for the demo patients the README names.
TEST_P(DemoResultsTest, DemoPatientsHaveTheResultsAndRequestsTheirTourShows)
{
    struct Case
    {
        QString hospNum;
        QString idNum;
        int xray, ultrasound, ct, heart, rehabilitation, lab, pending, processed;
    };
    const QList<Case> cases{
        {u"1000001"_s, u"500101B"_s, 1, 1, 1, 1, 1, 2, 2, 1},
        {u"1000002"_s, u"300101"_s, 3, 2, 1, 0, 0, 1, 0, 1},
        {u"1000009"_s, u"500104B"_s, 0, 0, 0, 0, 0, 1, 1, 0},
        {u"1000005"_s, u"500102B"_s, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.idNum.toStdString());
        const QList<std::pair<QString, QString>> idNum{{u"IdNum"_s, c.idNum}};
        EXPECT_EQ(count(u"STATION..Nurse_GetXray"_s, idNum), c.xray);
        EXPECT_EQ(count(u"STATION..Nurse_GetUltra"_s, idNum), c.ultrasound);
        EXPECT_EQ(count(u"STATION..Nurse_GetCT"_s, idNum), c.ct);
        EXPECT_EQ(count(u"Nurse_GetHrt"_s, idNum), c.heart);
        EXPECT_EQ(count(u"Nurse_GetPT"_s, idNum), c.rehabilitation);
        EXPECT_EQ(count(u"PATIENT_DATA..sp_AOPD_ViewLabExams"_s,
                        {{u"HospNum"_s, c.hospNum}, {u"IdNum"_s, c.idNum}}),
                  c.lab);
        // Type "2" is held against pending and "1" against processed: for 500101B that is 2 and 1.
        EXPECT_EQ(count(u"STATION..Nurse_GetRequests"_s, {{u"IdNum"_s, c.idNum}, {u"Type"_s, u"2"_s}}),
                  c.pending);
        EXPECT_EQ(count(u"STATION..Nurse_GetRequests"_s, {{u"IdNum"_s, c.idNum}, {u"Type"_s, u"1"_s}}),
                  c.processed);
    }
}

VEKU_ON_BOTH_ENGINES(DemoResultsTest);

} // namespace
