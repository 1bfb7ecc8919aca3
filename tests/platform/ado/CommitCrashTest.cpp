#include "platform/ado/Connection.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QStringList written{u"CLINICAL_AREA"_s, u"PATIENT_DATA"_s, u"BILLING"_s};

QString connectionString(const QString &folder)
{
    return u"Engine=SQLite;Data Folder="_s + folder;
}

QStringList idsIn(ado::Connection &connection, const QString &database)
{
    QStringList ids;
    const ado::Recordset rs = connection.Execute(u"SELECT ID FROM %1.tbCrash ORDER BY ID"_s.arg(database));
    for (const QList<ado::Variant> &row : rs.rows())
        ids << row.at(0).toText();
    return ids;
}

// Every file in the folder, journals and super-journals left by the kill included.
void expectPrivateFiles(const QString &folder, int step)
{
    for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
        struct stat status
        {
        };
        ASSERT_EQ(stat(QFile::encodeName(file.filePath()).constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0600u) << file.fileName().toStdString() << " after step " << step;
    }
}

// A child process writes three hospital databases in one transaction and is killed before
// each file operation of its commit in turn, until one commit completes. After each kill, on
// reopening, every file holds the same transactions.
TEST(CommitCrash, EachTransactionIsInEveryFileOrInNone)
{
    QTemporaryDir place;
    ASSERT_TRUE(place.isValid());
    {
        ado::Connection connection;
        connection.Open(connectionString(place.path()));
        for (const QString &database : written)
            connection.Execute(
                u"CREATE TABLE %1.tbCrash (ID integer PRIMARY KEY, Payload text NOT NULL)"_s.arg(database));
    }
    int kills = 0;
    int kept = 0;
    bool committed = false;
    for (int step = 1; step <= 200 && !committed; ++step) {
        QProcess writer;
        writer.start(QStringLiteral(VEKU_COMMIT_CRASH_WRITER),
                     {place.path(), QString::number(step), QString::number(step)});
        ASSERT_TRUE(writer.waitForFinished(60000)) << "step " << step;
        if (writer.exitStatus() == QProcess::NormalExit) {
            ASSERT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();
            committed = true;
        } else {
            ++kills;
            expectPrivateFiles(place.path(), step);
        }
        ado::Connection reopened;
        reopened.Open(connectionString(place.path()));
        const QStringList ids = idsIn(reopened, written.constFirst());
        for (const QString &database : written) {
            EXPECT_EQ(idsIn(reopened, database), ids) << database.toStdString() << " after step " << step;
            EXPECT_EQ(
                reopened.Execute(u"PRAGMA %1.integrity_check"_s.arg(database)).Fields(0).Value().toText(),
                u"ok"_s);
        }
        if (!committed && ids.contains(QString::number(step)))
            ++kept;
        if (committed) {
            EXPECT_TRUE(ids.contains(QString::number(step)));
        }
    }
    EXPECT_TRUE(committed);
    // A commit of three files takes many steps; kills before and after its commit point both
    // happened.
    EXPECT_GT(kills, 10);
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, kills);
}

} // namespace
