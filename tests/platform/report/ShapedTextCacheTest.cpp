#include "platform/report/ReportFonts.h"
#include "platform/report/ReportPages.h"
#include "platform/report/ReportPainter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using report::DrawItem;
using report::FontSpec;

// A page of texts in every alignment and several fonts, repeated so that most are drawn from
// the shaped cache, with texts that QPainter::drawText changes before drawing among them.
report::ReportPages pagesOfTexts()
{
    const QList<FontSpec> fonts{{QStringLiteral("DejaVu Sans"), 8, false, false},
                                {QStringLiteral("DejaVu Sans"), 9.5, true, false},
                                {QStringLiteral("DejaVu Serif"), 11, false, true},
                                {QStringLiteral("DejaVu Sans Mono"), 7, true, true}};
    const QStringList texts{QStringLiteral("AVAVA To Ty LT W. f) Yo"), QStringLiteral("1,234,567.89"),
                            QStringLiteral("Dela Cruz, Maria S."),     QStringLiteral("ffi fl office "),
                            QStringLiteral("Ñoño · Müller"),           QStringLiteral("Łódź – Kraków"),
                            QStringLiteral("Santos & Sons"),           QStringLiteral("tab\there")};
    const QList<Qt::Alignment> alignments{Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter,
                                          Qt::AlignHCenter | Qt::AlignTop, Qt::AlignRight | Qt::AlignBottom};
    report::ReportPages pages;
    pages.page.width = 150;
    pages.page.height = 104;
    pages.pages.resize(2);
    double y = 3.3;
    for (int i = 0; i < 18; ++i, y += 5.37) {
        DrawItem item;
        item.font = fonts[i % fonts.size()];
        item.alignment = alignments[i / 2 % alignments.size()];
        item.rect = QRectF(4.1 + i % 3 * 0.37, y, 60.3, 5.1);
        item.text = texts[i % texts.size()];
        pages.pages[0].items.append(item);
        item.rect.translate(71.7, 0);
        item.text = texts[(i + 3) % texts.size()];
        pages.pages[0].items.append(item);
    }
    pages.pages[1] = pages.pages[0];
    return pages;
}

// How every text was drawn before texts were shaped once: laid out by QPainter::drawText.
void paintUncached(QPainter &painter, const report::ReportPages &pages, int page)
{
    const QTransform toDevice = painter.transform();
    const double deviceSize = toDevice.m22() * 25.4 / painter.device()->logicalDpiY();
    painter.resetTransform();
    painter.setPen(Qt::black);
    for (const DrawItem &item : pages.pages[page].items) {
        painter.setFont(report::ReportFonts::font(item.font, item.font.size * deviceSize));
        painter.drawText(toDevice.mapRect(item.rect),
                         int(item.alignment | Qt::TextSingleLine | Qt::TextDontClip), item.text);
    }
}

QImage render(const report::ReportPages &pages, int page, double pixelsPerMillimetre, bool cached,
              int dotsPerInch = 0)
{
    QImage image(qRound(pages.page.width * pixelsPerMillimetre),
                 qRound(pages.page.height * pixelsPerMillimetre), QImage::Format_ARGB32_Premultiplied);
    if (dotsPerInch > 0) {
        image.setDotsPerMeterX(qRound(dotsPerInch / 0.0254));
        image.setDotsPerMeterY(qRound(dotsPerInch / 0.0254));
    }
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(pixelsPerMillimetre, pixelsPerMillimetre);
    if (cached)
        report::ReportPainter::paint(painter, pages, page);
    else
        paintUncached(painter, pages, page);
    return image;
}

// Texts drawn again from their glyph runs come out pixel for pixel as laid out afresh, at
// screen and zoomed scales, the first time and from the cache.
TEST(ShapedTextCacheTest, DrawsEveryTextExactlyAsDrawTextDoes)
{
    report::ReportFonts::ensureLoaded();
    const report::ReportPages pages = pagesOfTexts();
    for (const double pixelsPerMillimetre : {96 / 25.4, 2.5, 7.3})
        for (int page = 0; page < 2; ++page) {
            const QImage expected = render(pages, page, pixelsPerMillimetre, false);
            const QImage painted = render(pages, page, pixelsPerMillimetre, true);
            EXPECT_TRUE(painted == expected) << "page " << page << " at " << pixelsPerMillimetre << " px/mm";
        }
}

// One cache serves devices of any resolution one after the other, each new device made where
// the last one was and scaled to its own millimetres, as the screen, the PDF and the printer
// are: every page is shaped for the device it goes to.
TEST(ShapedTextCacheTest, DrawsAlikeOnDevicesOfEveryResolution)
{
    report::ReportFonts::ensureLoaded();
    const report::ReportPages pages = pagesOfTexts();
    for (const int dotsPerInch : {96, 300, 72, 96})
        for (int page = 0; page < 2; ++page) {
            const QImage expected = render(pages, page, dotsPerInch / 25.4, false, dotsPerInch);
            const QImage painted = render(pages, page, dotsPerInch / 25.4, true, dotsPerInch);
            EXPECT_TRUE(painted == expected) << "page " << page << " at " << dotsPerInch << " dpi";
        }
}

} // namespace
