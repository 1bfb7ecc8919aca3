/*
 * Checks that a page laid out by itself equals the same page of the report laid out whole. Twelve
 * visits of three doctors on low pages give at least four pages, which are fetched in reverse
 * order, shown in the viewer and saved as a PDF, each time against a separate document laid out by
 * pages(). Further tests change a parameter while the report is shown, and cover tables that
 * appear in the report footer alone. Such a table is read after the main rows, so its failure
 * surfaces late.
 */
#include "ReportFixture.h"

#include "platform/base/Error.h"
#include "platform/report/CRViewer.h"
#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportPageView.h"
#include "platform/report/ReportParameterField.h"
#include "platform/report/TemplateReader.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPdfDocument>

#include <gtest/gtest.h>

namespace {

// Pages laid out one at a time, each from where it starts, against the whole report.
class ReportStreamingTest : public testing::Test
{
protected:
    ReportStreamingTest()
    {
        // Doctor A gets the amounts 1 to 5, B gets 10 and 20, and C gets 3 to 15 in steps of
        // three. That makes totals of 15, 30 and 45, together 90.
        for (const QString &doctor : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
            for (int i = 1; i <= (doctor == QStringLiteral("B") ? 2 : 5); ++i)
                fixture.addVisit(doctor, QStringLiteral("2024-01-0%1").arg(i), doctor + QString::number(i),
                                 i * (doctor == QStringLiteral("A")   ? 1
                                      : doctor == QStringLiteral("B") ? 10
                                                                      : 3));
    }

    std::shared_ptr<report::ReportDocument> open(const QString &end = QStringLiteral("12/31/2024")) const
    {
        return fixture.open(path, {QStringLiteral("01/01/2024"), end});
    }

    ReportFixture fixture;
    // Room for three or four rows a page: groups and their footers break across pages, and
    // doctor B's two visits make a page of their own, header to footer.
    QString path = fixture.writeTemplate(QStringLiteral("Visits.rpt"), ReportFixture::visitsTemplate(70));
};

TEST_F(ReportStreamingTest, PagesLaidOutAloneInAnyOrderHoldEveryRowOnceWithTheirTotals)
{
    const auto whole = open();
    const report::ReportPages &pages = whole->pages();
    const int count = int(pages.pages.size());
    ASSERT_GE(count, 4);

    const auto alone = open();
    ASSERT_EQ(alone->pageCount(), count);
    QList<QStringList> reversed(count);
    // Starting from the last page, no page can rely on the one before it having just been laid
    // out. Running values, such as the group and grand totals, have to be right at the point where
    // each page starts.
    for (int page = count - 1; page >= 0; --page)
        reversed[page] = ReportFixture::lines(alone->page(page));

    QStringList rows;
    QStringList totals;
    for (int page = 0; page < count; ++page) {
        const QStringList lines = reversed[page];
        EXPECT_EQ(lines, ReportFixture::lines(pages.pages[page])) << page;
        double onPage = 0;
        for (const QString &line : lines) {
            const QStringList cells = line.split(QStringLiteral(" | "));
            // A row reads like "A1 | 1.00": two cells, the first two characters long. "Total A |
            // 15.00" and the page footer have a longer first cell and so are not taken for rows.
            if (cells.size() == 2 && cells[0].size() == 2) {
                rows.append(cells[0]);
                onPage += cells[1].toDouble();
            } else if (line.startsWith(QStringLiteral("Total "))) {
                totals.append(line);
            }
        }
        // The footer's page total has to match the rows found on this page alone, so it must start
        // from zero on each page. Rows A1 to A3 alone would give 6.00.
        EXPECT_EQ(lines.last(), QStringLiteral("Page %1 of %2 | This page: %3")
                                    .arg(page + 1)
                                    .arg(count)
                                    .arg(QString::number(onPage, 'f', 2)))
            << page;
    }
    // Both lists were gathered in page order, so a row or total lost or repeated at a page break
    // shows up here.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3"),
                                 QStringLiteral("A4"), QStringLiteral("A5"), QStringLiteral("B1"),
                                 QStringLiteral("B2"), QStringLiteral("C1"), QStringLiteral("C2"),
                                 QStringLiteral("C3"), QStringLiteral("C4"), QStringLiteral("C5")}));
    EXPECT_EQ(totals, (QStringList{QStringLiteral("Total A | 15.00"), QStringLiteral("Total B | 30.00"),
                                   QStringLiteral("Total C | 45.00")}));
    EXPECT_TRUE(reversed.last().contains(QStringLiteral("Grand total | 90.00")));
}

