/*
 * Shows a report page by page and goes on laying it out while the user already reads. ViewReport
 * works until the first page is ready and leaves the rest to a zero-interval timer, whose ticks
 * call layOutMore until laidOut fills in the total and the group tree. The running timer is itself
 * the sign that layout is unfinished, so setReportSource, ViewReport and laidOut stop it before
 * they refresh the controls. Printing and saving call finishLayout first.
 */
#include "platform/report/CRViewer.h"

#include "platform/base/Error.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPageView.h"
#include "platform/report/ReportPainter.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace report {

namespace {

constexpr int pageRole = Qt::UserRole;
constexpr int positionRole = Qt::UserRole + 1;
constexpr int zoomSteps[] = {400, 300, 200, 150, 125, 100, 75, 50, 25};

} // namespace

CRViewer::CRViewer(QWidget *parent) : QWidget(parent)
{
    auto *toolbar = new QToolBar(this);
    m_treeToggle = toolbar->addAction(QStringLiteral("Group Tree"));
    m_treeToggle->setCheckable(true);
    m_print = toolbar->addAction(QStringLiteral("Print"));
    m_save = toolbar->addAction(QStringLiteral("Save as PDF"));
    toolbar->addSeparator();
    m_first =
        toolbar->addAction(style()->standardIcon(QStyle::SP_MediaSkipBackward), QStringLiteral("First Page"));
    m_previous = toolbar->addAction(style()->standardIcon(QStyle::SP_MediaSeekBackward),
                                    QStringLiteral("Previous Page"));
    m_pageLabel = new QLabel(this);
    m_pageLabel->setContentsMargins(6, 0, 6, 0);
    toolbar->addWidget(m_pageLabel);
    m_next =
        toolbar->addAction(style()->standardIcon(QStyle::SP_MediaSeekForward), QStringLiteral("Next Page"));
    m_last =
        toolbar->addAction(style()->standardIcon(QStyle::SP_MediaSkipForward), QStringLiteral("Last Page"));
    toolbar->addSeparator();
    m_zoomBox = new QComboBox(this);
    m_zoomBox->addItem(QStringLiteral("Page Width"), ZoomPageWidth);
    m_zoomBox->addItem(QStringLiteral("Whole Page"), ZoomWholePage);
    for (int step : zoomSteps)
        m_zoomBox->addItem(QStringLiteral("%1%").arg(step), step);
    toolbar->addWidget(m_zoomBox);

    auto *splitter = new QSplitter(this);
    m_tree = new QTreeWidget(splitter);
    m_tree->setHeaderHidden(true);
    m_view = new ReportPageView(splitter);
    splitter->addWidget(m_tree);
    splitter->addWidget(m_view);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 600});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(splitter, 1);

    connect(m_first, &QAction::triggered, this, [this] { showPage(0); });
    connect(m_previous, &QAction::triggered, this, [this] { showPage(currentPage() - 1); });
    connect(m_next, &QAction::triggered, this, [this] { showPage(currentPage() + 1); });
    connect(m_last, &QAction::triggered, this, [this] { showPage(pageCount() - 1); });
    // PrintReport and SavePdf throw base::Error to their callers. A button has no such caller, and
    // an exception must not pass through Qt's event loop, so guarded hands it to m_errorReport.
    connect(m_print, &QAction::triggered, this, [this] { guarded([this] { PrintReport(); }); });
    connect(m_save, &QAction::triggered, this, [this] { guarded([this] { SavePdf(); }); });
    connect(m_treeToggle, &QAction::toggled, this, [this](bool on) {
        m_displayGroupTree = on;
        updateTreeVisibility();
    });
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this, &CRViewer::zoomChosen);
    connect(m_view, &ReportPageView::currentPageChanged, this, &CRViewer::updateControls);
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { jumpTo(item); });
    // Both signals are needed: the keyboard changes the current item without a click, while a
    // click on the item that is already current changes nothing but should still bring its page
    // back.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { jumpTo(item); });

    m_printDialog = [this](QPrinter &printer) {
        QPrintDialog dialog(&printer, this);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange);
        dialog.setMinMax(1, std::max(1, pageCount()));
        return dialog.exec() == QDialog::Accepted;
    };
    if (defaultPrintDialog())
        m_printDialog = defaultPrintDialog();
    m_saveDialog = [this](const QString &suggestedName) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        return QFileDialog::getSaveFileName(this, QStringLiteral("Save as PDF"),
                                            QDir(folder).filePath(suggestedName),
                                            QStringLiteral("PDF files (*.pdf)"));
    };
    m_errorReport = [this](const base::Error &error) {
        QMessageBox::critical(
            this, QApplication::applicationName(),
            QStringLiteral("Run-time error '%1':\n\n%2").arg(error.number()).arg(error.description()));
    };
    // One batch of rows a turn of the event loop, so the user can page and scroll meanwhile.
    m_layoutTimer = new QTimer(this);
    m_layoutTimer->setInterval(0);
    connect(m_layoutTimer, &QTimer::timeout, this, &CRViewer::layOutMore);
    updateTreeVisibility();
    updateControls();
}

