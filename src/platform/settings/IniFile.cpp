/*
 * Reads a hand-written settings file into a hash of sections, each a hash of keys to values. The
 * constructor does all the work: it reads the bytes, decodes them as UTF-8 and hands the text to
 * parse(). The first failure puts a sentence ending in m_problem and stops, leaving no sections,
 * so callers check problem() before they trust a lookup.
 */
#include "IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringConverter>
#include <QStringList>

namespace settings {

namespace {

QString unquoted(const QString &value)
{
    if (value.size() < 2 || !value.startsWith(u'"') || !value.endsWith(u'"'))
        return value;
    QString result;
    for (qsizetype i = 1; i < value.size() - 1; ++i) {
        // The character after a backslash is taken literally, so "a\"b" gives a"b. A backslash
        // right before the closing quote has nothing to escape and is kept.
        if (value.at(i) == u'\\' && i + 1 < value.size() - 1)
            ++i;
        result += value.at(i);
    }
    return result;
}

} // namespace

IniFile::IniFile(const QString &path)
{
    if (QFileInfo(path).isDir()) {
        m_problem = QStringLiteral("cannot be read: it is a folder.");
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_problem = QStringLiteral("cannot be read: %1.").arg(file.errorString());
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_problem = QStringLiteral("cannot be read: %1.").arg(file.errorString());
        return;
    }
    QStringDecoder decoder(QStringConverter::Utf8);
    const QString text = decoder.decode(bytes);
    // Zero characters are valid UTF-8, so the decoder alone would accept UTF-16 text without a
    // byte order mark.
    if (decoder.hasError() || text.contains(QChar(u'\0'))) {
        m_problem = QStringLiteral("is not a text file.");
        return;
    }
    if (text.trimmed().isEmpty()) {
        m_problem = QStringLiteral("is empty.");
        return;
    }
    parse(text);
}

void IniFile::parse(const QString &text)
{
    QString section;
    const QStringList lines = text.split(u'\n');
    for (qsizetype number = 0; number < lines.size(); ++number) {
        // Trimming also removes the '\r' of Windows line ends.
        const QString line = lines.at(number).trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).trimmed();
            // Creates the entry even if no key follows, so hasSection() finds an empty section; a
            // repeated header adds to the earlier one.
            m_sections[section];
            continue;
        }
        // Only the first '=' splits: "A=B=C" is key A with value B=C.
        const qsizetype equals = line.indexOf(u'=');
        const QString key = equals < 0 ? QString() : line.left(equals).trimmed();
        if (key.isEmpty()) {
            m_sections.clear();
            m_problem = QStringLiteral("cannot be read: line %1 is not a [section], a key=value setting or a "
                                       "comment.")
                            .arg(number + 1);
            return;
        }
        // A repeated key replaces the earlier value.
        m_sections[section].insert(key, unquoted(line.mid(equals + 1).trimmed()));
    }
}

bool IniFile::hasSection(const QString &section) const
{
    return m_sections.contains(section);
}

QString IniFile::value(const QString &section, const QString &key) const
{
    return m_sections.value(section).value(key);
}

} // namespace settings