TEST_F(ReportStreamingTest, TheViewerShowsEachPageAsTheWholeReportHasIt)
{
    const auto whole = open();
    report::CRViewer viewer;
    viewer.resize(900, 700);
    viewer.show();
    viewer.setReportSource(open());
    viewer.ViewReport();
    const int count = int(whole->pages().pages.size());
    // With so few rows the layout is complete when ViewReport returns, so the count is right
    // without turning the event loop.
    ASSERT_EQ(viewer.pageCount(), count);
    for (int page = 0; page < count; ++page) {
        viewer.showPage(page);
        // Painting is what lays the page out in the view, so the grab has to come before
        // laidOutPage() is read.
        viewer.pageView()->viewport()->grab();
        ASSERT_NE(viewer.pageView()->laidOutPage(), nullptr);
        EXPECT_EQ(ReportFixture::lines(*viewer.pageView()->laidOutPage()),
                  ReportFixture::lines(whole->pages().pages[page]))
            << page;
        EXPECT_EQ(viewer.pageLabel()->text(), QStringLiteral("Page %1 of %2").arg(page + 1).arg(count));
    }
}

TEST_F(ReportStreamingTest, AReportChangedWhileShownIsShownAgainFromItsNewPages)
{
    report::CRViewer viewer;
    viewer.resize(900, 700);
    viewer.show();
    const auto document = open();
    viewer.setReportSource(document);
    viewer.ViewReport();
    ASSERT_GE(viewer.pageCount(), 4);
    viewer.showPage(1);
    viewer.pageView()->viewport()->grab();

    // No visit is left: one page, while the view still counts the old ones.
    document->ParameterFields()[1]->AddCurrentValue(QStringLiteral("12/31/2023"));
    // Index 3 exists by the old count of at least four but not in the new layout of one page. The
    // view must then hold a page without items, neither a null pointer nor the old text.
    viewer.showPage(3);
    viewer.pageView()->viewport()->grab();
    ASSERT_NE(viewer.pageView()->laidOutPage(), nullptr);
    EXPECT_TRUE(viewer.pageView()->laidOutPage()->items.isEmpty());

    // Showing the report again takes over the new count. A range without visits still gives one
    // page, with totals of 0.00.
    viewer.ViewReport();
    EXPECT_EQ(viewer.pageLabel()->text(), QStringLiteral("Page 1 of 1"));
    viewer.pageView()->viewport()->grab();
    const QStringList lines = ReportFixture::lines(*viewer.pageView()->laidOutPage());
    EXPECT_TRUE(lines.contains(QStringLiteral("Grand total | 0.00")));
    EXPECT_FALSE(lines.contains(QStringLiteral("Doctor A")));
    EXPECT_EQ(lines.last(), QStringLiteral("Page 1 of 1 | This page: 0.00"));
}

TEST_F(ReportStreamingTest, TheSavedPdfIsThePdfOfTheWholeLayout)
{
    const QString saved = QDir(fixture.folder()).filePath(QStringLiteral("saved.pdf"));
    // The export runs on a fresh document that nobody asked for pages(), while the reference is
    // written from a layout held whole.
    open()->exportPdf(saved);

    const auto whole = open();
    const report::ReportPages &pages = whole->pages();
    const QString reference = fixture.writeWholeLayoutPdf(pages, QStringLiteral("reference.pdf"));

    QPdfDocument streamed;
    QPdfDocument expected;
    ASSERT_EQ(streamed.load(saved), QPdfDocument::Error::None);
    ASSERT_EQ(expected.load(reference), QPdfDocument::Error::None);
    ASSERT_EQ(streamed.pageCount(), int(pages.pages.size()));
    ASSERT_EQ(expected.pageCount(), int(pages.pages.size()));
    for (int page = 0; page < streamed.pageCount(); ++page) {
        EXPECT_EQ(streamed.getAllText(page).text(), expected.getAllText(page).text()) << page;
        // A page of 150 by 70 mm gets two pixels per millimetre at this size. Comparing the
        // pictures also catches moved text and lines, which the text layer would not show.
        const QSize size(300, 140);
        EXPECT_EQ(streamed.render(page, size), expected.render(page, size)) << page;
    }
}

