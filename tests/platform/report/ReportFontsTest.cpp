#include "platform/report/ReportFonts.h"

#include "support/Printers.h"

#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using report::FontSpec;
using report::ReportFonts;

// Texts are measured at 1200 dots an inch, as the layout measures them.
QFontMetricsF metricsOf(const FontSpec &fontSpec)
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(1200 / 0.0254));
        image.setDotsPerMeterY(qRound(1200 / 0.0254));
        return image;
    }();
    return QFontMetricsF(ReportFonts::font(fontSpec, fontSpec.size), &device);
}

// The quick measure by character advances never keeps a text that shaping would cut, nor
// cuts one that fits: the cut is the shaped one, around the very width of each text.
TEST(ReportFontsTest, CutsATextExactlyWhereShapingCutsIt)
{
    ReportFonts::ensureLoaded();
    const QList<FontSpec> fonts{{QStringLiteral("DejaVu Sans"), 8, false, false},
                                {QStringLiteral("DejaVu Sans"), 9.5, true, false},
                                {QStringLiteral("DejaVu Serif"), 11, false, true},
                                {QStringLiteral("DejaVu Sans Mono"), 7, true, true}};
    const QStringList texts{
        QStringLiteral("AVAVA To Ty LT W. f) Yo"), QStringLiteral("1,234,567.89"),
        QStringLiteral("Dela Cruz, Maria S."),     QStringLiteral("PD solution 1.5% dextrose 2 L bag"),
        QStringLiteral("ffi fl office"),           QStringLiteral("Ñoño · Müller"),
        QStringLiteral("Łódź – Kraków"),           QStringLiteral("i")};
    for (int round = 0; round < 2; ++round) // the second from what was cut before
        for (const FontSpec &font : fonts) {
            const QFontMetricsF metrics = metricsOf(font);
            for (const QString &text : texts) {
                const double exact = metrics.horizontalAdvance(text) * 25.4 / 1200;
                for (const double width : {exact * 0.5, exact - 0.2, exact - 0.01, exact, exact + 0.01,
                                           exact + 0.2, exact * 1.5}) {
                    EXPECT_EQ(ReportFonts::elided(font, text, width),
                              metrics.elidedText(text, Qt::ElideRight, width * 1200 / 25.4))
                        << text.toStdString() << " in " << width << " mm, " << font.family.toStdString()
                        << " " << font.size;
                }
            }
        }
    EXPECT_EQ(ReportFonts::elided(fonts[0], QString(), 0), QString());
}

} // namespace
