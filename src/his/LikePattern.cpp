/*
 * Turns typed text into a LIKE prefix pattern; empty text gives "%" alone, which matches every
 * non-null value.
 */
#include "his/LikePattern.h"

namespace his::like {

QString startsWith(const QString &text)
{
    QString pattern;
    pattern.reserve(text.size() + 1);
    for (const QChar c : text) {
        // The escape character must itself be escaped: "5%!" becomes "5!%!!%", where only the last
        // '%' is a wildcard.
        if (c == u'!' || c == u'%' || c == u'_')
            pattern += u'!';
        pattern += c;
    }
    return pattern + u'%';
}

} // namespace his::like
