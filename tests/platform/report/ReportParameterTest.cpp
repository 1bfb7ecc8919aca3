/*
 * Follows values given to parameter fields into the query's placeholders and into the printed
 * text. One template with two date fields, a text field and a number field serves both fixtures.
 * ReportQueryTest runs once per engine and lays out real rows, which covers binding, formatting
 * and a refused logon; ReportParameterTest looks at the fields alone, at their order, conversion
 * and refusals. AddCurrentValue checks a value at once, boundValue gives the form meant for the
 * query, and CurrentValue gives back what was handed in.
 */
#include "ReportFixture.h"

#include "platform/base/Error.h"
#include "platform/report/ReportDatabaseTable.h"
#include "platform/report/ReportError.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

using Engine = ado::ConnectionString::Engine;

// The bind elements fill the question marks in the order they stand: StartDate the first, EndDate
// the second. Company and Copies are bound to no query and appear just in the header, where the
// brackets make an empty value visible.
const QString parameterTemplate = QStringLiteral(R"(<?xml version="1.0"?>
<report>
  <page width="210" height="297"/>
  <parameters>
    <parameter name="StartDate" type="date"/>
    <parameter name="EndDate" type="date"/>
    <parameter name="Company"/>
    <parameter name="Copies" type="number"/>
  </parameters>
  <table name="Visits">
    <query>SELECT Doctor, VisitDate, Patient, Amount FROM CLINICAL_AREA..tbReportVisit
           WHERE VisitDate BETWEEN ? AND ? ORDER BY VisitDate</query>
    <bind parameter="StartDate"/>
    <bind parameter="EndDate"/>
  </table>
  <report-header height="6">
    <text x="0" y="0" w="190" h="6">[<parameter name="StartDate"/>] [<parameter name="EndDate" date-format="d MMMM yyyy"/>] [<parameter name="Company"/>] [<parameter name="Copies" number-format="0.0"/>]</text>
  </report-header>
  <detail height="5">
    <text x="0" y="0" w="60" h="5"><field name="VisitDate" date-format="ddd MM/dd/yyyy"/></text>
    <text x="60" y="0" w="60" h="5"><field name="Patient"/></text>
    <text x="120" y="0" w="60" h="5" align="right"><field name="Amount" number-format="#,##0.00"/></text>
  </detail>
</report>
)");

class ReportQueryTest : public testing::TestWithParam<Engine>
{
protected:
    ReportQueryTest() : fixture(GetParam())
    {
        // Two visits lie on the limits of January and two a day outside them. BETWEEN includes its
        // limits, so a range of 01/01 to 01/31 finds First and Last but not Before and After.
        fixture.addVisit(QStringLiteral("A"), QStringLiteral("2023-12-31"), QStringLiteral("Before"), 1);
        fixture.addVisit(QStringLiteral("A"), QStringLiteral("2024-01-01"), QStringLiteral("First"), 1234.5);
        fixture.addVisit(QStringLiteral("A"), QStringLiteral("2024-01-31"), QStringLiteral("Last"), 0.25);
        fixture.addVisit(QStringLiteral("A"), QStringLiteral("2024-02-01"), QStringLiteral("After"), 1);
    }

    ReportFixture fixture;
    // The initializer uses fixture, so fixture has to stay declared above it.
    QString path = fixture.writeTemplate(QStringLiteral("Parameters.rpt"), parameterTemplate);
};

TEST_P(ReportQueryTest, BindsTheDatesOfTheParameterFieldsToTheQuery)
{
    const auto document = fixture.open(path, {QStringLiteral("01/01/2024"), QStringLiteral("01/31/2024"),
                                              QStringLiteral("O'Brien & Sons"), 3});
    // StartDate has no format of its own and prints as 01/01/2024, while EndDate is spelled out by
    // its date-format. The number formats turn 3 into 3.0 and 1234.5 into 1,234.50.
    EXPECT_EQ(ReportFixture::lines(document->pages().pages[0]),
              (QStringList{QStringLiteral("[01/01/2024] [31 January 2024] [O'Brien & Sons] [3.0]"),
                           QStringLiteral("Mon 01/01/2024 | First | 1,234.50"),
                           QStringLiteral("Wed 01/31/2024 | Last | 0.25")}));
}

TEST_P(ReportQueryTest, FieldsBeyondTheValuesGetNone)
{
    const auto document = fixture.open(path, {QStringLiteral("01/31/2024")});
    // No end date: the query gets Null and finds nothing; the print shows the fields empty.
    EXPECT_EQ(ReportFixture::lines(document->pages().pages[0]),
              QStringList{QStringLiteral("[01/31/2024] [] [] []")});
    const QList<report::ReportParameterField *> fields = document->ParameterFields();
    EXPECT_TRUE(fields[0]->HasCurrentValue());
    EXPECT_FALSE(fields[1]->HasCurrentValue());
    // A missing value is bound as Null. In SQL a comparison with NULL is never true, so BETWEEN
    // lets no row through and the header stands alone.
    EXPECT_TRUE(fields[1]->boundValue().isNull());
}

