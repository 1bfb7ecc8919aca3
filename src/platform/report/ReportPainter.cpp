/*
 * Draws laid-out pages with a QPainter whose units are millimetres. The screen calls paint
 * directly, while writePdf and print settle the resolution or the page range and hand over to
 * render, which sets the paper, scales the painter and fetches each page through pageAt just
 * before painting it. A step the device refuses ends the output with an OutputFailed error.
 */
#include "platform/report/ReportPainter.h"

#include "platform/base/Error.h"
#include "platform/report/ReportError.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>

namespace report {

namespace {

constexpr int pdfResolution = 1200;

} // namespace

void ReportPainter::paint(QPainter &painter, const ReportPages &pages, int page)
{
    // An index outside the pages paints nothing.
    if (page >= 0 && page < pages.pages.size())
        paint(painter, pages.pages[page], *pages.shapedText);
}

void ReportPainter::paint(QPainter &painter, const ReportPage &page, ShapedTextCache &shapedText)
{
    const QList<DrawItem> &items = page.items;
    painter.save();
    painter.setBrush(Qt::NoBrush);
    for (const DrawItem &item : items) {
        if (item.kind == DrawItem::Kind::Line) {
            // The pen width is in millimetres too, as the painter's transform still applies here;
            // the flat cap ends the line exactly at its end points.
            painter.setPen(QPen(Qt::black, item.pen, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(item.line);
        } else if (item.kind == DrawItem::Kind::Box) {
            painter.setPen(QPen(Qt::black, item.pen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            painter.drawRect(item.rect);
        }
    }

    // Text is drawn in device pixels with the font sized for the device, so glyphs are
    // rendered at their final size instead of being scaled from a tiny one. Nothing on a page
    // is filled, so the rules and the texts may be drawn in two rounds.
    const QTransform toDevice = painter.transform();
    // The device's point size for one point of the template, drawn without the transform.
    const double deviceSize = toDevice.m22() * 25.4 / painter.device()->logicalDpiY();
    // From here on coordinates are pixels; toDevice, taken before the reset, still maps each
    // text's rectangle. On a 96 dpi screen at zoom 1.5, m22 is about 5.67, deviceSize comes to 1.5
    // and a 10 point font is drawn at 15.
    painter.resetTransform();
    painter.setPen(Qt::black);
    for (const DrawItem &item : items) {
        if (item.kind != DrawItem::Kind::Text || item.text.isEmpty())
            continue;
        shapedText.draw(painter, item.font, item.font.size * deviceSize, toDevice.mapRect(item.rect),
                        item.alignment, item.text);
    }
    shapedText.flush(painter);
    painter.restore();
}

QPageLayout ReportPainter::pageLayout(const PageSetup &page)
{
    // QPageSize is given upright and the orientation turns it: 297 x 210 becomes 210 x 297 with
    // Landscape.
    const bool landscape = page.width > page.height;
    const QSizeF portrait(std::min(page.width, page.height), std::max(page.width, page.height));
    QPageLayout layout(QPageSize(portrait, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

void ReportPainter::writePdf(const Source &pages, QIODevice &device)
{
    QPdfWriter writer(&device);
    writer.setResolution(pdfResolution);
    writer.setTitle(pages.title);
    writer.setCreator(QStringLiteral("vekutherm"));
    render(pages, writer, 0, pages.pageCount - 1);
}

void ReportPainter::print(const Source &pages, QPrinter &printer)
{
    printer.setFullPage(true);
    int first = 0;
    int last = pages.pageCount - 1;
    // The printer counts pages from 1: a range of 2 to 4 becomes the indexes 1 to 3, and a toPage
    // past the end is cut to the last page. A fromPage past the end leaves first above last, so
    // render paints no page.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage() - 1;
        last = std::min(last, printer.toPage() - 1);
    }
    render(pages, printer, first, last);
}

void ReportPainter::render(const Source &pages, QPagedPaintDevice &device, int first, int last)
{
    const auto failed = [](const QString &what) {
        return base::Error(errors::OutputFailed, QStringLiteral("The report could not be %1").arg(what));
    };
    if (!device.setPageLayout(pageLayout(pages.page)))
        throw failed(
            QStringLiteral("given its paper of %1 x %2 mm").arg(pages.page.width).arg(pages.page.height));
    QPainter painter;
    if (!painter.begin(&device))
        throw failed(QStringLiteral("started on the device"));
    painter.setRenderHint(QPainter::Antialiasing);
    // paint saves and restores the painter, so this one scale serves every page.
    painter.scale(device.logicalDpiX() / 25.4, device.logicalDpiY() / 25.4);
    for (int page = first; page <= last; ++page) {
        // begin has already opened the first page, so newPage is called only before the later
        // ones.
        if (page > first && !device.newPage()) {
            painter.end();
            throw failed(QStringLiteral("given page %1").arg(page + 1));
        }
        paint(painter, pages.pageAt(page), pages.shapedText);
    }
    if (!painter.end())
        throw failed(QStringLiteral("finished on the device"));
}

} // namespace report
