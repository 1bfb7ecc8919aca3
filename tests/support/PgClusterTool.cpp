// Starts and stops the test run's PostgreSQL cluster: "veku_pg_cluster start|stop FOLDER".
#include "PgCluster.h"

#include <cstdio>
#include <exception>

// The exit code tells the caller what happened: 0 after a start or stop that returned, 2 for a
// wrong argument count or an unknown command, 1 when the cluster call threw, with the reason on
// stderr.
int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s start|stop FOLDER\n", argv[0]);
        return 2;
    }
    const QString command = QString::fromLocal8Bit(argv[1]);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    try {
        // The comparison is exact, so "Start" counts as an unknown command and exits with 2 before
        // any cluster is touched.
        if (command == QLatin1String("start")) {
            const testsupport::PgCluster::Info info = testsupport::PgCluster::start(folder);
            std::printf("PostgreSQL test cluster running on socket folder %s, port %d, user %s\n",
                        qPrintable(info.socketFolder), info.port, qPrintable(info.user));
        } else if (command == QLatin1String("stop")) {
            testsupport::PgCluster::stop(folder);
            std::printf("PostgreSQL test cluster stopped\n");
        } else {
            std::fprintf(stderr, "unknown command %s\n", argv[1]);
            return 2;
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
