/*
 * Runs the report viewer on templates and visit rows supplied by the fixture and checks its group
 * tree, zoom, paging, painting, printing and PDF export. A test sets a report source, often
 * through openVisits, calls ViewReport or PrintReport, and reads the result from the viewer's own
 * widgets and actions. Callbacks take the place of the print dialog, the save dialog and the error
 * report, so no user is needed and output goes to the fixture's folder.
 */
#include "ReportFixture.h"

#include "platform/base/Error.h"
#include "platform/report/CRViewer.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportPageView.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPdfDocument>
#include <QPrinter>
#include <QScrollBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using report::CRViewer;
using report::ReportPageView;

class CRViewerTest : public testing::Test
{
protected:
    CRViewerTest()
    {
        // The template of openVisits spreads these eight visits of A and ten of B over three
        // pages, with group B starting on the second.
        for (int i = 1; i <= 8; ++i)
            fixture.addVisit(QStringLiteral("A"), QStringLiteral("2024-01-05"), QStringLiteral("A%1").arg(i),
                             10);
        for (int i = 1; i <= 10; ++i)
            fixture.addVisit(QStringLiteral("B"), QStringLiteral("2024-01-05"), QStringLiteral("B%1").arg(i),
                             1);
        // Shown at a fixed size, because the fitted zooms, the visibility checks and the painted
        // picture depend on a laid-out window.
        viewer.resize(1000, 700);
        viewer.show();
        // Plays the user at the print dialog. It reads printTo and acceptDialog when it is called,
        // so a test can change them after construction; returning false cancels the printing.
        viewer.setPrintDialog([this](QPrinter &printer) {
            ++dialogs;
            // Read before the printer is switched to PDF, so it is the paper the viewer offered.
            paperWidth = printer.pageLayout().fullRect(QPageLayout::Millimeter).width();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printTo);
            return acceptDialog;
        });
        viewer.setErrorReport([this](const base::Error &error) { reported.append(error.description()); });
    }

    void openVisits()
    {
        viewer.setReportSource(fixture.open(
            fixture.writeTemplate(QStringLiteral("Visits.rpt"), ReportFixture::visitsTemplate(104)),
            {QStringLiteral("01/01/2024"), QStringLiteral("12/31/2024")}));
    }

    // Finds an action by its exact text, so a changed caption has to be changed in the tests too.
    // Null if there is none.
    QAction *action(const QString &text) const
    {
        for (QAction *candidate : viewer.findChildren<QAction *>())
            if (candidate->text() == text)
                return candidate;
        return nullptr;
    }

    // Gives -1 for a file that is missing or does not load, which no expected page count equals.
    static int pdfPages(const QString &path)
    {
        QPdfDocument pdf;
        return pdf.load(path) == QPdfDocument::Error::None ? pdf.pageCount() : -1;
    }

    // Declared before the viewer so that it outlives it, since members are destroyed in reverse
    // order. The initialiser of printTo needs it as well.
    ReportFixture fixture;
    CRViewer viewer;
    QString printTo = QDir(fixture.folder()).filePath(QStringLiteral("printed.pdf"));
    bool acceptDialog = true;
    int dialogs = 0;
    double paperWidth = 0;
    QStringList reported;
};

TEST_F(CRViewerTest, BuildsTheGroupTreeFromTheIndexAndJumpsToAGroup)
{
    openVisits();
    // Enlarged so that the view can scroll to a place inside a page; if the whole page fitted, a
    // group's header could not be brought to the top.
    viewer.Zoom(400);
    viewer.setDisplayGroupTree(true);
    viewer.setEnableGroupTree(true);
    viewer.ViewReport();

    QTreeWidget *tree = viewer.groupTree();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("A"));
    EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("B"));
    EXPECT_EQ(viewer.currentPage(), 0);
    EXPECT_EQ(viewer.pageLabel()->text(), QStringLiteral("Page 1 of 3"));

    // Making an item current is enough to jump; no click is needed.
    tree->setCurrentItem(tree->topLevelItem(1));
    EXPECT_EQ(viewer.currentPage(), 1);
    EXPECT_EQ(viewer.pageLabel()->text(), QStringLiteral("Page 2 of 3"));
    // Group B's header starts 26 mm down its page: that is now the top of the view.
    EXPECT_NEAR(viewer.pageView()->topOfView(), 26, 0.2);

    tree->setCurrentItem(tree->topLevelItem(0));
    EXPECT_EQ(viewer.currentPage(), 0);
}

