#pragma once

#include "platform/report/ReportPages.h"

#include <QAbstractScrollArea>

#include <memory>
#include <optional>

namespace report {

class ReportDocument;

// Shows one page of a report at a time, laid out when it is first painted and painted by the
// same function as the PDF and the printer, at a zoom of its own or fitted to the view's width
// or to the whole view.
class ReportPageView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    enum class ZoomMode { Custom, FitWidth, WholePage };

    explicit ReportPageView(QWidget *parent = nullptr);

    // Shows the report's first pageCount pages, those it has worked out (ReportDocument::pagesReady).
    void setReport(std::shared_ptr<ReportDocument> report, int pageCount);
    void clear();
    // More of the report's pages are worked out.
    void setPageCount(int count);
    // Lays the page on screen out again: the report has filled in what it left out.
    void refresh();
    int pageCount() const { return m_pageCount; }
    int currentPage() const { return m_page; }
    // The page on screen as laid out; null until it is first painted.
    const ReportPage *laidOutPage() const { return m_laidOut ? &*m_laidOut : nullptr; }
    // Shows the page (from 0) with the point y millimetres from its top at the top of the view.
    void showPage(int page, double y = 0);
    // How far down the page the view's top is, in millimetres.
    double topOfView() const;

    ZoomMode zoomMode() const { return m_mode; }
    void setZoomMode(ZoomMode mode);
    // 1.0 is the paper's own size.
    double zoomFactor() const { return m_zoom; }
    void setZoomFactor(double factor);
    // The page's size on screen, in pixels.
    QSize pageSize() const;

Q_SIGNALS:
    void currentPageChanged(int page);
    void zoomChanged(double factor);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    double pixelsPerMillimetre() const;
    void fitZoom();
    void updateScrollBars();
    QPoint pageOrigin() const;

    std::shared_ptr<ReportDocument> m_report;
    PageSetup m_paper;
    int m_pageCount = 0;
    int m_page = 0;
    // The page on screen, laid out; the others are laid out when shown.
    std::optional<ReportPage> m_laidOut;
    ZoomMode m_mode = ZoomMode::FitWidth;
    double m_zoom = 1.0;
};

} // namespace report
