/*
 * Builds the paths of the database files and creates the folder that holds them. The path
 * functions only join names and touch no disk. make creates the parents first, then the folder
 * itself through the system's own calls, so that its mode can be set exactly.
 */
#include "DataFolder.h"

#include "platform/base/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace ado {

namespace {

constexpr mode_t PrivateFolder = 0700;

// Must be called before another system call overwrites errno.
QString reason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

QString DataFolder::mainFile(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("MAIN.sqlite"));
}

QString DataFolder::databaseFile(const QString &folder, const QString &database)
{
    return QDir(folder).filePath(database + QStringLiteral(".sqlite"));
}

void DataFolder::make(const QString &folder)
{
    const QString path = QFileInfo(folder).absoluteFilePath();
    if (QFileInfo(path).isDir())
        return;
    const QString parent = QFileInfo(path).absolutePath();
    // Parents get the usual permissions; only the last folder is made private.
    if (!QDir().mkpath(parent))
        throw base::Error(base::Error::ConnectionFailure,
                          QStringLiteral("The folder \"%1\" cannot be made.").arg(parent));
    const QByteArray name = QFile::encodeName(path);
    // Giving the mode at creation means the folder is never open to others, not even before the
    // chmod.
    if (mkdir(name.constData(), PrivateFolder) != 0) {
        // Another process may have made it meanwhile.
        if (errno == EEXIST && QFileInfo(path).isDir())
            return;
        throw base::Error(base::Error::ConnectionFailure,
                          QStringLiteral("The data folder \"%1\" cannot be made: %2.").arg(path, reason()));
    }
    // chmod as well: mkdir's mode passes through the umask.
    if (chmod(name.constData(), PrivateFolder) != 0)
        throw base::Error(
            base::Error::ConnectionFailure,
            QStringLiteral("The data folder \"%1\" cannot be made private: %2.").arg(path, reason()));
}

} // namespace ado
