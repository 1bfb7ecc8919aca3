/*
 * Checks the viewer while the pages of a long report are worked out piece by piece in the event
 * loop, and checks the packed row store on its own. ViewReport starts the work, isLayingOut tells
 * whether it is still going on, and layOutToTheEnd turns the event loop until it is over. Checks
 * on the unfinished state have to come before the loop turns, so the tests assert isLayingOut
 * first. Where a reference is needed, a separate document on the same rows is laid out whole.
 */
#include "ReportFixture.h"

#include "support/EngineTest.h"

#include "platform/ado/Transaction.h"
#include "platform/report/CRViewer.h"
#include "platform/report/ReportConnections.h"
#include "platform/report/ReportPageView.h"
#include "platform/report/ReportParameterField.h"
#include "platform/report/ReportRowStore.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPdfDocument>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using Engine = ado::ConnectionString::Engine;

// A report long enough that its rows take several batches to read: the viewer shows page one
// while it goes on working out the others.
class ReportProgressiveTest : public testing::TestWithParam<Engine>
{
protected:
    ReportProgressiveTest()
    {
        // The rows go in as one transaction instead of 1500, and have to be committed before
        // another connection can see them.
        ado::Transaction transaction(fixture.connection());
        const QDate first(2024, 1, 1);
        // Row i belongs to doctor i % 3 on day i / 3 % 360, with an amount from 1 to 7. Row 1499
        // falls on day 499 % 360 = 139: the days wrap round, and no visit is later than 25
        // December 2024, within the default range of open().
        for (int i = 0; i < rows; ++i) {
            const QString doctor =
                QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}[i % 3];
            fixture.addVisit(doctor, first.addDays(i / 3 % 360).toString(Qt::ISODate),
                             QStringLiteral("P%1").arg(i, 4, 10, QChar(u'0')), 1 + i % 7);
        }
        transaction.commit();
        viewer.resize(900, 700);
        viewer.show();
    }

    std::shared_ptr<report::ReportDocument> open(const QString &end = QStringLiteral("12/31/2024")) const
    {
        return fixture.open(path, {QStringLiteral("01/01/2024"), end});
    }

    // Turns the event loop until the viewer has worked out every page.
    static void layOutToTheEnd(const report::CRViewer &viewer)
    {
        // There is no time limit: a viewer that never finished would hang the test instead of
        // failing it.
        while (viewer.isLayingOut())
            QCoreApplication::processEvents();
    }

    QStringList shownLines()
    {
        // Grabbing the viewport paints it at once without turning the event loop, so the page can
        // be read while the other pages are still outstanding. Without a page the result is an
        // empty list.
        viewer.pageView()->viewport()->grab();
        const report::ReportPage *page = viewer.pageView()->laidOutPage();
        return page ? ReportFixture::lines(*page) : QStringList();
    }

    static constexpr int rows = 1500;
    ReportFixture fixture{GetParam()};
    QString path = fixture.writeTemplate(QStringLiteral("Visits.rpt"), ReportFixture::visitsTemplate(70));
    report::CRViewer viewer;
};

TEST_P(ReportProgressiveTest, PageOneIsShownWhileTheOtherPagesAreStillWorkedOut)
{
    const auto whole = open();
    // The reference must be a document of its own: pages() gives the whole layout, so calling it
    // on the viewer's document would end the state under test.
    const report::ReportPages &pages = whole->pages();
    const int count = int(pages.pages.size());
    const QStringList expected = ReportFixture::lines(pages.pages[0]);

    viewer.setReportSource(open());
    viewer.ViewReport();
    ASSERT_TRUE(viewer.isLayingOut());
    const QStringList lines = shownLines();
    ASSERT_EQ(lines.size(), expected.size());
    // The last line is the page footer and is compared apart, because it has nothing after "of"
    // until the count is known.
    EXPECT_EQ(lines.mid(0, lines.size() - 1), expected.mid(0, expected.size() - 1));
    // The page count is not known yet.
    EXPECT_EQ(lines.last(),
              QString(expected.last()).replace(QStringLiteral(" of %1").arg(count), QStringLiteral(" of ")));
    EXPECT_EQ(viewer.pageLabel()->text(), QStringLiteral("Page 1"));
    EXPECT_LT(viewer.pageCount(), count);
    EXPECT_EQ(viewer.groupTree()->topLevelItemCount(), 0);
}

