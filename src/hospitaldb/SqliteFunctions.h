#pragma once

namespace hospitaldb {

// The SQL functions the hospital databases need from SQLite, on every SQLite connection the
// process opens from now on: upper() for every letter, not ASCII only, so that the last-name
// keys are blind to case as on PostgreSQL.
class SqliteFunctions
{
public:
    // Once per process, before the connections are opened.
    static void install();
};

} // namespace hospitaldb
