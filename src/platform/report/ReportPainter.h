#pragma once

#include "platform/report/ReportPages.h"

#include <QByteArray>
#include <QPageLayout>

class QPainter;
class QPagedPaintDevice;
class QPrinter;

namespace report {

// Paints laid-out pages. One function paints a page for the screen, the PDF and the printer
// alike; the paged devices get the report's page layout set before anything is drawn.
class ReportPainter
{
public:
    // The painter's transform maps millimetres from the paper's top left corner to the device.
    static void paint(QPainter &painter, const ReportPages &pages, int page);

    // The report's paper, with no margins: the template's margins are in the layout already.
    static QPageLayout pageLayout(const PageSetup &page);

    static QByteArray pdf(const ReportPages &pages);
    // The pages the printer's range asks for (all by default), drawn as vectors.
    static void print(const ReportPages &pages, QPrinter &printer);

private:
    static void render(const ReportPages &pages, QPagedPaintDevice &device, int first, int last);
};

} // namespace report