TEST_P(ReportProgressiveTest, ThePageCountAndTheGroupTreeComeWhenTheLastPageIsWorkedOut)
{
    const auto whole = open();
    const report::ReportPages &pages = whole->pages();
    const int count = int(pages.pages.size());

    viewer.setReportSource(open());
    viewer.ViewReport();
    shownLines();
    ASSERT_TRUE(viewer.isLayingOut());
    layOutToTheEnd(viewer);

    EXPECT_EQ(viewer.pageCount(), count);
    EXPECT_EQ(viewer.pageLabel()->text(), QStringLiteral("Page 1 of %1").arg(count));
    // Page one was already painted without the count. It has to be painted again with it, though
    // the viewer never left that page.
    EXPECT_EQ(shownLines(), ReportFixture::lines(pages.pages[0]));
    EXPECT_EQ(viewer.groupTree()->topLevelItemCount(), 3);
    viewer.showPage(count - 1);
    EXPECT_EQ(shownLines(), ReportFixture::lines(pages.pages[count - 1]));
}

TEST_P(ReportProgressiveTest, AViewerClosedWhileItWorksThePagesOutLeavesTheReportWhole)
{
    const auto whole = open();
    const report::ReportPages &pages = whole->pages();
    const auto document = open();
    {
        report::CRViewer closing;
        closing.show();
        closing.setReportSource(document);
        closing.ViewReport();
        ASSERT_TRUE(closing.isLayingOut());
    }
    // Events still queued from the closed viewer would run here and must not reach the destroyed
    // object. The page count asked for next then finishes the layout without a viewer.
    QCoreApplication::processEvents();
    ASSERT_EQ(document->pageCount(), int(pages.pages.size()));
    EXPECT_EQ(ReportFixture::lines(document->page(int(pages.pages.size()) - 1)),
              ReportFixture::lines(pages.pages.last()));
}

TEST_P(ReportProgressiveTest, ANewReportGivenWhileOneIsWorkedOutShowsOnlyItsOwnPages)
{
    const auto longOne = open();
    viewer.setReportSource(longOne);
    viewer.ViewReport();
    ASSERT_TRUE(viewer.isLayingOut());

    // This end date leaves at most 12 of the 1500 visits, those of days 0 and 1: rows 0 to 5 and
    // 1080 to 1085.
    const auto shortOne = open(QStringLiteral("01/02/2024"));
    const auto reference = open(QStringLiteral("01/02/2024"));
    const report::ReportPages &pages = reference->pages();
    viewer.setReportSource(shortOne);
    viewer.ViewReport();
    layOutToTheEnd(viewer);
    EXPECT_FALSE(longOne->layoutFinished());
    ASSERT_EQ(viewer.pageCount(), int(pages.pages.size()));
    EXPECT_EQ(viewer.pageLabel()->text(), QStringLiteral("Page 1 of %1").arg(pages.pages.size()));
    // An index past the end shows the last page.
    viewer.showPage(pages.pages.size() + 5);
    EXPECT_EQ(shownLines(), ReportFixture::lines(pages.pages.last()));
}

TEST_P(ReportProgressiveTest, AReportChangedWhileWorkedOutIsShownAgainFromItsNewPages)
{
    const auto document = open();
    viewer.setReportSource(document);
    viewer.ViewReport();
    ASSERT_TRUE(viewer.isLayingOut());

    // No visit is left: the old pages are not worked out further, nor shown.
    document->ParameterFields()[1]->AddCurrentValue(QStringLiteral("12/31/2023"));
    // The changed value drops the unfinished layout, so the work stops with no page ready. Only
    // the next ViewReport lays the report out with the new value.
    layOutToTheEnd(viewer);
    EXPECT_EQ(document->pagesReady(), 0);
    viewer.showPage(2);
    EXPECT_TRUE(shownLines().isEmpty());

    viewer.ViewReport();
    layOutToTheEnd(viewer);
    EXPECT_EQ(viewer.pageLabel()->text(), QStringLiteral("Page 1 of 1"));
    EXPECT_EQ(shownLines().last(), QStringLiteral("Page 1 of 1 | This page: 0.00"));
}

