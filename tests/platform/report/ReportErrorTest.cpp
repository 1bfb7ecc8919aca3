/*
 * Checks that a report which cannot be read, laid out or logged on fails with the right error
 * number and a message that starts with the path of its template. The template cases run through
 * one parameterized test, which writes a broken template, opens it and asks for its pages. The
 * logon cases start from a good template and drive ReportApplication directly, because the
 * fixture's open() would do the logon that they leave out or get wrong.
 */
#include "ReportFixture.h"

#include "platform/base/Error.h"
#include "platform/report/ReportApplication.h"
#include "platform/report/ReportDatabaseTable.h"
#include "platform/report/ReportError.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

namespace errors = report::errors;

// A good template; each case breaks one part of it.
QString reportWith(const QString &declarations, const QString &bands)
{
    return QStringLiteral(R"(<?xml version="1.0"?>
<report>
  <page width="210" height="297"/>
  <parameters><parameter name="Day" type="date"/></parameters>
  %1
  %2
</report>
)")
        .arg(declarations, bands);
}

const QString goodTable = QStringLiteral(
    R"(<table name="Visits"><query>SELECT Patient, Amount FROM CLINICAL_AREA..tbReportVisit WHERE VisitDate = ?</query><bind parameter="Day"/></table>)");
const QString goodDetail = QStringLiteral(
    R"(<detail height="5"><text x="0" y="0" w="50" h="5"><field name="Patient"/></text></detail>)");

// One row of the table of cases: the number must match exactly, while the reason need only occur
// somewhere in the message.
struct BadTemplate
{
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores, as GoogleTest demands.
    const char *name;
    QString content; // empty: no file at all
    int number;
    QString reason;
};

class BadTemplateTest : public testing::TestWithParam<BadTemplate>
{
protected:
    ReportFixture fixture;
};

