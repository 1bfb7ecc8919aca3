#pragma once

// The clinical summary's text procedures of the global module: fixed-width fields and one
// formatted run appended to the summary box.
#include <QString>

#include <cstdint>

namespace controls {
class RichTextBox;
}

namespace modMain {

// Mode 1: the trimmed text cut or padded with blanks to exactly `width` characters. Mode 2:
// the trimmed text after (width - length) / 2 blanks, empty when it does not fit. Any other
// mode: empty.
QString AlignText(const QString &text, std::int16_t width, std::int16_t mode);

// Sets the selection's font (name, colour 0x00BBGGRR, size in points, weight) and replaces the
// selection by itself followed by the text (the text first when prepending). With nothing
// selected the run lands at the caret, which ends after it.
void AppendClinicalText(controls::RichTextBox &box, const QString &text, std::int16_t fontSize,
                        const QString &fontName, std::int32_t color, bool bold, bool prepend = false);

} // namespace modMain
