#pragma once

// Points the hospital system's settings file at a test's database, in a configuration folder
// of the test's own: no real settings are touched, and test programs running side by side
// never read each other's file.

#include "platform/settings/HisSettings.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

namespace testsupport {

class HisSettingsFile
{
public:
    // The file in its documented form, each value written as it is.
    HisSettingsFile(const QString &connectionString, const QString &serverName)
        : HisSettingsFile(QByteArray("[Database]\nConnectionString=") + connectionString.toUtf8() +
                          "\nServerName=" + serverName.toUtf8() + "\n")
    {
    }
    // A file holding exactly these bytes; none at all without them.
    explicit HisSettingsFile(const std::optional<QByteArray> &contents)
        : m_previous(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", m_folder.path().toLocal8Bit());
        QDir().mkpath(QFileInfo(path()).absolutePath());
        if (!contents)
            return;
        QFile file(path());
        if (!file.open(QIODevice::WriteOnly) || file.write(*contents) != contents->size())
            qFatal("Cannot write the test's settings file.");
    }
    ~HisSettingsFile()
    {
        if (m_previous.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_previous);
    }
    HisSettingsFile(const HisSettingsFile &) = delete;
    HisSettingsFile &operator=(const HisSettingsFile &) = delete;

    static QString path() { return settings::HisSettings::filePath(); }

private:
    QByteArray m_previous;
    QTemporaryDir m_folder;
};

} // namespace testsupport
