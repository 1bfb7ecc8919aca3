#pragma once

#include "platform/report/ReportTemplate.h"

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QRawFont>
#include <QRectF>
#include <QString>

class QPaintDevice;
class QPainter;

namespace report {

// Report texts shaped once per font and device and drawn again from their glyph runs: a long
// report prints the same names, codes and amounts on page after page. Not for use by two
// threads at once.
class ShapedTextCache
{
public:
    // Draws exactly as QPainter::drawText(rect, alignment | Qt::TextSingleLine |
    // Qt::TextDontClip, text) with the item's font at the point size would, on a painter whose
    // transform is the identity. The glyphs of shaped texts are gathered per font and go to the
    // device at the next flush(), in one run each: a page's texts cost a few calls, not hundreds.
    // Every draw until that flush goes to the same device.
    void draw(QPainter &painter, const FontSpec &spec, double pointSize, const QRectF &rect,
              Qt::Alignment alignment, const QString &text);
    void flush(QPainter &painter);

private:
    // A shaped run kept as the lists drawing appends, with the pending entry of its raw font.
    struct Piece
    {
        qsizetype pending = 0;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    struct Shaped
    {
        QList<Piece> pieces;
        double advance = 0;
        double height = 0;
    };
    struct Font
    {
        FontSpec spec;
        double pointSize = 0;
        int dpiX = 0;
        int dpiY = 0;
        QFont font;
        QHash<QString, Shaped> texts;
    };

    Font &fontFor(const QPainter &painter, const FontSpec &spec, double pointSize);
    static bool shapedAlike(const QString &text);
    Shaped shape(const QString &text, const QFont &font, const QPainter &painter);
    qsizetype pendingFor(const QRawFont &font);

    // The glyphs waiting for flush(), of one raw font each.
    struct Pending
    {
        QRawFont font;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };

    QList<Font> m_fonts;
    qsizetype m_current = -1;
    const QPaintDevice *m_device = nullptr; // the device drawn on since the last flush
    int m_dpiX = 0;
    int m_dpiY = 0;
    QList<Pending> m_pending;
};

} // namespace report
