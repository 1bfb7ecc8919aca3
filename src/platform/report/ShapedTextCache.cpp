#include "platform/report/ShapedTextCache.h"

#include "platform/report/ReportFonts.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

namespace report {

namespace {

// Past this many texts of one font the cache starts afresh, so memory stays bounded.
constexpr qsizetype maximumTexts = 50000;

// QPainter::drawText lays a single line out on a line this wide.
constexpr double unboundedWidth = 0x01000000;

} // namespace

void ShapedTextCache::draw(QPainter &painter, const FontSpec &spec, double pointSize, const QRectF &rect,
                           Qt::Alignment alignment, const QString &text)
{
    Font &font = fontFor(painter, spec, pointSize);
    const auto drawUnshaped = [&] {
        painter.setFont(font.font);
        painter.drawText(rect, int(alignment | Qt::TextSingleLine | Qt::TextDontClip), text);
    };
    if (painter.layoutDirection() == Qt::RightToLeft) {
        drawUnshaped();
        return;
    }
    auto found = font.texts.constFind(text);
    if (found == font.texts.cend()) {
        // Only texts shaped alike are kept, so those found need no look at their characters.
        if (!shapedAlike(text)) {
            drawUnshaped();
            return;
        }
        if (font.texts.size() >= maximumTexts)
            font.texts.clear();
        found = font.texts.insert(text, shape(text, font.font, painter));
    }
    const Shaped &shaped = found.value();
    double x = rect.x();
    if (alignment & Qt::AlignRight)
        x += rect.width() - shaped.advance;
    else if (alignment & Qt::AlignHCenter)
        x += (rect.width() - shaped.advance) / 2;
    double y = rect.y();
    if (alignment & Qt::AlignBottom)
        y += rect.height() - shaped.height;
    else if (alignment & Qt::AlignVCenter)
        y += (rect.height() - shaped.height) / 2;
    const QPointF origin(x, y);
    for (const Piece &piece : shaped.pieces) {
        Pending &pending = m_pending[piece.pending];
        pending.glyphs.append(piece.glyphs);
        // The sum QPainter::drawGlyphRun(origin, run) makes, so each glyph lands where it would.
        const qsizetype start = pending.positions.size();
        pending.positions.resize(start + piece.positions.size());
        QPointF *out = pending.positions.data() + start;
        for (const QPointF &position : piece.positions)
            *out++ = origin + position;
    }
}

void ShapedTextCache::flush(QPainter &painter)
{
    for (Pending &pending : m_pending) {
        if (pending.glyphs.isEmpty())
            continue;
        {
            QGlyphRun run;
            run.setRawFont(pending.font);
            run.setGlyphIndexes(pending.glyphs);
            run.setPositions(pending.positions);
            painter.drawGlyphRun(QPointF(0, 0), run);
        }
        // The run is gone, so the lists are no longer shared and keep their room for the next page.
        pending.glyphs.clear();
        pending.positions.clear();
    }
    m_device = nullptr;
}

ShapedTextCache::Font &ShapedTextCache::fontFor(const QPainter &painter, const FontSpec &spec,
                                                double pointSize)
{
    // Asked of the device once between flushes: a page's texts all go to the same one.
    if (m_device != painter.device()) {
        m_device = painter.device();
        m_dpiX = m_device->logicalDpiX();
        m_dpiY = m_device->logicalDpiY();
    }
    const auto matches = [&](const Font &font) {
        return font.pointSize == pointSize && font.dpiY == m_dpiY && font.dpiX == m_dpiX && font.spec == spec;
    };
    if (m_current >= 0 && matches(m_fonts[m_current]))
        return m_fonts[m_current];
    for (m_current = 0; m_current < m_fonts.size(); ++m_current)
        if (matches(m_fonts[m_current]))
            return m_fonts[m_current];
    m_fonts.append({spec, pointSize, m_dpiX, m_dpiY, ReportFonts::font(spec, pointSize), {}});
    return m_fonts.last();
}

qsizetype ShapedTextCache::pendingFor(const QRawFont &font)
{
    for (qsizetype i = 0; i < m_pending.size(); ++i)
        if (m_pending[i].font == font)
            return i;
    m_pending.append({font, {}, {}});
    return m_pending.size() - 1;
}

// Texts that QPainter::drawText changes before it lays them out (mnemonics, tabs, line
// breaks, length variants) are drawn by it instead.
bool ShapedTextCache::shapedAlike(const QString &text)
{
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code == u'&' || code < u' ' || code == u'\x9c' || code == QChar::LineSeparator)
            return false;
    }
    return true;
}

// Laid out as QPainter::drawText lays out one line: left-aligned on an unbounded line that
// keeps its trailing blanks, on the painter's device.
ShapedTextCache::Shaped ShapedTextCache::shape(const QString &text, const QFont &font,
                                               const QPainter &painter)
{
    QTextLayout layout(text, font, painter.device());
    QTextOption option;
    option.setTextDirection(painter.layoutDirection());
    option.setAlignment(Qt::AlignLeft);
    option.setFlags(option.flags() | QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(unboundedWidth);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    Shaped shaped;
    for (const QGlyphRun &run : layout.glyphRuns())
        shaped.pieces.append({pendingFor(run.rawFont()), run.glyphIndexes(), run.positions()});
    shaped.advance = line.horizontalAdvance();
    shaped.height = line.ascent() + line.descent();
    return shaped;
}

} // namespace report
