#pragma once

#include <QString>

namespace his {

// Where the hospital system's databases are: its settings file in the standard configuration
// folder ("hospital-system/his.conf"), or the embedded demo database when there is none.
struct HisSettings
{
    QString connectionString;
    QString serverName;

    static HisSettings load();
    static QString settingsFilePath();
    static QString demoDataFolder();
};

} // namespace his
