#pragma once

// Points the hospital system's settings file at a test's database, in a configuration folder
// of the test's own: no real settings are touched, and test programs running side by side
// never read each other's file.

#include "his/HisSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace testsupport {

class HisSettingsFile
{
public:
    HisSettingsFile(const QString &connectionString, const QString &serverName)
        : m_previous(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", m_folder.path().toLocal8Bit());
        const QString path = his::HisSettings::settingsFilePath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSettings file(path, QSettings::IniFormat);
        file.setValue(QStringLiteral("Database/ConnectionString"), connectionString);
        file.setValue(QStringLiteral("Database/ServerName"), serverName);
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

private:
    QByteArray m_previous;
    QTemporaryDir m_folder;
};

} // namespace testsupport