CRViewer::~CRViewer() = default;

CRViewer::PrintDialog &CRViewer::defaultPrintDialog()
{
    static PrintDialog dialog;
    return dialog;
}

void CRViewer::setDefaultPrintDialog(PrintDialog dialog)
{
    defaultPrintDialog() = std::move(dialog);
}

// The new report is not laid out here. With m_shown false, PrintReport and SavePdf call ViewReport
// before they go on, and the timer is stopped so that no tick carries on with the old layout.
void CRViewer::setReportSource(std::shared_ptr<ReportDocument> report)
{
    m_report = std::move(report);
    m_shown = false;
    m_layoutTimer->stop();
    m_view->clear();
    m_tree->clear();
    updateControls();
}

void CRViewer::Zoom(int zoom)
{
    if (zoom == ZoomPageWidth)
        m_view->setZoomMode(ReportPageView::ZoomMode::FitWidth);
    else if (zoom == ZoomWholePage)
        m_view->setZoomMode(ReportPageView::ZoomMode::WholePage);
    else
        m_view->setZoomFactor(zoom / 100.0);
    // For a percentage the factor is read back from the view, so the box shows the one in force.
    // If Zoom(120) leaves the view at 1.2, the code is 120; no entry has it at first, so a 120%
    // entry is added at the end and selected.
    const int code =
        zoom == ZoomPageWidth || zoom == ZoomWholePage ? zoom : qRound(m_view->zoomFactor() * 100);
    int index = m_zoomBox->findData(code);
    // Without the blocker, selecting the entry would emit currentIndexChanged and bring zoomChosen
    // back into Zoom.
    const QSignalBlocker blocker(m_zoomBox);
    if (index < 0) {
        m_zoomBox->addItem(QStringLiteral("%1%").arg(code), code);
        index = m_zoomBox->count() - 1;
    }
    m_zoomBox->setCurrentIndex(index);
}

void CRViewer::zoomChosen(int index)
{
    Zoom(m_zoomBox->itemData(index).toInt());
}

void CRViewer::setDisplayGroupTree(bool display)
{
    m_displayGroupTree = display;
    updateTreeVisibility();
}

void CRViewer::setEnableGroupTree(bool enable)
{
    m_enableGroupTree = enable;
    updateTreeVisibility();
}

void CRViewer::updateTreeVisibility()
{
    // m_enableGroupTree governs the toolbar button alone: with it false and m_displayGroupTree
    // true, the tree stays on view but the user has no button to hide it.
    m_tree->setVisible(m_displayGroupTree);
    m_treeToggle->setVisible(m_enableGroupTree);
    const QSignalBlocker blocker(m_treeToggle);
    m_treeToggle->setChecked(m_displayGroupTree);
}

void CRViewer::ViewReport()
{
    // What was shown is cleared before the check and the queries, so when either throws the viewer
    // is left empty with m_shown false, and the next print or save starts again from here.
    m_shown = false;
    m_layoutTimer->stop();
    m_view->clear();
    m_tree->clear();
    updateControls();
    if (!m_report)
        throw base::Error(base::Error::BadArgument,
                          QStringLiteral("The report viewer was given no report to show"));
    // The queries run here and the rows of the first page are read; only that page is laid
    // out to be shown, the others when they are.
    m_report->beginLayout();
    // Stops at the first finished page, or when layOutMore says there is nothing left to do, so a
    // report that yields no page does not keep the loop going.
    while (m_report->pagesReady() == 0 && m_report->layOutMore()) {
    }
    // layOutMore and finishLayout compare the report with this version and give up the layout when
    // it has changed since.
    m_version = m_report->version();
    m_view->setReport(m_report, m_report->pagesReady());
    m_shown = true;
    if (m_report->layoutFinished())
        laidOut();
    else
        m_layoutTimer->start();
    updateControls();
}

bool CRViewer::isLayingOut() const
{
    return m_layoutTimer->isActive();
}

