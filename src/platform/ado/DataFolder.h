#pragma once

#include <QString>

namespace ado {

// The SQLite data folder: where its files are, and a new folder made private (0700) to the
// account that made it, whatever the process's umask.
class DataFolder
{
public:
    // The empty main database the hospital databases are attached to; its name also names the
    // super-journal that makes a commit across several files atomic.
    static QString mainFile(const QString &folder);
    static QString databaseFile(const QString &folder, const QString &database);

    // Makes the folder and any missing parents; the folder itself gets 0700. An existing folder
    // is left as it is. Throws base::Error naming the folder.
    static void make(const QString &folder);
};

} // namespace ado
