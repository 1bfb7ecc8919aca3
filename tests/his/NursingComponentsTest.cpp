/*
 * Checks the components that fetch a patient's requests and results for the nurses' side, and
 * above all which connection they work on. Given a connection string, a component opens a
 * connection of its own and keeps it for the next call with the same string; given a connection
 * object, it uses that one and opens none. The type code selects the list or stored procedure, and
 * the procedure spies show which one was reached and with what argument.
 */
#include "HisTest.h"

#include "his/NursingRequestComponent.h"
#include "his/NursingResultsComponent.h"
#include "platform/ado/Connection.h"
#include "platform/base/Error.h"

using namespace Qt::StringLiterals;

namespace {

class NursingComponentsTest : public HisTest
{
protected:
    void SetUp() override
    {
        HisTest::SetUp();
        // One result of each kind under the same registration, so the transaction number in a row
        // tells which procedure produced it: X1, U1 or C1.
        db().addXrayResult(
            {.transNo = u"X1"_s, .idNum = u"300"_s, .hospNum = u"H1"_s, .examName = u"CHEST PA"_s});
        db().addImagingResult(u"2"_s, {.transNo = u"U1"_s, .idNum = u"300"_s, .hospNum = u"H1"_s});
        db().addImagingResult(u"3"_s, {.transNo = u"C1"_s, .idNum = u"300"_s, .hospNum = u"H1"_s});
        db().addRequest(
            {.hospNum = u"H1"_s, .idNum = u"300"_s, .itemCode = u"P1"_s, .description = u"PENDING"_s});
        // The process date is what sets this request apart from the pending one above; type 1
        // lists this one and type 2 the other.
        db().addRequest({.hospNum = u"H1"_s,
                         .idNum = u"300"_s,
                         .itemCode = u"D1"_s,
                         .description = u"PROCESSED"_s,
                         .processDate = u"2025-01-06 10:00:00"_s});
    }
};

TEST_P(NursingComponentsTest, RequestsComeByTypeOnOneConnectionOfItsOwnPerConnectionString)
{
    his::NursingRequestComponent component;
    QString idNum = u"300"_s;
    ado::Recordset pending = component.GetRequests(db().connectionString(), idNum, u"2"_s);
    const std::shared_ptr<ado::Connection> first = component.ownConnection();
    ASSERT_TRUE(first);
    // Although the string names the same database, the component must not pick up the fixture's
    // connection.
    EXPECT_NE(first, db().connection());
    ASSERT_FALSE(pending.Eof());
    EXPECT_EQ(pending.Fields(u"ITEM DESCRIPTION"_s).Value().toText(), u"PENDING"_s);
    ado::Recordset processed = component.GetRequests(db().connectionString(), idNum, u"1"_s);
    EXPECT_EQ(processed.Fields(u"ITEM DESCRIPTION"_s).Value().toText(), u"PROCESSED"_s);
    EXPECT_EQ(component.ownConnection(), first) << "one connection per connection string, reused";
    EXPECT_EQ(idNum, u"300"_s);

    // Another string (the same databases as another user would name them) opens another one.
    component.GetRequests(db().connectionString() + u";"_s, idNum, u"2"_s);
    // The added semicolon changes only the text of the string. The comparison is by text, so even
    // this opens a new connection.
    EXPECT_NE(component.ownConnection(), first);
}

TEST_P(NursingComponentsTest, ResultsByConnectionStringReuseOneConnectionOfTheirOwn)
{
    his::NursingResultsComponent component;
    EXPECT_EQ(component.GetResults(db().connectionString(), u"300"_s, u"1"_s).RecordCount(), 1);
    const std::shared_ptr<ado::Connection> first = component.ownConnection();
    ASSERT_TRUE(first);
    EXPECT_EQ(component.GetResults(db().connectionString(), u"300"_s, u"1"_s).RecordCount(), 1);
    EXPECT_EQ(component.ownConnection(), first);
}

TEST_P(NursingComponentsTest, ResultsByConnectionObjectRunOnThatConnection)
{
    his::NursingResultsComponent component;
    // The spy records the calls of the procedure, which still returns its real rows, as the check
    // on U1 shows.
    testsupport::ProcedureSpy &spy = spyOn(u"STATION"_s, u"Nurse_GetUltra"_s);
    const ado::Recordset rs = component.GetResults(db().connection(), u"300"_s, u"2"_s);
    EXPECT_EQ(rs.Fields(u"TRANS. NO"_s).Value().toText(), u"U1"_s);
    EXPECT_EQ(spy.calls().size(), 1);
    EXPECT_FALSE(component.ownConnection()) << "no connection of its own for a caller's connection";
    // The null pointer is given its type so that the overload for a connection object is chosen;
    // it must be refused with an error.
    EXPECT_THROW(component.GetResults(std::shared_ptr<ado::Connection>(), u"300"_s, u"2"_s), base::Error);
}

TEST_P(NursingComponentsTest, EachResultTypeReachesItsProcedureWithTheAdmissionNumberTrimmed)
{
    struct Case
    {
        QString type;
        QString procedure;
        QString transNo;
    };
    const QList<Case> cases{{u"1"_s, u"Nurse_GetXray"_s, u"X1"_s},
                            {u"2"_s, u"Nurse_GetUltra"_s, u"U1"_s},
                            {u"3"_s, u"Nurse_GetCT"_s, u"C1"_s}};
    his::NursingResultsComponent component;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.procedure.toStdString());
        testsupport::ProcedureSpy &spy = spyOn(u"STATION"_s, c.procedure);
        // The spaces around the number differ between the two calls, and both must reach the
        // procedure as plain "300".
        const ado::Recordset byString = component.GetResults(db().connectionString(), u" 300  "_s, c.type);
        const ado::Recordset byObject = component.GetResults(db().connection(), u"300 "_s, c.type);
        ASSERT_EQ(byString.RecordCount(), 1);
        EXPECT_EQ(byString.Fields(0).Value().toText(), c.transNo);
        EXPECT_EQ(byObject.RecordCount(), 1);
        // Two calls in all, one by connection string and one by object, each with the trimmed
        // number as its only argument.
        EXPECT_EQ(spy.callTexts(), (QList<QStringList>{{u"300"_s}, {u"300"_s}}));
    }
}

TEST_P(NursingComponentsTest, UnknownTypesAreRefusedBeforeAnyConnectionIsOpened)
{
    his::NursingResultsComponent results;
    EXPECT_THROW(results.GetResults(db().connectionString(), u"300"_s, u"4"_s), base::Error);
    // Still no connection, which shows that the type is checked before the string is used.
    EXPECT_FALSE(results.ownConnection());
    his::NursingRequestComponent requests;
    QString idNum = u"300"_s;
    // Type 3 is valid for results but not for requests, which know only 1 and 2 in these tests.
    EXPECT_THROW(requests.GetRequests(db().connectionString(), idNum, u"3"_s), base::Error);
    // The type is valid here, so the empty connection string alone must cause the error.
    EXPECT_THROW(requests.GetRequests(QString(), idNum, u"2"_s), base::Error);
}

INSTANTIATE_TEST_SUITE_P(Engines, NursingComponentsTest, testsupport::allEngines(), testsupport::engineName);

} // namespace
