/*
 * Checks clsResults and clsRequest, which turn a type given as text into one stored procedure call
 * and return the rows in a recordset. Each instance owns a single recordset, hands it out as a
 * shared pointer, refills it on the next fetch and closes it when the instance ends, so callers
 * see it change under them. Spies record the calls and can put an error in place of a result. Most
 * checks rest on the seeded row counts, which differ between fetches.
 */
#include "workspace/clsRequest.h"
#include "workspace/clsResults.h"

#include "support/WindowTest.h"

#include "platform/ado/Connection.h"
#include "platform/base/Error.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace {

class ResultClassesTest : public testsupport::WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Two X-ray rows against one ultrasound row: a count of 2 or 1 shows which fetch a shared
        // recordset holds at the moment.
        db().addXrayResult({.transNo = u"X1"_s, .idNum = u"300"_s, .hospNum = u"H1"_s});
        db().addXrayResult({.transNo = u"X2"_s, .idNum = u"300"_s, .hospNum = u"H1"_s});
        db().addImagingResult(u"2"_s, {.transNo = u"U1"_s, .idNum = u"300"_s, .hospNum = u"H1"_s});
        db().addImagingResult(u"3"_s, {.transNo = u"C1"_s, .idNum = u"300"_s, .hospNum = u"H1"_s});
        db().addRequest({.hospNum = u"H1"_s, .idNum = u"300"_s, .itemCode = u"P1"_s});
        db().addRequest({.hospNum = u"H1"_s,
                         .idNum = u"300"_s,
                         .itemCode = u"D1"_s,
                         .processDate = u"2025-01-06 10:00:00"_s});
        db().addVitalSigns({.idNum = u"300"_s});
    }
};

TEST_P(ResultClassesTest, EachTypeCallsItsProcedureWithItsValues)
{
    struct Case
    {
        // True sends the case to clsResults, false to clsRequest; both number their types from 1,
        // so the type alone would not tell them apart.
        bool results;
        QString type;
        QString database;
        QString procedure;
        QStringList values;
    };
    // Types 1 and 2 of clsRequest call the same procedure and differ only in the second value, "X"
    // or a single space, so the values have to be compared as well as the procedure.
    const QList<Case> cases{
        {true, u"1"_s, u"STATION"_s, u"Nurse_GetXray"_s, {u"300"_s}},
        {true, u"2"_s, u"STATION"_s, u"Nurse_GetUltra"_s, {u"300"_s}},
        {true, u"3"_s, u"STATION"_s, u"Nurse_GetCT"_s, {u"300"_s}},
        {false, u"1"_s, u"CLINICAL_AREA"_s, u"Nurse_CheckRequest"_s, {u"300"_s, u"X"_s}},
        {false, u"2"_s, u"CLINICAL_AREA"_s, u"Nurse_CheckRequest"_s, {u"300"_s, u" "_s}},
        {false, u"3"_s, u"CLINICAL_AREA"_s, u"Nurse_CheckStatus"_s, {u"300"_s, u"W"_s}},
        {false, u"4"_s, u"CLINICAL_AREA"_s, u"Nurse_VitalSigns"_s, {u"300"_s}},
    };
    // One spy per procedure: Nurse_CheckRequest serves two types.
    QHash<QString, testsupport::ProcedureSpy *> spies;
    for (const Case &c : cases) {
        if (!spies.contains(c.procedure))
            spies.insert(c.procedure, &spyOn(c.database, c.procedure));
    }
    // One instance of each class serves all its types in turn, so every fetch after the first
    // reuses a recordset that is already open.
    clsResults results;
    clsRequest requests;
    for (const Case &c : cases) {
        SCOPED_TRACE((c.procedure + u' ' + c.type).toStdString());
        testsupport::ProcedureSpy &spy = *spies.value(c.procedure);
        // Nurse_CheckRequest is called by two cases on one spy, so its count starts at 0 for the
        // first and at 1 for the second; only the rise by one is fixed.
        const qsizetype before = spy.calls().size();
        const std::shared_ptr<ado::Recordset> rs =
            c.results ? results.GetResults(db().connection(), u"300"_s, c.type)
                      : requests.GetRequests(connection(), u"300"_s, c.type);
        EXPECT_EQ(rs->State(), ado::Recordset::adStateOpen);
        ASSERT_EQ(spy.calls().size(), before + 1);
        EXPECT_EQ(spy.callTexts().constLast(), c.values);
    }
}

