/*
 * Formats the summary's text: one function makes fixed-width fields, the other writes a run into
 * the box.
 */
#include "workspace/ClinicalText.h"

#include "platform/controls/RichTextBox.h"

namespace modMain {

QString AlignText(const QString &text, std::int16_t width, std::int16_t mode)
{
    const QString s = text.trimmed();
    const qsizetype n = s.size();
    if (mode == 1)
        return n >= width ? s.left(width) : s + QString(width - n, u' ');
    // "abc" in a width of 10 becomes three blanks and the text, with no padding after it; a text
    // exactly as long as the width gives an empty result.
    if (mode == 2)
        return width > n ? QString((width - n) / 2, u' ') + s : QString();
    return {};
}

void AppendClinicalText(controls::RichTextBox &box, const QString &text, std::int16_t fontSize,
                        const QString &fontName, std::int32_t color, bool bold, bool prepend)
{
    box.setSelFontName(fontName);
    box.setSelColor(color);
    box.setSelFontSize(fontSize);
    box.setSelBold(bold);
    const QString selected = box.SelText();
    box.setSelText(prepend ? text + selected : selected + text);
}

} // namespace modMain
