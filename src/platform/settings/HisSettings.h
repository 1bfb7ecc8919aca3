#pragma once

#include <QString>

namespace settings {

// Where the hospital system's databases are: its settings file in the standard configuration
// folder ("hospital-system/his.conf", [Database] ConnectionString and ServerName), or the
// embedded demo database when there is no such file.
struct HisSettings
{
    QString connectionString;
    QString serverName; // the machine's name when the file gives none

    // Throws base::Error naming the file and what is wrong when it exists but cannot be used.
    static HisSettings load();
    static QString filePath();
    static QString demoDataFolder();
};

} // namespace settings