TEST_P(BadTemplateTest, NamesTheFileAndTheReason)
{
    const BadTemplate &bad = GetParam();
    // Empty content stands for a missing file: the path points into the fixture's own folder, but
    // nothing is written there.
    const QString path = bad.content.isEmpty()
                             ? QDir(fixture.folder()).filePath(QStringLiteral("Missing.rpt"))
                             : fixture.writeTemplate(QStringLiteral("Bad.rpt"), bad.content);
    try {
        // Opening and laying out are both inside the try, so a case passes whichever of the two
        // steps finds the mistake.
        fixture.open(path, {QStringLiteral("01/05/2024")})->pages();
        // FAIL() records the failure and returns from the test; it does not throw, so the handler
        // below does not see it. An exception of another type is not caught here, and GoogleTest
        // reports it as a failure.
        FAIL() << "no error for " << bad.name;
    } catch (const base::Error &error) {
        EXPECT_EQ(error.number(), bad.number);
        EXPECT_TRUE(error.description().startsWith(path + QStringLiteral(": ")))
            << error.description().toStdString();
        EXPECT_TRUE(error.description().contains(bad.reason)) << error.description().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Templates, BadTemplateTest,
    testing::Values(
        BadTemplate{"Missing", QString(), errors::TemplateUnreadable, QStringLiteral("does not exist")},
        BadTemplate{"NotXml", QStringLiteral("Crystal Reports binary"), errors::TemplateMalformed,
                    QStringLiteral("line 1")},
        BadTemplate{"Unclosed", QStringLiteral("<report><page width=\"210\" height=\"297\">"),
                    errors::TemplateMalformed, QStringLiteral("line 1: ")},
        BadTemplate{"WrongRoot", QStringLiteral("<html/>"), errors::TemplateMalformed,
                    QStringLiteral("the root element is 'html', not 'report'")},
        BadTemplate{"UnknownBand", reportWith(goodTable, QStringLiteral("<summary height=\"5\"/>")),
                    errors::TemplateMalformed,
                    QStringLiteral("line 6: unknown element 'summary' in 'report'")},
        BadTemplate{"UnknownItem",
                    reportWith(goodTable, QStringLiteral("<detail height=\"5\"><picture x=\"0\"/></detail>")),
                    errors::TemplateMalformed, QStringLiteral("unknown element 'picture' in 'detail'")},
        BadTemplate{"UnknownAttribute",
                    reportWith(goodTable, QStringLiteral("<detail height=\"5\" heigth=\"6\"/>")),
                    errors::TemplateMalformed, QStringLiteral("unknown attribute 'heigth' on 'detail'")},
        BadTemplate{"UndeclaredParameter",
                    reportWith(goodTable,
                               QStringLiteral("<report-header height=\"5\"><text x=\"0\" y=\"0\" w=\"9\" "
                                              "h=\"5\"><parameter name=\"Night\"/></text></report-header>")),
                    errors::TemplateMalformed, QStringLiteral("no parameter named 'Night' is declared")},
        BadTemplate{
            "TooFewBindings",
            reportWith(QStringLiteral("<table name=\"Visits\"><query>SELECT Patient FROM "
                                      "CLINICAL_AREA..tbReportVisit WHERE VisitDate BETWEEN ? AND ?</query>"
                                      "<bind parameter=\"Day\"/></table>"),
                       goodDetail),
            errors::TemplateMalformed,
            QStringLiteral("the query of table 'Visits' has 2 '?' but 1 bindings")},
        BadTemplate{"BandTallerThanAPage", reportWith(goodTable, QStringLiteral("<detail height=\"300\"/>")),
                    errors::TemplateMalformed,
                    QStringLiteral("the detail band (300 mm) is taller than the room on a page")},
        BadTemplate{
            "ItemOutsideItsBand",
            reportWith(goodTable, QStringLiteral("<detail height=\"5\"><text x=\"0\" y=\"3\" w=\"50\" "
                                                 "h=\"5\">x</text></detail>")),
            errors::TemplateMalformed, QStringLiteral("the text reaches beyond its detail band")},
        BadTemplate{
            "UnpinnedFont",
            reportWith(goodTable, QStringLiteral("<detail height=\"5\"><text x=\"0\" y=\"0\" "
                                                 "w=\"50\" h=\"5\" font=\"Arial\">x</text></detail>")),
            errors::TemplateMalformed, QStringLiteral("font 'Arial' is not one of DejaVu Sans")},
        BadTemplate{
            "GroupTotalOutsideAGroup",
            reportWith(goodTable, QStringLiteral("<page-footer height=\"5\"><text x=\"0\" y=\"0\" w=\"50\" "
                                                 "h=\"5\"><count scope=\"group\"/></text></page-footer>")),
            errors::TemplateMalformed,
            QStringLiteral("scope 'group' has no group around it in 'page-footer'")},
        BadTemplate{
            "UnknownColumn",
            reportWith(goodTable, QStringLiteral("<detail height=\"5\">\n<text x=\"0\" y=\"0\" w=\"50\" "
                                                 "h=\"5\"><field name=\"Amout\"/></text></detail>")),
            errors::TemplateMalformed, QStringLiteral("line 7: table 'Visits' has no column 'Amout'")},
        BadTemplate{"UnknownGroupField",
                    reportWith(goodTable, QStringLiteral("<group field=\"Doctr\">") + goodDetail +
                                              QStringLiteral("</group>")),
                    errors::TemplateMalformed, QStringLiteral("table 'Visits' has no column 'Doctr'")},
        BadTemplate{"FailingQuery",
                    reportWith(QStringLiteral("<table name=\"Visits\"><query>SELECT Patient FROM "
                                              "CLINICAL_AREA..tbNoSuchTable WHERE VisitDate = ?</query>"
                                              "<bind parameter=\"Day\"/></table>"),
                               goodDetail),
                    errors::QueryFailed, QStringLiteral("the query of table 'Visits' failed: ")}),
    [](const testing::TestParamInfo<BadTemplate> &param) { return std::string(param.param.name); });

// The template is sound, so what fails in these tests is the logon, the open mode or the path
// handed over. The fixture must be declared before path, which is written through it.
class ReportLogOnTest : public testing::Test
{
protected:
    ReportFixture fixture;
    QString path = fixture.writeTemplate(QStringLiteral("Good.rpt"), reportWith(goodTable, goodDetail));
};

TEST_F(ReportLogOnTest, ATableNotLoggedOnIsRefused)
{
    report::ReportApplication application;
    application.setConnectionString(fixture.connectionString());
    // Opening stands outside the try: it must succeed without a logon, and the refusal is expected
    // from pages().
    const auto document = application.OpenReport(path, 1);
    try {
        // The parameter Day has no value either, so this also requires the missing logon to be the
        // error reported.
        document->pages();
        FAIL();
    } catch (const base::Error &error) {
        EXPECT_EQ(error.number(), errors::LogOnFailed);
        EXPECT_EQ(error.description(), path + QStringLiteral(": table 'Visits' was not logged on"));
    }
}

TEST_F(ReportLogOnTest, AReportGivenNoDatabaseIsRefused)
{
    // The application is a temporary that is gone after this statement, so the document has to
    // work without it. It was given no connection string, and the logon that follows does not make
    // up for that.
    const auto document = report::ReportApplication().OpenReport(path, 1);
    document->Database().Tables()[0]->SetLogOnInfo(QStringLiteral("db"), QStringLiteral("CLINICAL_AREA"), {},
                                                   {});
    try {
        document->pages();
        FAIL();
    } catch (const base::Error &error) {
        EXPECT_EQ(error.number(), errors::LogOnFailed);
        EXPECT_EQ(error.description(), path + QStringLiteral(": the report was given no database to read"));
    }
}

TEST_F(ReportLogOnTest, AnUnknownDatabaseIsRefused)
{
    report::ReportApplication application;
    application.setConnectionString(fixture.connectionString());
    const auto document = application.OpenReport(path, 1);
    // The query names CLINICAL_AREA in full, yet the report must still be refused, because the
    // database of the logon does not exist.
    document->Database().Tables()[0]->SetLogOnInfo(QStringLiteral("db"), QStringLiteral("NO_SUCH_DB"), {},
                                                   {});
    try {
        document->pages();
        FAIL();
    } catch (const base::Error &error) {
        EXPECT_EQ(error.number(), errors::LogOnFailed);
        // Compares the beginning alone, which leaves the text after the database name free.
        EXPECT_TRUE(error.description().startsWith(
            path + QStringLiteral(": table 'Visits' could not log on to NO_SUCH_DB")))
            << error.description().toStdString();
    }
}

TEST_F(ReportLogOnTest, OnlyOpenModeOneIsKnown)
{
    try {
        // The template exists and is good, so mode 0 is what gets refused, and already on opening,
        // before a logon or a layout.
        report::ReportApplication().OpenReport(path, 0);
        FAIL();
    } catch (const base::Error &error) {
        EXPECT_EQ(error.number(), errors::BadOpenMode);
        EXPECT_TRUE(error.description().startsWith(path));
    }
}

TEST_F(ReportLogOnTest, TakesThePathWithBackslashesAsTheProgramWritesIt)
{
    report::ReportApplication application;
    const auto document = application.OpenReport(fixture.folder() + QStringLiteral("\\Good.rpt"), 1);
    // fileName() gives back the path with forward slashes, the form writeTemplate() returned.
    EXPECT_EQ(document->fileName(), path);
    // The tables are known right after opening, with no connection string set and no logon made.
    EXPECT_EQ(document->Database().Tables().size(), 1);
    EXPECT_EQ(document->Database().Tables()[0]->Name(), QStringLiteral("Visits"));
}

// A folder exists but cannot be read as a file. It shares its error number with the missing
// template, while the message differs: that one says the file does not exist.
TEST_F(ReportLogOnTest, AFolderIsNoTemplate)
{
    try {
        report::ReportApplication().OpenReport(fixture.folder(), 1);
        FAIL();
    } catch (const base::Error &error) {
        EXPECT_EQ(error.number(), errors::TemplateUnreadable);
        EXPECT_TRUE(error.description().startsWith(fixture.folder() +
                                                   QStringLiteral(": the report template cannot be read")))
            << error.description().toStdString();
    }
}

} // namespace
