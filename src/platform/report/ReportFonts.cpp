#include "platform/report/ReportFonts.h"

#include "platform/ado/Error.h"
#include "platform/report/ReportError.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>

namespace report {

namespace {

constexpr int referenceDpi = 1200;
const char *const fontFolder = "/usr/share/fonts/truetype/dejavu/";

const QImage &referenceDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(referenceDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

QFontMetricsF metrics(const FontSpec &spec)
{
    return QFontMetricsF(ReportFonts::font(spec, spec.size), &referenceDevice());
}

} // namespace

const QStringList &ReportFonts::families()
{
    static const QStringList names{QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif"),
                                   QStringLiteral("DejaVu Sans Mono")};
    return names;
}

void ReportFonts::ensureLoaded()
{
    static bool loaded = false;
    if (loaded)
        return;
    static const char *const files[] = {"DejaVuSans.ttf",
                                        "DejaVuSans-Bold.ttf",
                                        "DejaVuSans-Oblique.ttf",
                                        "DejaVuSans-BoldOblique.ttf",
                                        "DejaVuSerif.ttf",
                                        "DejaVuSerif-Bold.ttf",
                                        "DejaVuSerif-Italic.ttf",
                                        "DejaVuSerif-BoldItalic.ttf",
                                        "DejaVuSansMono.ttf",
                                        "DejaVuSansMono-Bold.ttf",
                                        "DejaVuSansMono-Oblique.ttf",
                                        "DejaVuSansMono-BoldOblique.ttf"};
    for (const char *file : files) {
        const QString path = QLatin1String(fontFolder) + QLatin1String(file);
        if (!QFile::exists(path) || QFontDatabase::addApplicationFont(path) < 0)
            throw ado::Error(errors::FontsMissing,
                             QStringLiteral("The report font %1 is missing or unreadable (Debian packages "
                                            "fonts-dejavu-core and fonts-dejavu-extra)")
                                 .arg(path));
    }
    loaded = true;
}

QFont ReportFonts::font(const FontSpec &spec, double pointSize)
{
    QFont font(spec.family);
    font.setPointSizeF(pointSize);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setKerning(true);
    // Unhinted outlines keep every width what the font file says at any size and device.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

QString ReportFonts::elided(const FontSpec &spec, const QString &text, double width)
{
    return metrics(spec).elidedText(text, Qt::ElideRight, width * referenceDpi / 25.4);
}

} // namespace report
