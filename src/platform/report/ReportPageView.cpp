/*
 * Paints one page of a report in a scrollable view, at a chosen or a fitted zoom. The setters
 * change the page, the zoom or the scroll bars and ask for a repaint; paintEvent then lays the
 * page out if m_laidOut is empty and paints it in millimetres. Changing the page or its contents
 * empties m_laidOut, while a new zoom keeps it. The scroll ranges derive from the zoom, so the
 * zoom is settled before updateScrollBars, and that runs before a scroll position is set.
 */
#include "platform/report/ReportPageView.h"

#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPainter.h"

#include <QPainter>
#include <QScrollBar>

namespace report {

namespace {

constexpr int margin = 12; // grey around the page, in pixels

} // namespace

ReportPageView::ReportPageView(QWidget *parent) : QAbstractScrollArea(parent)
{
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
}

void ReportPageView::setReport(std::shared_ptr<ReportDocument> report, int pageCount)
{
    m_report = std::move(report);
    m_paper = m_report ? m_report->pageSetup() : PageSetup();
    m_pageCount = m_report ? pageCount : 0;
    m_page = 0;
    m_laidOut.reset();
    fitZoom();
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    viewport()->update();
    Q_EMIT currentPageChanged(m_page);
}

void ReportPageView::clear()
{
    setReport(nullptr, 0);
}

void ReportPageView::setPageCount(int count)
{
    if (!m_report || count == m_pageCount)
        return;
    // The scroll ranges depend on the size of one page and not on the count, so only the step from
    // no pages to some needs them set and a repaint.
    const bool first = m_pageCount == 0;
    m_pageCount = count;
    if (first) {
        updateScrollBars();
        viewport()->update();
    }
}

void ReportPageView::refresh()
{
    m_laidOut.reset();
    viewport()->update();
}

void ReportPageView::showPage(int page, double y)
{
    if (m_pageCount == 0)
        return;
    const int target = std::clamp(page, 0, pageCount() - 1);
    const bool changed = target != m_page;
    if (changed)
        m_laidOut.reset();
    m_page = target;
    verticalScrollBar()->setValue(qRound(y * pixelsPerMillimetre()));
    viewport()->update();
    if (changed)
        Q_EMIT currentPageChanged(m_page);
}

double ReportPageView::topOfView() const
{
    return verticalScrollBar()->value() / pixelsPerMillimetre();
}

void ReportPageView::setZoomMode(ZoomMode mode)
{
    m_mode = mode;
    fitZoom();
    updateScrollBars();
    viewport()->update();
}

void ReportPageView::setZoomFactor(double factor)
{
    m_mode = ZoomMode::Custom;
    // Read at the old zoom, before m_zoom changes, so that the same spot stays at the top: at 96
    // dpi a scroll value of 378 is about 100 mm, which becomes 756 when the zoom goes from 1.0 to
    // 2.0.
    const double top = topOfView();
    m_zoom = std::clamp(factor, 0.1, 4.0);
    updateScrollBars();
    verticalScrollBar()->setValue(qRound(top * pixelsPerMillimetre()));
    viewport()->update();
    Q_EMIT zoomChanged(m_zoom);
}

QSize ReportPageView::pageSize() const
{
    const double scale = pixelsPerMillimetre();
    return QSize(qRound(m_paper.width * scale), qRound(m_paper.height * scale));
}

double ReportPageView::pixelsPerMillimetre() const
{
    return m_zoom * logicalDpiX() / 25.4;
}

void ReportPageView::fitZoom()
{
    if (m_mode == ZoomMode::Custom)
        return;
    // maximumViewportSize is the room without scroll bars, so the fit does not shift when a bar
    // comes or goes.
    const QSize room = maximumViewportSize() - QSize(2 * margin, 2 * margin);
    const double paperPixels = logicalDpiX() / 25.4;
    double zoom = room.width() / (m_paper.width * paperPixels);
    if (m_mode == ZoomMode::WholePage) {
        zoom = std::min(zoom, room.height() / (m_paper.height * paperPixels));
    } else if (zoom * m_paper.height * paperPixels > room.height()) {
        // The page will scroll: leave room for the scroll bar.
        zoom = (room.width() - verticalScrollBar()->sizeHint().width()) / (m_paper.width * paperPixels);
    }
    zoom = std::max(zoom, 0.1);
    if (!qFuzzyCompare(zoom, m_zoom)) {
        m_zoom = zoom;
        Q_EMIT zoomChanged(m_zoom);
    }
}

void ReportPageView::updateScrollBars()
{
    // A default QSize is -1 by -1, so without pages both ranges come out as 0.
    const QSize content = m_pageCount == 0 ? QSize() : pageSize() + QSize(2 * margin, 2 * margin);
    const QSize view = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setRange(0, std::max(0, content.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setSingleStep(std::max(1, view.height() / 20));
}

QPoint ReportPageView::pageOrigin() const
{
    // Centres a page narrower than the view: a view of 1000 pixels and a page of 794 leave 182
    // spare, so x is 12 + 91 = 103 and the gap on the right is 103 too.
    const int spare = viewport()->width() - pageSize().width() - 2 * margin;
    const int x = spare > 0 ? margin + spare / 2 : margin - horizontalScrollBar()->value();
    return QPoint(x, margin - verticalScrollBar()->value());
}

void ReportPageView::paintEvent(QPaintEvent *)
{
    // A page count above 0 implies a report, as setReport and setPageCount keep it so; m_report
    // needs no test of its own below.
    if (m_pageCount == 0)
        return;
    if (!m_laidOut)
        m_laidOut = m_report->pageSoFar(m_page);
    QPainter painter(viewport());
    const QRect paper(pageOrigin(), pageSize());
    painter.fillRect(paper, Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setClipRect(paper);
    // Moved in pixels first and scaled afterwards; the other way round the offset would be
    // multiplied by the scale.
    painter.translate(paper.topLeft());
    const double scale = pixelsPerMillimetre();
    painter.scale(scale, scale);
    ReportPainter::paint(painter, *m_laidOut, m_report->shapedText());
}

void ReportPageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    fitZoom();
    updateScrollBars();
}

void ReportPageView::scrollContentsBy(int, int)
{
    viewport()->update();
}

} // namespace report
