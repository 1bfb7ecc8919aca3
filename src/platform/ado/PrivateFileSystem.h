#pragma once

namespace ado {

// SQLite's file system for this program: each file SQLite creates (database files, journals,
// the super-journal of a commit across files) is made 0600, whatever the process's umask.
// Files that exist already keep their mode.
class PrivateFileSystem
{
public:
    // Makes it SQLite's default, over the default before it; once per process.
    static void install();
};

} // namespace ado