TEST_F(CRViewerTest, NestsTheTreeByGroupLevel)
{
    // Wraps each detail in a group by patient through text replacement, which gives the tree its
    // second level. This relies on the exact spelling of the detail tag in the fixture's template.
    const QString nested =
        ReportFixture::visitsTemplate(297)
            .replace(
                QStringLiteral("<detail height=\"5\">"),
                QStringLiteral("<group field=\"Patient\"><group-header height=\"5\"/><detail height=\"5\">"))
            .replace(QStringLiteral("</detail>"), QStringLiteral("</detail></group>"));
    // A ninth row for A with a patient it already has, so the tree's count must differ from the
    // number of rows.
    fixture.addVisit(QStringLiteral("A"), QStringLiteral("2024-01-06"), QStringLiteral("A8"), 5);
    viewer.setReportSource(fixture.open(fixture.writeTemplate(QStringLiteral("Nested.rpt"), nested),
                                        {QStringLiteral("01/01/2024"), QStringLiteral("12/31/2024")}));
    viewer.ViewReport();
    QTreeWidget *tree = viewer.groupTree();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 8); // A8 twice in a row is one group
    EXPECT_EQ(tree->topLevelItem(1)->childCount(), 10);
    // Patients sort as text, B1, B10, B2 and so on, so the last of the ten is B9 and not B10.
    EXPECT_EQ(tree->topLevelItem(1)->child(9)->text(0), QStringLiteral("B9"));
}

TEST_F(CRViewerTest, ZoomsInStepsToTheWidthOrTheWholePage)
{
    openVisits();
    // Zoom takes 1 for the page's width and 2 for the whole page; the larger values used here are
    // percentages.
    viewer.Zoom(1);
    viewer.ViewReport();
    ReportPageView *view = viewer.pageView();
    const int room = view->viewport()->width();
    EXPECT_EQ(view->zoomMode(), ReportPageView::ZoomMode::FitWidth);
    EXPECT_LE(view->pageSize().width(), room);
    // The page may be narrower than the viewport by a small allowance and a scroll bar's width, as
    // the bar may or may not be showing.
    EXPECT_GE(view->pageSize().width(), room - 2 * 12 - view->verticalScrollBar()->sizeHint().width() - 2);
    EXPECT_EQ(viewer.zoomBox()->currentText(), QStringLiteral("Page Width"));

    viewer.Zoom(150);
    EXPECT_EQ(view->zoomMode(), ReportPageView::ZoomMode::Custom);
    EXPECT_DOUBLE_EQ(view->zoomFactor(), 1.5);
    // The paper is 150 mm wide and an inch has 25.4 mm: at 96 dpi, 150 * 1.5 * 96 / 25.4 is 850.4,
    // so 850 pixels.
    EXPECT_EQ(view->pageSize().width(), qRound(150 * 1.5 * view->logicalDpiX() / 25.4));
    EXPECT_EQ(viewer.zoomBox()->currentText(), QStringLiteral("150%"));

    viewer.Zoom(2);
    EXPECT_LE(view->pageSize().height(), view->viewport()->height());
    EXPECT_EQ(viewer.zoomBox()->currentText(), QStringLiteral("Whole Page"));

    // Choosing an entry in the box has to change the view just as a call of Zoom does.
    viewer.zoomBox()->setCurrentIndex(viewer.zoomBox()->findText(QStringLiteral("50%")));
    EXPECT_DOUBLE_EQ(view->zoomFactor(), 0.5);
}