TEST_P(ReportProgressiveTest, AReportOnALogonWhoseRowsAreBeingReadGetsAConnectionOfItsOwn)
{
    viewer.setReportSource(open());
    viewer.ViewReport();
    ASSERT_TRUE(viewer.isLayingOut());
    report::ReportConnections &connections = report::ReportConnections::instance();
    const int opened = connections.opened();
    const auto other = open(QStringLiteral("01/02/2024"));
    // No event is processed since ViewReport, so the viewer's rows are still being read when this
    // report needs its own. It cannot share that connection, and the count of opened ones rises by
    // one.
    EXPECT_GE(other->pageCount(), 1);
    EXPECT_EQ(connections.opened(), opened + 1);

    // Once read, the connection is kept again and used by the next report.
    layOutToTheEnd(viewer);
    EXPECT_GE(open()->pageCount(), 1);
    EXPECT_EQ(connections.opened(), opened + 1);
}

TEST_P(ReportProgressiveTest, APdfSavedWhileThePagesAreWorkedOutIsThePdfOfTheWholeLayout)
{
    const auto whole = open();
    const report::ReportPages &pages = whole->pages();
    const QString reference = fixture.writeWholeLayoutPdf(pages, QStringLiteral("reference.pdf"));

    viewer.setReportSource(open());
    viewer.ViewReport();
    ASSERT_TRUE(viewer.isLayingOut());
    const QString saved = QDir(fixture.folder()).filePath(QStringLiteral("saved.pdf"));
    // This stands in for the file dialog. The lambda refers to the local path, so SavePdf has to
    // run within this test.
    viewer.setSaveDialog([&](const QString &) { return saved; });
    ASSERT_TRUE(viewer.SavePdf());
    // Saving needs the whole report, so SavePdf works out the remaining pages itself before it
    // returns.
    EXPECT_FALSE(viewer.isLayingOut());
    EXPECT_EQ(viewer.pageLabel()->text(), QStringLiteral("Page 1 of %1").arg(pages.pages.size()));

    QPdfDocument streamed;
    QPdfDocument expected;
    ASSERT_EQ(streamed.load(saved), QPdfDocument::Error::None);
    ASSERT_EQ(expected.load(reference), QPdfDocument::Error::None);
    ASSERT_EQ(streamed.pageCount(), int(pages.pages.size()));
    for (int page = 0; page < streamed.pageCount(); ++page)
        EXPECT_EQ(streamed.getAllText(page).text(), expected.getAllText(page).text()) << page;
    for (const int page : {0, streamed.pageCount() - 1}) {
        const QSize size(300, 140);
        EXPECT_EQ(streamed.render(page, size), expected.render(page, size)) << page;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ReportProgressiveTest, testsupport::allEngines(), testsupport::engineName);

// Every kind of value the engines hand over comes back from the packed rows as it went in.
TEST(ReportRowStoreTest, ValuesComeBackExactly)
{
    // The lengths 254, 255, 300 and 70000 lie on both sides of what one byte and two bytes can
    // count. The first byte array starts with a zero byte and needs its explicit size, or it would
    // end there.
    const QList<ado::Variant> row{ado::Variant(),
                                  true,
                                  42,
                                  qint64(1) << 40,
                                  -2.675,
                                  QStringLiteral("Peña, José · 1.5% dextrose"),
                                  QString(),
                                  QVariant(QByteArray("\x00\x01z", 3)),
                                  QString(254, QChar(u'a')),
                                  QString(255, QChar(u'b')),
                                  QString(70000, QChar(u'c')),
                                  QVariant(QByteArray(300, 'd'))};
    // The columns are listed backwards so that slot and column differ: slot 0 holds column 11, and
    // slot 11 holds column 0.
    QList<int> columns;
    for (int i = row.size() - 1; i >= 0; --i)
        columns.append(i);
    report::ReportRowStore store(columns);
    store.append(row);
    store.append(QList<ado::Variant>(row.size(), QStringLiteral("x")));
    for (int slot = 0; slot < columns.size(); ++slot) {
        const ado::Variant value = store.value(0, slot);
        const ado::Variant &given = row[columns[slot]];
        // QVariant treats equal numbers of different types as equal, so the type needs a check of
        // its own.
        EXPECT_EQ(value.toVariant().typeId(), given.toVariant().typeId()) << slot;
        EXPECT_EQ(value.toVariant(), given.toVariant()) << slot;
        EXPECT_EQ(store.value(1, slot).toText(), QStringLiteral("x")) << slot;
    }
    EXPECT_TRUE(store.value(0, columns.indexOf(0)).isNull());
}

} // namespace
