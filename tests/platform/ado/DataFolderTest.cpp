/*
 * Checks on the real file system that a data folder, its SQLite files and their journals are open
 * to their owner alone, and that a folder which cannot be made is reported by path.
 */
#include "platform/ado/DataFolder.h"
#include "platform/ado/Connection.h"
#include "platform/base/Error.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Returns the nine permission bits, or 0 when the path cannot be examined, so a missing file fails
// a comparison with 0600 or 0700.
unsigned modeOf(const QString &path)
{
    struct stat status
    {
    };
    if (stat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return status.st_mode & 0777;
}

// Sets the process-wide umask and restores the old one on destruction, so leaving a test early
// does not affect later ones. A copy would restore it twice, hence the deleted copy operations.
class Umask
{
public:
    explicit Umask(mode_t mask) : m_old(umask(mask)) {}
    ~Umask() { umask(m_old); }
    Umask(const Umask &) = delete;
    Umask &operator=(const Umask &) = delete;

private:
    mode_t m_old;
};

// The files hold password hashes and patients' records: only their owner reads them.
TEST(DataFolder, FolderFilesAndJournalsArePrivateWhateverTheUmask)
{
    // 0222 would leave even the owner unable to write.
    for (const mode_t mask : {mode_t(0000), mode_t(0022), mode_t(0222)}) {
        SCOPED_TRACE(mask);
        QTemporaryDir parent;
        const QString folder = parent.filePath(u"data"_s);
        // A umask only takes bits away: under 0222, a file requested with 0600 would end up as
        // 0400.
        const Umask scoped(mask);
        ado::DataFolder::make(folder);
        EXPECT_EQ(modeOf(folder), 0700u);
        ado::Connection connection;
        connection.Open(u"Engine=SQLite;Data Folder="_s + folder);
        EXPECT_EQ(modeOf(ado::DataFolder::mainFile(folder)), 0600u);
        for (const QString &database : ado::Connection::hospitalDatabases())
            EXPECT_EQ(modeOf(ado::DataFolder::databaseFile(folder, database)), 0600u)
                << database.toStdString();
        // SQLite creates a database's journal when a transaction first writes to it, so both
        // databases are changed before the journals are examined.
        connection.BeginTrans();
        for (const QString &database : {u"CLINICAL_AREA"_s, u"PATIENT_DATA"_s})
            connection.Execute(u"CREATE TABLE %1.tbPrivate (n integer)"_s.arg(database));
        for (const QString &database : {u"CLINICAL_AREA"_s, u"PATIENT_DATA"_s}) {
            const QString journal = ado::DataFolder::databaseFile(folder, database) + u"-journal"_s;
            EXPECT_TRUE(QFileInfo::exists(journal)) << journal.toStdString();
            EXPECT_EQ(modeOf(journal), 0600u) << journal.toStdString();
        }
        connection.RollbackTrans();
    }
}

TEST(DataFolder, FolderThatCannotBeMadeIsAnErrorNamingIt)
{
    QTemporaryDir parent;
    // A plain file occupies the parent's place, so creating "taken/data" fails whatever the user's
    // rights are.
    QFile blocker(parent.filePath(u"taken"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString folder = parent.filePath(u"taken/data"_s);
    try {
        ado::DataFolder::make(folder);
        ADD_FAILURE() << "made a folder under a file";
    } catch (const base::Error &error) {
        EXPECT_TRUE(error.description().contains(parent.filePath(u"taken"_s)))
            << error.description().toStdString();
    }
}

} // namespace
