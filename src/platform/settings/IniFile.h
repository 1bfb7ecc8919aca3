#pragma once

#include <QHash>
#include <QString>

namespace settings {

// A settings file as people write it by hand: "[Section]" lines, "Key=value" lines whose value
// is the rest of the line as written (';' included), blank lines and comment lines (';' or
// '#'). A value wholly in double quotes loses them, '\"' and '\\' inside standing for one
// character, as QSettings writes it.
class IniFile
{
public:
    // Reads the file at once; problem() says what kept it from being read.
    explicit IniFile(const QString &path);

    // Empty when the file was read; else what is wrong, as the end of a sentence about the
    // file ("is empty.").
    const QString &problem() const { return m_problem; }

    bool hasSection(const QString &section) const;
    // Empty when the section or the key is not there. Keys before any section are in "".
    QString value(const QString &section, const QString &key) const;

private:
    void parse(const QString &text);

    QHash<QString, QHash<QString, QString>> m_sections;
    QString m_problem;
};

} // namespace settings
