/*
 * Works out which database to open and what to call its server. load() looks for the file at
 * filePath(): with none there it builds a connection string for the embedded demo data, otherwise
 * it parses the file through IniFile and copies two values out. A problem it finds in the file is
 * thrown as a ConnectionFailure instead of falling back to the demo.
 */
#include "HisSettings.h"

#include "IniFile.h"

#include "platform/base/Error.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>

namespace settings {

namespace {

const QString section = QStringLiteral("Database");
const QString connectionStringKey = QStringLiteral("ConnectionString");
const QString serverNameKey = QStringLiteral("ServerName");

// The problem must read as the end of a sentence that starts with the path. One arg call fills
// both places, so a "%2" inside the path stays as it is.
base::Error unusable(const QString &path, const QString &problem)
{
    return base::Error(base::Error::ConnectionFailure,
                       QStringLiteral("The hospital system's settings file %1 %2").arg(path, problem));
}

// Quoted, so that a folder holding ';' stays one value.
QString demoConnectionString()
{
    QString folder = HisSettings::demoDataFolder();
    // A quote inside a quoted value is written twice: a"b becomes "a""b".
    folder.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QStringLiteral("Engine=SQLite;Data Folder=\"%1\"").arg(folder);
}

} // namespace

QString HisSettings::filePath()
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
    const QString path = filePath();
    // Only a file that is not there means the demo; a broken link is a file that cannot be read.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
        result.connectionString = demoConnectionString();
    } else {
        const IniFile file(path);
        // IniFile reports failure through problem() and does not throw, so this comes before any
        // lookup.
        if (!file.problem().isEmpty())
            throw unusable(path, file.problem());
        if (!file.hasSection(section))
            throw unusable(path, QStringLiteral("has no [%1] section.").arg(section));
        result.connectionString = file.value(section, connectionStringKey);
        if (result.connectionString.isEmpty())
            throw unusable(
                path, QStringLiteral("has no %1 in its [%2] section.").arg(connectionStringKey, section));
        result.serverName = file.value(section, serverNameKey);
    }
    // Covers both the demo and a file without the name.
    if (result.serverName.isEmpty())
        result.serverName = QSysInfo::machineHostName();
    return result;
}

} // namespace settings