void CRViewer::layOutMore()
{
    // A report changed since it was shown is shown again by ViewReport, not here.
    if (!m_report || m_report->version() != m_version) {
        m_layoutTimer->stop();
        return;
    }
    bool more = false;
    // This runs from the timer, with no caller to catch an error. The timer is stopped before the
    // error is reported, since a message box runs its own event loop and further ticks would
    // arrive while it is open.
    try {
        more = m_report->layOutMore();
    } catch (const base::Error &error) {
        m_layoutTimer->stop();
        m_errorReport(error);
        return;
    }
    if (!more) {
        laidOut();
        return;
    }
    m_view->setPageCount(m_report->pagesReady());
    updateControls();
}

void CRViewer::laidOut()
{
    m_layoutTimer->stop();
    m_view->setPageCount(m_report->pagesReady());
    // The page on screen gets its page count and totals.
    m_view->refresh();
    buildGroupTree();
    updateControls();
}

void CRViewer::finishLayout()
{
    if (!isLayingOut())
        return;
    m_layoutTimer->stop();
    if (m_report->version() != m_version)
        return;
    // Called for its effect, not its result: it works out the remaining pages in one go, so that
    // laidOut finds them ready.
    m_report->pageCount();
    laidOut();
}

bool CRViewer::PrintReport()
{
    // ViewReport throws when there is no report, so past this point m_report is not null. m_shown
    // is true only after ViewReport has got through its first page, and a new source resets it.
    if (!m_shown)
        ViewReport();
    finishLayout();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_report->ReportTitle().isEmpty() ? QFileInfo(m_report->fileName()).completeBaseName()
                                                         : m_report->ReportTitle());
    // Set before the dialog is asked, so that the choice starts from the report's own page layout.
    printer.setPageLayout(ReportPainter::pageLayout(m_report->pageSetup()));
    if (!m_printDialog(printer))
        return false;
    m_report->print(printer);
    return true;
}

bool CRViewer::SavePdf()
{
    if (!m_shown)
        ViewReport();
    finishLayout();
    QString fileName =
        m_saveDialog(QFileInfo(m_report->fileName()).completeBaseName() + QStringLiteral(".pdf"));
    if (fileName.isEmpty())
        return false;
    if (!fileName.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        fileName += QStringLiteral(".pdf");
    m_report->exportPdf(fileName);
    return true;
}

int CRViewer::currentPage() const
{
    return m_view->currentPage();
}

int CRViewer::pageCount() const
{
    return m_view->pageCount();
}

void CRViewer::showPage(int page)
{
    m_view->showPage(page);
}

void CRViewer::guarded(const std::function<void()> &action)
{
    try {
        action();
    } catch (const base::Error &error) {
        m_errorReport(error);
    }
}

void CRViewer::buildGroupTree()
{
    // Parents have to come before their children. For levels 0, 1, 1, 0 the second and third items
    // go under the first and the fourth starts a new root: resize(level) drops the items at that
    // depth or deeper, and the new item then takes index level, ready to be the parent of the next
    // level.
    QList<QTreeWidgetItem *> open; // the last item of each level
    for (const GroupIndexEntry &entry : m_report->groups()) {
        QTreeWidgetItem *item = nullptr;
        if (entry.level == 0 || open.size() < entry.level)
            item = new QTreeWidgetItem(m_tree);
        else
            item = new QTreeWidgetItem(open[entry.level - 1]);
        item->setText(0, entry.value);
        item->setData(0, pageRole, entry.page);
        item->setData(0, positionRole, entry.y);
        open.resize(entry.level);
        open.append(item);
    }
}

void CRViewer::jumpTo(QTreeWidgetItem *item)
{
    // currentItemChanged hands over null when the tree is cleared, as ViewReport and
    // setReportSource do.
    if (item)
        m_view->showPage(item->data(0, pageRole).toInt(), item->data(0, positionRole).toDouble());
}

void CRViewer::updateControls()
{
    const int count = pageCount();
    const int page = currentPage();
    // The count is known once the last page is worked out.
    if (count == 0)
        m_pageLabel->clear();
    else if (isLayingOut())
        m_pageLabel->setText(QStringLiteral("Page %1").arg(page + 1));
    else
        m_pageLabel->setText(QStringLiteral("Page %1 of %2").arg(page + 1).arg(count));
    m_first->setEnabled(count > 0 && page > 0);
    m_previous->setEnabled(count > 0 && page > 0);
    // Pages count from 0 inside and from 1 on the label. With 3 pages, page 2 is the last: 2 + 1 <
    // 3 is false and the forward buttons go off. While layout runs, count covers the pages ready
    // so far, so the buttons come on again as pages are added.
    m_next->setEnabled(page + 1 < count);
    m_last->setEnabled(page + 1 < count);
    m_print->setEnabled(m_report != nullptr);
    m_save->setEnabled(m_report != nullptr);
}

} // namespace report
