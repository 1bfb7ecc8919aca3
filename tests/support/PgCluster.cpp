/*
 * Starts, finds and stops a throw-away PostgreSQL server that tests reach over a Unix socket.
 * PgCluster::shared() takes the server named by the environment, else the build's running one,
 * else starts a private one that is stopped when the process ends. start() clears the folder, runs
 * initdb, adds settings, runs pg_ctl and writes the info file, from which readInfo() gives other
 * processes the socket folder, port and user. Failures are thrown as std::runtime_error by fail().
 * As root the data live outside the given folder, so stop() and restart() look the place up with
 * homeOf().
 */
#include "PgCluster.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVersionNumber>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

extern char **environ;

namespace testsupport {

namespace {

[[noreturn]] void fail(const QString &why)
{
    throw std::runtime_error(QStringLiteral("PostgreSQL test cluster: %1").arg(why).toStdString());
}

// Where initdb and pg_ctl are: VEKU_PG_BINDIR, else the newest of Debian's
// /usr/lib/postgresql/<version>/bin (off the PATH), else the PATH.
QString serverBinFolder()
{
    const QString given = qEnvironmentVariable("VEKU_PG_BINDIR");
    if (!given.isEmpty()) {
        if (!QFileInfo::exists(given + QStringLiteral("/initdb")) ||
            !QFileInfo::exists(given + QStringLiteral("/pg_ctl")))
            fail(QStringLiteral("VEKU_PG_BINDIR (%1) holds no initdb and pg_ctl").arg(given));
        return given;
    }
    QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QString best;
    QVersionNumber bestVersion;
    for (const QString &entry : versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QVersionNumber version = QVersionNumber::fromString(entry);
        const QString bin = versions.filePath(entry + QStringLiteral("/bin"));
        // Compared as version numbers, so 16 beats 9.6, which would sort later as text. The first
        // real version beats the null bestVersion. A version folder without both programs is
        // passed over, however new it is.
        if (!version.isNull() && version > bestVersion &&
            QFileInfo::exists(bin + QStringLiteral("/initdb")) &&
            QFileInfo::exists(bin + QStringLiteral("/pg_ctl"))) {
            best = bin;
            bestVersion = version;
        }
    }
    if (!best.isEmpty())
        return best;
    const QString initdb = QStandardPaths::findExecutable(QStringLiteral("initdb"));
    if (!initdb.isEmpty())
        return QFileInfo(initdb).absolutePath();
    fail(QStringLiteral("the server programs (initdb, pg_ctl) are not installed; install the Debian package "
                        "\"postgresql\" or set VEKU_PG_BINDIR"));
}

bool runningAsRoot()
{
    return geteuid() == 0;
}

// initdb refuses to run as root: then the cluster belongs to the postgres user.
QStringList asClusterOwner(QStringList command)
{
    // The -- ends runuser's own options, so that the -D in "runuser -u postgres -- pg_ctl -D data"
    // reaches pg_ctl.
    if (runningAsRoot())
        command = QStringList{QStringLiteral("runuser"), QStringLiteral("-u"), QStringLiteral("postgres"),
                              QStringLiteral("--")} +
                  command;
    return command;
}

// Runs a program to its end, its output into logFile. Plain fork and exec: no event loop,
// so this also works while the process ends. Output goes to a file, not a pipe, because the
// server started by pg_ctl inherits it.
int runProgram(const QStringList &command, const QString &logFile)
{
    std::vector<QByteArray> arguments;
    for (const QString &part : command)
        arguments.push_back(part.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray log = logFile.toLocal8Bit();
    posix_spawn_file_actions_addopen(&actions, 1, log.constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // Standard output is opened first and standard error then made a copy of it, so both share one
    // log and keep their order.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv.front(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    // A program ended by a signal has no exit code and counts as not run, -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Gives the last 15 pieces of a log for an error message, all of a shorter one, and nothing if it
// cannot be opened. With 40 pieces the cut starts at index 25. A final newline makes an empty last
// piece, which counts among the 15.
QString tail(const QString &file)
{
    QFile log(file);
    if (!log.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromLocal8Bit(log.readAll()).split(u'\n');
    return lines.mid(qMax(0, int(lines.size()) - 15)).join(u'\n');
}

// Runs a server program as the cluster's owner and throws unless it ends with 0. The log is
// deleted first, so that the lines quoted on failure are this command's alone.
void run(const QStringList &command, const QString &logFile, const QString &what)
{
    QFile::remove(logFile);
    const QStringList full = asClusterOwner(command);
    const int status = runProgram(full, logFile);
    if (status < 0)
        fail(QStringLiteral("%1 could not be run (%2)").arg(what, full.join(u' ')));
    if (status != 0)
        fail(QStringLiteral("%1 failed (exit %2):\n%3").arg(what).arg(status).arg(tail(logFile)));
}

// With listen_addresses empty the port only names the socket file; one free on this machine
// keeps the name unique anyway.
int freePort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 54329;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free one, which getsockname() then reads back. If a step
    // fails, the answer stays 54329.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = 54329;
    if (bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

void giveToClusterOwner(const QString &path)
{
    if (!runningAsRoot())
        return;
    const passwd *owner = getpwnam("postgres");
    if (!owner)
        fail(QStringLiteral("running as root, but there is no \"postgres\" user to own the cluster"));
    // Only the folder itself changes hands: it is new and empty at this point, and initdb fills it
    // as the postgres user.
    if (chown(path.toLocal8Bit().constData(), owner->pw_uid, owner->pw_gid) != 0)
        fail(QStringLiteral("cannot give %1 to the postgres user").arg(path));
}

// initdb names the database's superuser after the system user that runs it, so this is the name to
// connect with.
QString currentUser()
{
    if (runningAsRoot())
        return QStringLiteral("postgres");
    const passwd *me = getpwuid(geteuid());
    return me ? QString::fromLocal8Bit(me->pw_name) : qEnvironmentVariable("USER");
}

void writeInfo(const QString &file, const PgCluster::Info &info)
{
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail(QStringLiteral("cannot write %1").arg(file));
    QTextStream stream(&out);
    stream << "socket=" << info.socketFolder << '\n'
           << "port=" << info.port << '\n'
           << "user=" << info.user << '\n';
}

// A private cluster whose process has ended without stopping it (a crash, an abort): its
// folder has the owner's process id, or none when the start itself was cut short.
void stopAbandoned(const QDir &parent)
{
    const QString ownerFile = QStringLiteral("owner.pid");
    for (const QFileInfo &entry :
         parent.entryInfoList({QStringLiteral("pg-cluster-private-*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile owner(QDir(entry.filePath()).filePath(ownerFile));
        bool abandoned = false;
        if (owner.open(QIODevice::ReadOnly)) {
            // Content that is not a number reads as 0 and does not count as ended. Signal 0 is not
            // delivered, it only tests: ESRCH means that the process is gone, while a refusal for
            // lack of rights means that it exists.
            const pid_t pid = owner.readAll().trimmed().toInt();
            abandoned = pid > 0 && kill(pid, 0) != 0 && errno == ESRCH;
        } else {
            // There is no owner.pid while start() is still at work, so a young folder may belong
            // to another test program; only after 600 seconds is it taken for a leftover.
            abandoned = entry.lastModified().secsTo(QDateTime::currentDateTime()) > 600;
        }
        if (!abandoned)
            continue;
        try {
            PgCluster::stop(entry.filePath());
        } catch (const std::exception &error) {
            std::fprintf(stderr, "%s\n", error.what());
        }
    }
}

// Where a cluster keeps its data, socket and logs: its folder, except as root, where the
// postgres user may not reach the build folder, so a fresh folder under the system's
// temporary folder is used and its path noted in the folder.
QString homeFile(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("home.path"));
}

QString homeOf(const QString &folder)
{
    QFile note(homeFile(folder));
    if (note.open(QIODevice::ReadOnly))
        return QString::fromLocal8Bit(note.readAll().trimmed());
    return folder;
}

QString makeHome(const QString &folder)
{
    if (!runningAsRoot())
        return folder;
    QByteArray pattern = QDir(QDir::tempPath()).filePath(QStringLiteral("veku-pg-XXXXXX")).toLocal8Bit();
    // mkdtemp() writes the chosen name over the six X in pattern, so the home can be read from it
    // only afterwards.
    if (!mkdtemp(pattern.data()))
        fail(QStringLiteral("cannot make a folder under %1 for the cluster").arg(QDir::tempPath()));
    const QString home = QString::fromLocal8Bit(pattern);
    // stop() and restart() are given only the folder; without this note they could not find the
    // home under the temporary folder.
    QFile note(homeFile(folder));
    if (!note.open(QIODevice::WriteOnly) || note.write(pattern) != pattern.size())
        fail(QStringLiteral("cannot write %1").arg(note.fileName()));
    return home;
}

// Judged by the socket file, which the server makes when it starts listening and removes when it
// shuts down; no connection is tried.
bool serverAnswers(const PgCluster::Info &info)
{
    return QFileInfo::exists(QStringLiteral("%1/.s.PGSQL.%2").arg(info.socketFolder).arg(info.port));
}

// The cluster of this process, started or looked up once.
class SharedCluster
{
public:
    SharedCluster()
    {
        // The failure is kept, not thrown: a function-local static whose constructor throws is
        // built again at the next call, and each test would go through the whole failing start
        // once more.
        try {
            find();
        } catch (const std::exception &error) {
            m_failure = QString::fromLocal8Bit(error.what());
        }
    }

    ~SharedCluster()
    {
        // Null unless this process set out to start its own cluster; one found through an info
        // file is not this process's to stop.
        if (!m_privateFolder)
            return;
        try {
            PgCluster::stop(m_privateFolder->path());
        } catch (const std::exception &error) {
            fprintf(stderr, "%s\n", error.what());
        }
    }

    SharedCluster(const SharedCluster &) = delete;
    SharedCluster &operator=(const SharedCluster &) = delete;

    const PgCluster::Info &info() const
    {
        if (!m_failure.isEmpty())
            throw std::runtime_error(m_failure.toStdString());
        return m_info;
    }

private:
    void find()
    {
        const QString given = qEnvironmentVariable("VEKU_PG_CLUSTER_INFO");
        if (!given.isEmpty()) {
            // Under ctest the run's cluster must be there: its start is a test of its own.
            if (!QFileInfo::exists(given))
                fail(QStringLiteral("%1 is missing: the cluster of this test run did not start "
                                    "(see the test pg_cluster_start)")
                         .arg(given));
            m_info = PgCluster::readInfo(given);
            if (!serverAnswers(m_info))
                fail(QStringLiteral("the cluster of this test run (%1) is not running").arg(given));
            return;
        }
        // A build cluster that is not running is no error, unlike one named by the environment:
        // the search goes on to a private cluster.
        const QString buildDefault = QStringLiteral(VEKU_PG_CLUSTER_INFO);
        if (QFileInfo::exists(buildDefault)) {
            const PgCluster::Info info = PgCluster::readInfo(buildDefault);
            if (serverAnswers(info)) {
                m_info = info;
                return;
            }
        }
        const QFileInfo defaultFolder(QFileInfo(buildDefault).absolutePath());
        stopAbandoned(defaultFolder.dir());
        m_privateFolder =
            std::make_unique<QTemporaryDir>(defaultFolder.filePath() + QStringLiteral("-private-XXXXXX"));
        if (!m_privateFolder->isValid())
            fail(QStringLiteral("cannot make a folder for a private cluster: %1")
                     .arg(m_privateFolder->errorString()));
        m_privateFolder->setAutoRemove(false); // stop() removes it once the server is down
        m_info = PgCluster::start(m_privateFolder->path());
        // Written after start(), which clears the folder and would take the file with it.
        QFile owner(QDir(m_privateFolder->path()).filePath(QStringLiteral("owner.pid")));
        if (owner.open(QIODevice::WriteOnly))
            owner.write(QByteArray::number(getpid()));
    }

    PgCluster::Info m_info;
    std::unique_ptr<QTemporaryDir> m_privateFolder;
    QString m_failure;
};

} // namespace

QString PgCluster::infoFile(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("cluster.info"));
}

PgCluster::Info PgCluster::readInfo(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1").arg(file));
    Info info;
    for (const QString &line : QString::fromUtf8(in.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        // For "port=54329" the sign is at index 4, which gives the key "port" and the value
        // "54329"; unknown keys are skipped.
        const qsizetype equals = line.indexOf(u'=');
        const QString key = line.left(equals);
        const QString value = line.mid(equals + 1);
        if (key == QLatin1String("socket"))
            info.socketFolder = value;
        else if (key == QLatin1String("port"))
            info.port = value.toInt();
        else if (key == QLatin1String("user"))
            info.user = value;
    }
    if (info.socketFolder.isEmpty() || info.port <= 0 || info.user.isEmpty())
        fail(QStringLiteral("%1 is incomplete").arg(file));
    return info;
}

// Wipes whatever cluster the folder had before, running or not, and returns once the new one
// accepts connections.
PgCluster::Info PgCluster::start(const QString &folder)
{
    const QString bin = serverBinFolder();
    QDir old(homeOf(folder));
    // The old data are about to go, so the quickest stop, immediate, will do. run() does not fit
    // here: it deletes its log file first, which is /dev/null in this call, and it throws if
    // postmaster.pid was left by a server no longer running.
    if (QFileInfo::exists(old.filePath(QStringLiteral("data/postmaster.pid"))))
        runProgram(
            asClusterOwner({bin + QStringLiteral("/pg_ctl"), QStringLiteral("-D"),
                            old.filePath(QStringLiteral("data")), QStringLiteral("-m"),
                            QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")}),
            QStringLiteral("/dev/null"));
    // As root the old home goes first, while the folder still holds the note that names it;
    // otherwise the two are the same folder.
    if (old.exists() && !old.removeRecursively())
        fail(QStringLiteral("cannot clear %1").arg(old.path()));
    if (QDir(folder).exists() && !QDir(folder).removeRecursively())
        fail(QStringLiteral("cannot clear %1").arg(folder));
    if (!QDir().mkpath(folder))
        fail(QStringLiteral("cannot make %1").arg(folder));
    const QDir dir(QFileInfo(makeHome(QFileInfo(folder).absoluteFilePath())).absoluteFilePath());
    giveToClusterOwner(dir.path());

    Info info;
    // With a five-digit port the socket's lock file adds 20 bytes, so a folder path of up to 80
    // bytes passes the limit of 100 below.
    info.socketFolder = dir.path();
    info.port = freePort();
    info.user = currentUser();
    // A Unix socket path holds at most 107 bytes.
    if (QStringLiteral("%1/.s.PGSQL.%2.lock").arg(info.socketFolder).arg(info.port).toLocal8Bit().size() >
        100)
        fail(QStringLiteral("the folder %1 is too deep for a Unix socket; use a shorter build folder")
                 .arg(info.socketFolder));

    const QString data = dir.filePath(QStringLiteral("data"));
    const QString log = dir.filePath(QStringLiteral("setup.log"));
    run({bin + QStringLiteral("/initdb"), QStringLiteral("-D"), data, QStringLiteral("-A"),
         QStringLiteral("trust"), QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C"),
         QStringLiteral("--no-sync")},
        log, QStringLiteral("initdb"));

    QFile config(data + QStringLiteral("/postgresql.conf"));
    // Appended, because the last setting of a name wins in postgresql.conf, over the ones initdb
    // wrote.
    if (!config.open(QIODevice::Append))
        fail(QStringLiteral("cannot write %1").arg(config.fileName()));
    QTextStream settings(&config);
    // Throw-away data: no TCP, no durability.
    settings << "\nlisten_addresses = ''\n"
             << "port = " << info.port << '\n'
             << "unix_socket_directories = '" << info.socketFolder << "'\n"
             << "max_connections = 200\n"
             << "fsync = off\nsynchronous_commit = off\nfull_page_writes = off\n";
    config.close();

    const QString serverLog = dir.filePath(QStringLiteral("server.log"));
    run({bin + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), data, QStringLiteral("-l"), serverLog,
         QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("start")},
        log, QStringLiteral("pg_ctl start (server log %1)").arg(serverLog));
    // Written last, so that the file stands for a cluster that did start.
    writeInfo(infoFile(folder), info);
    return info;
}

void PgCluster::stop(const QString &folder)
{
    if (!QDir(folder).exists())
        return;
    QDir dir(homeOf(folder));
    const QString data = dir.filePath(QStringLiteral("data"));
    // pg_ctl stop fails where no server is running, so it is called only when postmaster.pid is
    // there.
    if (QFileInfo::exists(data + QStringLiteral("/postmaster.pid"))) {
        const QString log = dir.filePath(QStringLiteral("setup.log"));
        run({serverBinFolder() + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), data, QStringLiteral("-m"),
             QStringLiteral("fast"), QStringLiteral("-w"), QStringLiteral("stop")},
            log, QStringLiteral("pg_ctl stop"));
    }
    // The home goes first: if that fails, the folder is left alone and its note still leads to the
    // home on another try.
    if (!dir.removeRecursively() || !QDir(folder).removeRecursively())
        fail(QStringLiteral("cannot remove %1").arg(folder));
}

// The port and the socket folder are in the cluster's own postgresql.conf, so they survive the
// restart and the info file stays valid.
void PgCluster::restart(const QString &folder)
{
    QDir dir(homeOf(folder));
    run({serverBinFolder() + QStringLiteral("/pg_ctl"), QStringLiteral("-D"),
         dir.filePath(QStringLiteral("data")), QStringLiteral("-l"),
         dir.filePath(QStringLiteral("server.log")), QStringLiteral("-m"), QStringLiteral("fast"),
         QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("restart")},
        dir.filePath(QStringLiteral("setup.log")), QStringLiteral("pg_ctl restart"));
}

const PgCluster::Info &PgCluster::shared()
{
    // Built at the first call, once even with several threads, and destroyed at the normal end of
    // the process, which stops a private cluster.
    static SharedCluster cluster;
    return cluster.info();
}

} // namespace testsupport
