#pragma once

#include <QString>

namespace settings {

// The installation's report logon: the user and password every report table logs on with.
// Nothing is built in; the file is readable by its owner only, like a pgpass file.
struct ReportLogonSettings
{
    QString user;
    QString password;

    // Empty settings when the file does not exist (the SQLite engine needs no logon).
    static ReportLogonSettings load();
    // Throws base::Error when the file cannot be written privately.
    void save() const;
    static QString filePath();
};

} // namespace settings
