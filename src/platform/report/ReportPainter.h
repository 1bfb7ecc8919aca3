#pragma once

#include "platform/report/ReportPages.h"

#include <QPageLayout>
#include <QString>

#include <functional>

class QIODevice;
class QPainter;
class QPagedPaintDevice;
class QPrinter;

namespace report {

// Paints laid-out pages. One function paints a page for the screen, the PDF and the printer
// alike; the paged devices get the report's page layout set before anything is drawn, and
// their pages one at a time, each laid out just before it is painted.
class ReportPainter
{
public:
    // A report's pages as the paged devices take them.
    struct Source
    {
        PageSetup page;
        QString title;
        int pageCount = 0;
        std::function<ReportPage(int index)> pageAt;
        ShapedTextCache &shapedText;
    };

    // The painter's transform maps millimetres from the paper's top left corner to the device.
    static void paint(QPainter &painter, const ReportPage &page, ShapedTextCache &shapedText);
    static void paint(QPainter &painter, const ReportPages &pages, int page);

    // The report's paper, with no margins: the template's margins are in the layout already.
    static QPageLayout pageLayout(const PageSetup &page);

    // Written to the device as the pages are painted.
    static void writePdf(const Source &pages, QIODevice &device);
    // The pages the printer's range asks for (all by default), drawn as vectors.
    static void print(const Source &pages, QPrinter &printer);

private:
    static void render(const Source &pages, QPagedPaintDevice &device, int first, int last);
};

} // namespace report
