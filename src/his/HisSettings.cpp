/*
 * Settles which database and server name to use. Each value is read from the settings file and
 * replaced on its own when empty: a file with only a server name keeps that name and still gets
 * the demo database.
 */
#include "his/HisSettings.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>

namespace his {

QString HisSettings::settingsFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/hospital-system/his.conf");
}

QString HisSettings::demoDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/vekutherm/demo");
}

HisSettings HisSettings::load()
{
    HisSettings result;
    const QString path = settingsFilePath();
    if (QFileInfo::exists(path)) {
        const QSettings file(path, QSettings::IniFormat);
        // In the file, a connection string with semicolons has to stand in quotes, as QSettings
        // ends an unquoted value at a semicolon.
        result.connectionString = file.value(QStringLiteral("Database/ConnectionString")).toString();
        result.serverName = file.value(QStringLiteral("Database/ServerName")).toString();
    }
    if (result.connectionString.isEmpty())
        result.connectionString = QStringLiteral("Engine=SQLite;Data Folder=") + demoDataFolder();
    if (result.serverName.isEmpty())
        result.serverName = QSysInfo::machineHostName();
    return result;
}

} // namespace his
