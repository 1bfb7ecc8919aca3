#include "PrefixFilter.h"

#include "Ddl.h"

using namespace Qt::StringLiterals;

namespace hospitaldb {

PrefixFilter::PrefixFilter(ado::ConnectionString::Engine engine, const QStringList &columns,
                           const QString &text)
{
    if (text.isEmpty()) {
        m_condition = u"(1 = 1)"_s;
        return;
    }
    const Ddl ddl(engine);
    const QString key = ddl.nameKey(u"?"_s);
    // Above every character a name can hold, so [text, end) is everything starting with text.
    const QString end = text + QString::fromUcs4(U"\U0010FFFF");
    QStringList parts;
    for (const QString &column : columns) {
        const QString columnKey = ddl.nameKey(column);
        parts << columnKey + u" >= "_s + key + u" AND "_s + columnKey + u" < "_s + key;
        m_parameters << text << end;
    }
    m_condition = u'(' + parts.join(u" OR "_s) + u')';
}

} // namespace hospitaldb
