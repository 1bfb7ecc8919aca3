#pragma once

// A throw-away PostgreSQL cluster in a folder of its own, reached only through a Unix socket
// (no TCP), trusting local users. The test run starts one; a test run by hand starts its own.

#include <QString>

namespace testsupport {

class PgCluster
{
public:
    struct Info
    {
        QString socketFolder;
        int port = 0;
        QString user;
    };

    // Starts a new cluster in folder, first clearing what an earlier run left there, and writes
    // the info file. Throws std::runtime_error with the reason.
    static Info start(const QString &folder);
    // Stops the cluster of folder and removes the folder. Throws std::runtime_error.
    static void stop(const QString &folder);
    // Restarts the server of folder's cluster, ending every connection to it (as a server
    // restart at a hospital does), and waits until it takes connections again.
    static void restart(const QString &folder);

    static QString infoFile(const QString &folder);
    static Info readInfo(const QString &file);

    // The cluster this process's tests use: the test run's, named by VEKU_PG_CLUSTER_INFO (or
    // the build's default info file), else a private one stopped when the process ends.
    static const Info &shared();
};

} // namespace testsupport
