#pragma once

#include "platform/report/ReportTemplate.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace report {

// The fonts reports are drawn with, loaded from their files (Debian's fonts-dejavu-core and
// fonts-dejavu-extra) so that text measures and lays out alike on every machine.
class ReportFonts
{
public:
    static const QStringList &families();

    // Loads the font files once; throws base::Error when one is missing.
    static void ensureLoaded();

    // The font of an item at a point size of its own (devices scale it to their resolution).
    static QFont font(const FontSpec &fontSpec, double pointSize);

    // The text cut with an ellipsis so that it fits the width in millimetres, measured at a
    // fixed high resolution.
    static QString elided(const FontSpec &fontSpec, const QString &text, double width);
};

} // namespace report