TEST_P(ReportQueryTest, ALogOnTheDatabaseRefusesIsReportedWithoutThePassword)
{
    const auto document = fixture.open(path, {QStringLiteral("01/01/2024"), QStringLiteral("01/31/2024")});
    const QString password = QStringLiteral("s3cret-Pa55");
    document->Database().Tables()[0]->SetLogOnInfo(QStringLiteral("db"), QStringLiteral("CLINICAL_AREA"),
                                                   QStringLiteral("no_such_reader"), password);
    // The seven items are the header text and three texts for each of the two visits in the range:
    // 1 + 2 * 3.
    if (GetParam() == Engine::Sqlite) {
        // SQLite has no users: the logon's user and password play no part.
        EXPECT_EQ(document->pages().pages[0].items.size(), 7);
        return;
    }
    try {
        document->pages();
        FAIL() << "PostgreSQL took an unknown user";
    } catch (const base::Error &error) {
        EXPECT_EQ(error.number(), report::errors::LogOnFailed);
        EXPECT_TRUE(error.description().contains(
            QStringLiteral("could not log on to CLINICAL_AREA as no_such_reader")))
            << error.description().toStdString();
        EXPECT_FALSE(error.description().contains(password));
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ReportQueryTest, testsupport::allEngines(), testsupport::engineName);

class ReportParameterTest : public testing::Test
{
protected:
    ReportFixture fixture;
    QString path = fixture.writeTemplate(QStringLiteral("Parameters.rpt"), parameterTemplate);
};

TEST_F(ReportParameterTest, FieldsComeInTheTemplatesOrder)
{
    const auto document = fixture.open(path);
    QStringList names;
    for (const report::ReportParameterField *field : document->ParameterFields())
        names.append(field->Name());
    EXPECT_EQ(names, (QStringList{QStringLiteral("StartDate"), QStringLiteral("EndDate"),
                                  QStringLiteral("Company"), QStringLiteral("Copies")}));
}

TEST_F(ReportParameterTest, ConvertsWhatItTakesForTheQueries)
{
    struct Case
    {
        int field;
        ado::Variant given;
        ado::Variant bound;
    };
    // Dates become ISO text whichever accepted form they came in, numbers become double, and empty
    // or blank input becomes Null. So "02/29/2024" gives "2024-02-29", 7 gives 7.0, and 42 in a
    // text field gives "42".
    const QList<Case> cases{
        {0, QStringLiteral("02/29/2024"), QStringLiteral("2024-02-29")},
        {0, QStringLiteral("2024-02-29"), QStringLiteral("2024-02-29")},
        {0, QVariant(QDate(2024, 3, 1)), QStringLiteral("2024-03-01")},
        {0, QStringLiteral(""), ado::Variant()},
        {3, QStringLiteral("12.5"), 12.5},
        {3, 7, 7.0},
        {3, QStringLiteral(" "), ado::Variant()},
        {2, 42, QStringLiteral("42")},
    };
    const auto document = fixture.open(path);
    for (const Case &c : cases) {
        report::ReportParameterField *field = document->ParameterFields()[c.field];
        // Several cases use the same field, so a value added later has to take the place of the
        // earlier one.
        field->AddCurrentValue(c.given);
        EXPECT_EQ(field->boundValue(), c.bound) << c.given.toText().toStdString();
        EXPECT_EQ(field->CurrentValue(), c.given);
    }
}

TEST_F(ReportParameterTest, RefusesWhatIsNoNumberOrNoDate)
{
    const auto document = fixture.open(path);
    // Dates with slashes are month first, so 31/01/2024 fails on month 31. Each case has its own
    // field, so finding no value there afterwards shows that the refused one was not kept.
    const QList<std::pair<int, QString>> cases{
        {0, QStringLiteral("31/01/2024")}, {1, QStringLiteral("yesterday")}, {3, QStringLiteral("three")}};
    for (const auto &[index, value] : cases) {
        report::ReportParameterField *field = document->ParameterFields()[index];
        try {
            field->AddCurrentValue(value);
            // ADD_FAILURE records the failure and lets the remaining cases run, where FAIL would
            // leave the test.
            ADD_FAILURE() << "took " << value.toStdString();
        } catch (const base::Error &error) {
            EXPECT_EQ(error.number(), report::errors::ValueRefused);
            EXPECT_TRUE(
                error.description().startsWith(path + QStringLiteral(": parameter field '") + field->Name()))
                << error.description().toStdString();
            EXPECT_TRUE(error.description().contains(value));
        }
        EXPECT_FALSE(field->HasCurrentValue());
    }
}

} // namespace