// A caller has to finish with one result before asking the same instance for the next, since both
// pointers lead to the same recordset.
TEST_P(ResultClassesTest, TwoFetchesOnOneInstanceShareOneRecordsetClosedBeforeItReopens)
{
    clsResults results;
    const std::shared_ptr<ado::Recordset> xray = results.GetResults(connection(), u"300"_s, u"1"_s);
    ASSERT_EQ(xray->RecordCount(), 2);
    const std::shared_ptr<ado::Recordset> ultrasound = results.GetResults(connection(), u"300"_s, u"2"_s);
    EXPECT_EQ(xray, ultrasound);
    EXPECT_EQ(xray->RecordCount(), 1) << "the first caller's recordset now holds the second fetch";

    // A fetch that fails after the close leaves it closed, not holding the earlier rows.
    spyOn(u"STATION"_s, u"Nurse_GetCT"_s).setResultFilter([](const ado::Recordset &) -> ado::Recordset {
        throw base::Error(base::Error::DatabaseFailure, u"lost"_s);
    });
    // The old rows are given up before the new call is made, so an error leaves the recordset
    // closed.
    EXPECT_THROW(results.GetResults(connection(), u"300"_s, u"3"_s), base::Error);
    EXPECT_EQ(xray->State(), ado::Recordset::adStateClosed);

    clsRequest requests;
    const std::shared_ptr<ado::Recordset> pending = requests.GetRequests(connection(), u"300"_s, u"2"_s);
    const std::shared_ptr<ado::Recordset> vitals = requests.GetRequests(connection(), u"300"_s, u"4"_s);
    EXPECT_EQ(pending, vitals);
    // The recordset obtained for type 2 now shows the vital signs' first column, as type 4 has
    // refilled it.
    EXPECT_EQ(pending->fieldNames().constFirst(), u"DATE/TIME"_s);
}

// Closing with nothing fetched must not throw, and it must not spoil the instance: the fetch that
// follows still returns both X-ray rows.
TEST_P(ResultClassesTest, CloseRecordsetBeforeAnyFetchDoesNothing)
{
    clsResults results;
    EXPECT_NO_THROW(results.CloseRecordset());
    clsRequest requests;
    EXPECT_NO_THROW(requests.CloseRecordset());
    EXPECT_EQ(results.GetResults(connection(), u"300"_s, u"1"_s)->RecordCount(), 2);
}

// The shared pointers keep the recordset objects alive beyond the inner scope, but not open.
// Whoever wants to read the rows must keep the instance as well.
TEST_P(ResultClassesTest, TheEndOfAnInstanceClosesTheRecordsetItHandedOut)
{
    std::shared_ptr<ado::Recordset> kept;
    std::shared_ptr<ado::Recordset> keptRequests;
    {
        clsResults results;
        kept = results.GetResults(connection(), u"300"_s, u"1"_s);
        clsRequest requests;
        keptRequests = requests.GetRequests(connection(), u"300"_s, u"1"_s);
        ASSERT_EQ(kept->State(), ado::Recordset::adStateOpen);
        ASSERT_EQ(keptRequests->State(), ado::Recordset::adStateOpen);
    }
    EXPECT_EQ(kept->State(), ado::Recordset::adStateClosed);
    EXPECT_EQ(keptRequests->State(), ado::Recordset::adStateClosed);
}

// The type is checked before the recordset is closed, so a refused type leaves the earlier 2 rows
// readable, whereas a fetch that fails later leaves it closed. Type 4 is one past the last of
// clsResults, type 5 one past the last of clsRequest.
TEST_P(ResultClassesTest, UnsupportedTypesAreRefusedAndLeaveTheRecordsetAsItWas)
{
    clsResults results;
    const std::shared_ptr<ado::Recordset> rs = results.GetResults(connection(), u"300"_s, u"1"_s);
    EXPECT_THROW(results.GetResults(connection(), u"300"_s, u"4"_s), base::Error);
    EXPECT_EQ(rs->RecordCount(), 2);
    clsRequest requests;
    EXPECT_THROW(requests.GetRequests(connection(), u"300"_s, u"5"_s), base::Error);
    // The type is a supported one here, so it is the null connection that is refused, with an
    // error and not a crash.
    EXPECT_THROW(requests.GetRequests(std::shared_ptr<ado::Connection>(), u"300"_s, u"1"_s), base::Error);
}

INSTANTIATE_TEST_SUITE_P(Engines, ResultClassesTest, testsupport::allEngines(), testsupport::engineName);

} // namespace