TEST_F(CRViewerTest, PagesThroughTheReport)
{
    openVisits();
    viewer.ViewReport();
    EXPECT_FALSE(action(QStringLiteral("Previous Page"))->isEnabled());
    action(QStringLiteral("Next Page"))->trigger();
    EXPECT_EQ(viewer.pageLabel()->text(), QStringLiteral("Page 2 of 3"));
    action(QStringLiteral("Last Page"))->trigger();
    // currentPage counts from 0 and the label from 1, so the last of three pages is 2 here.
    EXPECT_EQ(viewer.currentPage(), 2);
    EXPECT_FALSE(action(QStringLiteral("Next Page"))->isEnabled());
    action(QStringLiteral("Previous Page"))->trigger();
    EXPECT_EQ(viewer.currentPage(), 1);
    action(QStringLiteral("First Page"))->trigger();
    EXPECT_EQ(viewer.pageLabel()->text(), QStringLiteral("Page 1 of 3"));
}

TEST_F(CRViewerTest, ShowsAndHidesTheGroupTree)
{
    openVisits();
    viewer.setDisplayGroupTree(false);
    viewer.setEnableGroupTree(false);
    viewer.ViewReport();
    EXPECT_FALSE(viewer.groupTree()->isVisible());
    EXPECT_FALSE(action(QStringLiteral("Group Tree"))->isVisible());
    EXPECT_EQ(viewer.groupTree()->topLevelItemCount(), 2); // built all the same

    // Set by name through Qt's property system. The name has to stay a declared property: for an
    // unknown one setProperty only adds a dynamic property, and the action would stay hidden.
    viewer.setProperty("EnableGroupTree", true);
    QAction *toggle = action(QStringLiteral("Group Tree"));
    EXPECT_TRUE(toggle->isVisible());
    toggle->trigger();
    EXPECT_TRUE(viewer.groupTree()->isVisible());
    // The user's toggle also shows in the property, not just in the tree's visibility.
    EXPECT_TRUE(viewer.property("DisplayGroupTree").toBool());
}

TEST_F(CRViewerTest, PaintsThePageOnTheScreen)
{
    openVisits();
    viewer.ViewReport();
    const QImage shot = viewer.pageView()->viewport()->grab().toImage();
    int white = 0;
    int ink = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const int gray = qGray(shot.pixel(x, y));
            // Each comparison adds 0 or 1. Grays from 100 to 254 count as neither, so smoothed
            // letter edges do not matter, and the loose limits below leave room for different
            // fonts.
            white += gray == 255;
            ink += gray < 100;
        }
    EXPECT_GT(white, shot.width() * shot.height() / 3); // the paper
    EXPECT_GT(ink, 500);                                // the text on it
}

TEST_F(CRViewerTest, PrintReportShowsThePrintDialogFirst)
{
    openVisits();
    acceptDialog = false;
    // ViewReport was not called, so the three pages counted below can only come from PrintReport
    // itself.
    EXPECT_FALSE(viewer.PrintReport());
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(QFile::exists(printTo));
    EXPECT_EQ(viewer.pageCount(), 3); // the report is shown behind the dialog

    acceptDialog = true;
    EXPECT_TRUE(viewer.PrintReport());
    EXPECT_EQ(dialogs, 2);
    EXPECT_DOUBLE_EQ(paperWidth, 150); // the dialog offers the report's paper
    EXPECT_EQ(pdfPages(printTo), 3);
}

