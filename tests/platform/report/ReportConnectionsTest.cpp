/*
 * Checks how reports share the database connections kept by the single ReportConnections instance:
 * reports with the same logon reuse one, another logon opens its own, and one whose session has
 * ended is replaced. The tests lay out a small report and compare the running count of openings
 * with the value read beforehand, because other tests in the same process may already have raised
 * it.
 */
#include "ReportFixture.h"

#include "platform/report/ReportConnections.h"
#include "platform/report/ReportDatabase.h"
#include "platform/report/ReportDatabaseTable.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

using Engine = ado::ConnectionString::Engine;
using report::ReportConnections;

class ReportConnectionsTest : public testing::TestWithParam<Engine>
{
protected:
    ReportConnectionsTest() : fixture(GetParam())
    {
        fixture.addVisit(QStringLiteral("A"), QStringLiteral("2024-01-05"), QStringLiteral("A1"), 10);
        // Starts with nothing kept, so the first report of the test has to open a connection.
        ReportConnections::instance().closeAll();
    }

    // The visits report read with the table's default database the one given.
    int pagesOf(const QString &database) const
    {
        // open() has already logged the table on to CLINICAL_AREA; the second logon replaces that
        // before the pages are asked for. The query names CLINICAL_AREA itself, so it finds its
        // row under either default database.
        const auto document =
            fixture.open(path, {QStringLiteral("01/01/2024"), QStringLiteral("12/31/2024")});
        document->Database().Tables()[0]->SetLogOnInfo(QStringLiteral("localhost"), database, QString(),
                                                       QString());
        return document->pageCount();
    }

    // Must stay declared above path, whose initializer writes a file through it.
    ReportFixture fixture;
    QString path = fixture.writeTemplate(QStringLiteral("Visits.rpt"), ReportFixture::visitsTemplate(104));
};

TEST_P(ReportConnectionsTest, ReportsOfOneLogonShareAConnectionAndAnotherLogonGetsItsOwn)
{
    const int before = ReportConnections::instance().opened();
    EXPECT_EQ(pagesOf(QStringLiteral("CLINICAL_AREA")), 1);
    EXPECT_EQ(ReportConnections::instance().opened(), before + 1);
    EXPECT_EQ(pagesOf(QStringLiteral("CLINICAL_AREA")), 1);
    EXPECT_EQ(ReportConnections::instance().opened(), before + 1);

    EXPECT_EQ(pagesOf(QStringLiteral("PATIENT_DATA")), 1);
    EXPECT_EQ(ReportConnections::instance().opened(), before + 2);
    // Going back to the first logon opens nothing: its connection was kept while the other one was
    // in use.
    EXPECT_EQ(pagesOf(QStringLiteral("CLINICAL_AREA")), 1);
    EXPECT_EQ(ReportConnections::instance().opened(), before + 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, ReportConnectionsTest, testsupport::allEngines(), testsupport::engineName);

TEST(ReportConnectionsLinkTest, AKeptConnectionThatLostItsLinkIsOpenedAgainForTheNextReport)
{
    ReportFixture fixture(Engine::Postgres);
    fixture.addVisit(QStringLiteral("A"), QStringLiteral("2024-01-05"), QStringLiteral("A1"), 10);
    const QString path =
        fixture.writeTemplate(QStringLiteral("Visits.rpt"), ReportFixture::visitsTemplate(104));
    const QList<ado::Variant> dates{QStringLiteral("01/01/2024"), QStringLiteral("12/31/2024")};
    const int before = ReportConnections::instance().opened();
    EXPECT_EQ(fixture.open(path, dates)->pageCount(), 1);

    // As a restarted server would: every other session of the database is ended.
    fixture.connection().Execute(
        QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                       "WHERE pid <> pg_backend_pid() AND datname = current_database()"));
    EXPECT_EQ(fixture.open(path, dates)->pageCount(), 1);
    // One opening for the first report and one for the replacement. The count is of openings, so
    // the ended session does not lower it.
    EXPECT_EQ(ReportConnections::instance().opened(), before + 2);
}

} // namespace
