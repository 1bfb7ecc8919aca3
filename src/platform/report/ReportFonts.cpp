#include "platform/report/ReportFonts.h"

#include "platform/base/Error.h"
#include "platform/report/ReportError.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QList>

#include <array>
#include <memory>
#include <utility>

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

// The metrics of one report font, with the advances of the Latin-1 characters kept: most
// texts are measured by adding those up instead of being shaped.
struct MeasuredFont
{
    explicit MeasuredFont(const FontSpec &fontSpec)
        : metrics(ReportFonts::font(fontSpec, fontSpec.size), &referenceDevice()),
          // Kerning and shaping move a glyph by far less than this.
          slack(metrics.height() * 0.1)
    {
        advances.fill(-1);
    }

    // The width the shaped text takes at most; -1 when it holds characters beyond Latin-1.
    double widthBound(const QString &text)
    {
        double sum = 0;
        for (const QChar c : text) {
            const char16_t code = c.unicode();
            if (code > 0xff)
                return -1;
            double &advance = advances[code];
            if (advance < 0)
                advance = metrics.horizontalAdvance(c);
            sum += advance + slack;
        }
        return sum;
    }

    // A cut is made by shaping the text; the same long texts come back row after row.
    QString cut(const QString &text, double room)
    {
        const std::pair<QString, double> key(text, room);
        const auto found = cuts.constFind(key);
        if (found != cuts.cend())
            return found.value();
        if (cuts.size() >= maximumCuts)
            cuts.clear();
        return cuts.insert(key, metrics.elidedText(text, Qt::ElideRight, room)).value();
    }

    static constexpr qsizetype maximumCuts = 4096;
    QFontMetricsF metrics;
    double slack;
    std::array<double, 256> advances{};
    QHash<std::pair<QString, double>, QString> cuts;
};

// The family is the same in most fonts of a report: it is compared last.
bool sameFont(const FontSpec &a, const FontSpec &b)
{
    return a.size == b.size && a.bold == b.bold && a.italic == b.italic && a.family == b.family;
}

MeasuredFont &measured(const FontSpec &fontSpec)
{
    // A report uses a handful of fonts; they are kept for the life of the process. A band's
    // texts mostly share one font, so the last one found is tried first.
    static QList<std::pair<FontSpec, std::shared_ptr<MeasuredFont>>> fonts;
    static qsizetype last = -1;
    if (last >= 0 && sameFont(fonts[last].first, fontSpec))
        return *fonts[last].second;
    for (qsizetype i = 0; i < fonts.size(); ++i)
        if (sameFont(fonts[i].first, fontSpec)) {
            last = i;
            return *fonts[i].second;
        }
    ReportFonts::ensureLoaded();
    fonts.append({fontSpec, std::make_shared<MeasuredFont>(fontSpec)});
    last = fonts.size() - 1;
    return *fonts.constLast().second;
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
            throw base::Error(errors::FontsMissing,
                              QStringLiteral("The report font %1 is missing or unreadable (Debian packages "
                                             "fonts-dejavu-core and fonts-dejavu-extra)")
                                  .arg(path));
    }
    loaded = true;
}

QFont ReportFonts::font(const FontSpec &fontSpec, double pointSize)
{
    QFont font(fontSpec.family);
    font.setPointSizeF(pointSize);
    font.setBold(fontSpec.bold);
    font.setItalic(fontSpec.italic);
    font.setKerning(true);
    // Unhinted outlines keep every width what the font file says at any size and device.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

QString ReportFonts::elided(const FontSpec &fontSpec, const QString &text, double width)
{
    MeasuredFont &font = measured(fontSpec);
    const double room = width * referenceDpi / 25.4;
    const double bound = font.widthBound(text);
    if (bound >= 0 && bound <= room)
        return text;
    return font.cut(text, room);
}

} // namespace report
