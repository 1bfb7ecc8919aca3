#include "PrivateFileSystem.h"

#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

#include <mutex>

namespace ado {

namespace {

sqlite3_vfs *underneath = nullptr;
sqlite3_vfs privateFiles;

int openPrivately(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
{
    // SQLite creates journals with their database file's mode but the super-journal with 0644
    // less the umask; temporary files (no name) are 0600 and deleted on close.
    const bool creates = name && (flags & SQLITE_OPEN_CREATE) && access(name, F_OK) != 0;
    const int rc = underneath->xOpen(underneath, name, file, flags, outFlags);
    if (rc == SQLITE_OK && creates)
        chmod(name, S_IRUSR | S_IWUSR);
    return rc;
}

} // namespace

void PrivateFileSystem::install()
{
    static std::once_flag once;
    std::call_once(once, [] {
        underneath = sqlite3_vfs_find(nullptr);
        privateFiles = *underneath;
        privateFiles.zName = "veku-private";
        privateFiles.xOpen = openPrivately;
        sqlite3_vfs_register(&privateFiles, 1);
    });
}

} // namespace ado