// The visits report with a second table that only the report footer shows.
QString withFooterTable(const QString &query)
{
    QString xml = ReportFixture::visitsTemplate(70);
    // replace() changes nothing and reports nothing when its text is not found, so both search
    // strings must match the fixture's template exactly. The page-header tag is put back so that a
    // caller can insert more tables before it. The query goes into the XML unescaped and must not
    // contain characters such as < or &.
    xml.replace(
        QStringLiteral("  <page-header"),
        QStringLiteral("  <table name=\"Counts\"><query>%1</query></table>\n  <page-header").arg(query));
    xml.replace(QStringLiteral("<text x=\"0\" y=\"0\" w=\"90\" h=\"6\">Grand total</text>"),
                QStringLiteral("<text x=\"0\" y=\"0\" w=\"90\" h=\"6\">Grand total of <field "
                               "name=\"Visits\" table=\"Counts\"/></text>"));
    return xml;
}

TEST_F(ReportStreamingTest, ATableOnlyTheFooterShowsIsReadOnceTheMainRowsAreIn)
{
    const QString counted = fixture.writeTemplate(
        QStringLiteral("Counted.rpt"),
        withFooterTable(QStringLiteral("SELECT COUNT(*) AS Visits FROM CLINICAL_AREA..tbReportVisit")));
    const auto document = fixture.open(counted, {QStringLiteral("01/01/2024"), QStringLiteral("12/31/2024")});
    // The count covers the fixture's 5 + 2 + 5 = 12 visits, and it shares its line with the total
    // of the main rows.
    const report::ReportPages &pages = document->pages();
    EXPECT_TRUE(
        ReportFixture::lines(pages.pages.constLast()).contains(QStringLiteral("Grand total of 12 | 90.00")));

    // A failing footer table holds up neither the query of the rows nor the pages before it.
    const QString failing = fixture.writeTemplate(
        QStringLiteral("Failing.rpt"),
        withFooterTable(QStringLiteral("SELECT COUNT(*) AS Visits FROM CLINICAL_AREA..tbNoSuchTable")));
    const auto broken = fixture.open(failing, {QStringLiteral("01/01/2024"), QStringLiteral("12/31/2024")});
    // Starting the layout does not touch the footer table. The page count needs the last page, so
    // that is where the error comes out.
    ASSERT_NO_THROW(broken->beginLayout());
    // The second attempt checks that the error is reported again, and that the broken layout does
    // not pass for a finished one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            broken->pageCount();
            FAIL() << attempt;
        } catch (const base::Error &error) {
            EXPECT_EQ(error.number(), report::errors::QueryFailed);
            EXPECT_TRUE(error.description().startsWith(
                failing + QStringLiteral(": the query of table 'Counts' failed: ")))
                << error.description().toStdString();
        }
    }
}

TEST(ReportDataSourceTest, TheFooterTablesAreThoseNoOtherBandShows)
{
    // Counts is shown in the footer alone, Shown in the footer and in place of the title, and
    // Unused nowhere. With the template's own table that makes four, of which just Counts may be
    // put off until the footer.
    QString xml = withFooterTable(QStringLiteral("SELECT 1 AS Visits"));
    xml.replace(
        QStringLiteral("  <page-header"),
        QStringLiteral("  <table name=\"Shown\"><query>SELECT 1 AS Name</query></table>\n"
                       "  <table name=\"Unused\"><query>SELECT 1 AS Name</query></table>\n  <page-header"));
    // This has to follow withFooterTable, which puts the text "Grand total of " into the template.
    xml.replace(QStringLiteral("Grand total of "),
                QStringLiteral("<field name=\"Name\" table=\"Shown\"/> Grand total of "));
    xml.replace(QStringLiteral("<text x=\"0\" y=\"0\" w=\"130\" h=\"6\"><title/></text>"),
                QStringLiteral("<text x=\"0\" y=\"0\" w=\"130\" h=\"6\"><field name=\"Name\" "
                               "table=\"Shown\"/></text>"));
    ReportFixture fixture;
    const report::ReportTemplate report =
        report::TemplateReader::read(fixture.writeTemplate(QStringLiteral("Tables.rpt"), xml));
    ASSERT_EQ(report.tables.size(), 4);
    QStringList names;
    // footerTables gives positions in report.tables, which are turned into names here.
    for (const int table : report::ReportDataSource::footerTables(report))
        names << report.tables.at(table).name;
    EXPECT_EQ(names, QStringList{QStringLiteral("Counts")});
}

} // namespace