TEST_F(CRViewerTest, ViewersMadeAfterADefaultPrintDialogIsSetUseIt)
{
    // The default dialog is shared by the whole class, so the destructor clears it even if the
    // test ends early. Otherwise later viewers would call a lambda whose captured counter is gone.
    struct DefaultDialog
    {
        explicit DefaultDialog(CRViewer::PrintDialog dialog)
        {
            CRViewer::setDefaultPrintDialog(std::move(dialog));
        }
        ~DefaultDialog() { CRViewer::setDefaultPrintDialog({}); }
    };
    // Declared before the dialog, so it outlives the lambda that counts in it.
    int defaults = 0;
    const DefaultDialog dialog([&](QPrinter &) {
        ++defaults;
        return false;
    });
    CRViewer made;
    made.setReportSource(
        fixture.open(fixture.writeTemplate(QStringLiteral("Visits.rpt"), ReportFixture::visitsTemplate(104)),
                     {QStringLiteral("01/01/2024"), QStringLiteral("12/31/2024")}));
    EXPECT_FALSE(made.PrintReport());
    EXPECT_EQ(defaults, 1);

    // The fixture's viewer was made before, and was given a dialog of its own.
    openVisits();
    acceptDialog = false;
    EXPECT_FALSE(viewer.PrintReport());
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(defaults, 1);
}

TEST_F(CRViewerTest, SavesThePdfWhereTheUserSays)
{
    openVisits();
    viewer.ViewReport();
    QString suggested;
    const QString chosen = QDir(fixture.folder()).filePath(QStringLiteral("visits copy"));
    viewer.setSaveDialog([&](const QString &name) {
        suggested = name;
        return chosen;
    });
    action(QStringLiteral("Save as PDF"))->trigger();
    // The suggestion is the template's file name with .rpt changed to .pdf.
    EXPECT_EQ(suggested, QStringLiteral("Visits.pdf"));
    // The chosen name has no extension, and the viewer adds it.
    EXPECT_EQ(pdfPages(chosen + QStringLiteral(".pdf")), 3);

    // An empty name means the user cancelled: SavePdf returns false and reports no error.
    viewer.setSaveDialog([](const QString &) { return QString(); });
    EXPECT_FALSE(viewer.SavePdf());
    EXPECT_TRUE(reported.isEmpty());
}

TEST_F(CRViewerTest, AFailureOfItsButtonsGoesToTheErrorReport)
{
    openVisits();
    viewer.ViewReport();
    // No such folder exists, so the output file cannot be created.
    printTo = QDir(fixture.folder()).filePath(QStringLiteral("no/such/folder/printed.pdf"));
    // Started from a button, the failure goes to the error callback. A direct call of PrintReport
    // throws to its caller instead, as the next test shows.
    action(QStringLiteral("Print"))->trigger();
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0].startsWith(QStringLiteral("The report could not be")))
        << reported[0].toStdString();
}

TEST_F(CRViewerTest, AReportThatFailsShowsAndPrintsNothing)
{
    // The wrong table name shows only when the query runs, so setting the source still succeeds
    // and PrintReport is what throws.
    const QString broken = ReportFixture::visitsTemplate(104).replace(QStringLiteral("tbReportVisit"),
                                                                      QStringLiteral("tbNoSuchTable"));
    viewer.setReportSource(fixture.open(fixture.writeTemplate(QStringLiteral("Broken.rpt"), broken)));
    try {
        viewer.PrintReport();
        FAIL();
    } catch (const base::Error &error) {
        EXPECT_EQ(error.number(), report::errors::QueryFailed);
        EXPECT_TRUE(
            error.description().contains(QStringLiteral("Broken.rpt: the query of table 'Visits' failed")));
    }
    // The report is run before the dialog opens, so a failed one never asks the user and leaves
    // the label and the tree empty.
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(viewer.pageCount(), 0);
    EXPECT_TRUE(viewer.pageLabel()->text().isEmpty());
    EXPECT_EQ(viewer.groupTree()->topLevelItemCount(), 0);

    // With no source set both calls throw, again before a dialog is shown.
    viewer.setReportSource(nullptr);
    EXPECT_THROW(viewer.ViewReport(), base::Error);
    EXPECT_THROW(viewer.PrintReport(), base::Error);
    EXPECT_EQ(dialogs, 0);
}

} // namespace
