#pragma once

// Points the hospital system's settings file at a test's database, in Qt's test-mode
// configuration folder so that no real settings are touched.

#include "his/HisSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace testsupport {

class HisSettingsFile
{
public:
    HisSettingsFile(const QString &connectionString, const QString &serverName)
    {
        QStandardPaths::setTestModeEnabled(true);
        const QString path = his::HisSettings::settingsFilePath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSettings file(path, QSettings::IniFormat);
        file.setValue(QStringLiteral("Database/ConnectionString"), connectionString);
        file.setValue(QStringLiteral("Database/ServerName"), serverName);
    }
    ~HisSettingsFile() { QFile::remove(his::HisSettings::settingsFilePath()); }
    HisSettingsFile(const HisSettingsFile &) = delete;
    HisSettingsFile &operator=(const HisSettingsFile &) = delete;
};

} // namespace testsupport
