// The hospital system's settings file: only a missing file means the demo database; a file
// that cannot be used is refused with the file's name and what is wrong.
#include "support/HisSettingsFile.h"

#include "platform/ado/ConnectionString.h"
#include "platform/base/Error.h"
#include "platform/settings/HisSettings.h"

#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>

#include <gtest/gtest.h>

#include <string_view>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace std::string_view_literals;

namespace {

// The described failure of load(), or empty text when it loaded.
QString failureOfLoad()
{
    // Only base::Error is turned into text; any other exception leaves this function and fails the
    // test. A load that succeeds gives empty text, which matches none of the messages expected
    // below.
    try {
        settings::HisSettings::load();
    } catch (const base::Error &error) {
        return error.description();
    }
    return {};
}

// The ini block that follows the README's mention of the settings file.
QByteArray readmeExample()
{
    QFile readme(QStringLiteral(VEKU_README));
    // An unreadable README and one without the block both end in an empty array, which the
    // caller's check for ConnectionString= turns into a failure.
    if (!readme.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(readme.readAll());
    // The dot has to match line breaks for the capture to span several lines, and the lazy .*?
    // stops at the first closing fence instead of running on to a later block.
    const QRegularExpression block(u"hospital-system/his\\.conf`:\\s*```ini\\n(.*?)```"_s,
                                   QRegularExpression::DotMatchesEverythingOption);
    return block.match(text).captured(1).toUtf8();
}

// The root account reads every file whatever its mode; this thread gives that up for a while.
class WithoutReadOverride
{
public:
    WithoutReadOverride()
    {
        // If the capabilities cannot be read, m_reduced stays false and the destructor leaves the
        // thread as it is.
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        // Both capabilities have numbers below 32, so their bits are in the first of the two
        // structures. Only the effective set is reduced: the permitted set keeps them, which is
        // what allows the destructor to raise them again.
        reduced[0].effective &= ~((1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH));
        m_reduced = syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~WithoutReadOverride()
    {
        // Restores the saved sets only if the constructor changed them; otherwise m_saved may hold
        // nothing but zeros.
        if (m_reduced)
            syscall(SYS_capset, &m_header, m_saved);
    }
    // A copy would restore the capabilities a second time, possibly while the other object still
    // counts on their absence.
    WithoutReadOverride(const WithoutReadOverride &) = delete;
    WithoutReadOverride &operator=(const WithoutReadOverride &) = delete;

private:
    // Process id 0 means the calling thread. Version 3 of the interface passes 64 bits per set as
    // two 32-bit structures, hence the arrays of two.
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_reduced = false;
};

TEST(HisSettings, OnlyAMissingFileMeansTheDemoDatabase)
{
    // With nullopt there is no file at the path the settings are read from, which is the one state
    // that selects the demo database.
    const testsupport::HisSettingsFile none(std::nullopt);
    const settings::HisSettings loaded = settings::HisSettings::load();
    const ado::ConnectionString demo = ado::ConnectionString::parse(loaded.connectionString);
    EXPECT_EQ(demo.engine, ado::ConnectionString::Engine::Sqlite);
    EXPECT_EQ(demo.dataFolder, settings::HisSettings::demoDataFolder());
    EXPECT_TRUE(demo.dataFolder.endsWith(u"/vekutherm/demo"_s));
    EXPECT_EQ(loaded.serverName, QSysInfo::machineHostName());
}

TEST(HisSettings, TheReadmesExampleReadsAsWritten)
{
    const QByteArray example = readmeExample();
    // The assertion stops the test here, so that a README without the example is reported as such
    // and not as a failed load.
    ASSERT_TRUE(example.contains("ConnectionString=")) << "no example of the file in " VEKU_README;
    const testsupport::HisSettingsFile file(example);
    const settings::HisSettings loaded = settings::HisSettings::load();
    const ado::ConnectionString server = ado::ConnectionString::parse(loaded.connectionString);
    EXPECT_EQ(server.engine, ado::ConnectionString::Engine::Postgres);
    EXPECT_EQ(server.host, u"db"_s);
    EXPECT_EQ(server.port, 5432);
    EXPECT_EQ(server.database, u"veku"_s);
    EXPECT_EQ(server.user, u"veku"_s);
    EXPECT_EQ(loaded.serverName, u"db"_s);
}

TEST(HisSettings, ReadsTheFormsPeopleAndQSettingsWrite)
{
    struct Case
    {
        const char *contents;
        const char *connectionString;
        // Empty where the contents name no server; the loop then expects the machine's host name.
        const char *serverName;
    };
    // The rows cover a plain value with = and ; in it, comments with CRLF line ends and blanks
    // around key and value, a value quoted as a whole, escaped quotes inside such a value, and a
    // UTF-8 byte order mark with a non-ASCII path. Quotes around the whole value are taken off,
    // while those around the data folder alone belong to the connection string and stay.
    const Case cases[] = {
        {"[Database]\nConnectionString=Engine=SQLite;Data Folder=/srv/veku\nServerName=db\n",
         "Engine=SQLite;Data Folder=/srv/veku", "db"},
        {"; the unit's database\r\n# kept by IT\r\n[Other]\r\nKey=1\r\n\r\n[Database]\r\n"
         "  ConnectionString = Engine=SQLite;Data Folder=\"/srv/a;b\"  \r\n",
         "Engine=SQLite;Data Folder=\"/srv/a;b\"", ""},
        {"[Database]\nConnectionString=\"Engine=SQLite;Data Folder=/srv/veku\"\nServerName=db\n",
         "Engine=SQLite;Data Folder=/srv/veku", "db"},
        {"[Database]\nConnectionString=\"Engine=SQLite;Data Folder=\\\"/srv/x\\\"\"\n",
         "Engine=SQLite;Data Folder=\"/srv/x\"", ""},
        {"\xef\xbb\xbf[Database]\nConnectionString=Engine=SQLite;Data Folder=/srv/b\xc3\xa9\n",
         "Engine=SQLite;Data Folder=/srv/b\xc3\xa9", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.contents);
        const testsupport::HisSettingsFile file(QByteArray(c.contents));
        const settings::HisSettings loaded = settings::HisSettings::load();
        EXPECT_EQ(loaded.connectionString, QString::fromUtf8(c.connectionString));
        const QString server = QString::fromUtf8(c.serverName);
        EXPECT_EQ(loaded.serverName, server.isEmpty() ? QSysInfo::machineHostName() : server);
    }
}

TEST(HisSettings, AFileThatCannotBeUsedIsRefusedNamingItAndTheProblem)
{
    struct Case
    {
        std::string_view contents; // NUL characters and all
        const char *problem;
    };
    // Blank lines alone count as an empty file, and lines are numbered from 1 with the section
    // header included. Section names are compared with regard to case, so [database] does not
    // count. A ConnectionString that is empty, or that stands under another section, is reported
    // as absent.
    const Case cases[] = {
        {""sv, "is empty."},
        {" \n\n\t\n"sv, "is empty."},
        {"\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR\xff\xfe"sv, "is not a text file."},
        {"[Database]\nConnectionString=Engine=SQLite\x00;Data Folder=/x\n"sv, "is not a text file."},
        {"[Database]\nthis is not a setting\nConnectionString=Engine=SQLite;Data Folder=/x\n"sv,
         "cannot be read: line 2 is not a [section], a key=value setting or a comment."},
        {"[Database]\n=Engine=SQLite\n"sv,
         "cannot be read: line 2 is not a [section], a key=value setting or a comment."},
        {"ConnectionString=Engine=SQLite;Data Folder=/x\n"sv, "has no [Database] section."},
        {"[database]\nConnectionString=Engine=SQLite;Data Folder=/x\n"sv, "has no [Database] section."},
        {"[Database]\nServerName=db\n"sv, "has no ConnectionString in its [Database] section."},
        {"[Database]\nConnectionString=\nServerName=db\n"sv,
         "has no ConnectionString in its [Database] section."},
        {"[Database]\n[Other]\nConnectionString=Engine=SQLite;Data Folder=/x\n"sv,
         "has no ConnectionString in its [Database] section."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.problem);
        // The length is passed along because QByteArray would otherwise end the contents at the
        // first NUL, and the row with a NUL after SQLite would no longer test it.
        const testsupport::HisSettingsFile file(QByteArray(c.contents.data(), qsizetype(c.contents.size())));
        EXPECT_EQ(failureOfLoad(), u"The hospital system's settings file "_s + file.path() + u' ' +
                                       QString::fromLatin1(c.problem));
    }
}

TEST(HisSettings, AFileThatCannotBeOpenedIsRefusedNamingIt)
{
    const QString prefix = u"The hospital system's settings file "_s;
    {
        const testsupport::HisSettingsFile file(QByteArray("[Database]\nConnectionString=Engine=SQLite\n"));
        // The mode leaves the owner write access only, so opening the file for reading is denied
        // once the root override is gone.
        ASSERT_TRUE(QFile::setPermissions(file.path(), QFileDevice::WriteOwner));
        // Declared after the file, so it is destroyed first: the thread has its capabilities back
        // by the time the file object is destroyed.
        const WithoutReadOverride asAnyUser;
        EXPECT_EQ(failureOfLoad(), prefix + file.path() + u" cannot be read: Permission denied."_s);
    }
    {
        const testsupport::HisSettingsFile file(std::nullopt);
        // A folder now stands at the path where the settings file is expected.
        ASSERT_TRUE(QDir().mkpath(file.path()));
        EXPECT_EQ(failureOfLoad(), prefix + file.path() + u" cannot be read: it is a folder."_s);
    }
    {
        const testsupport::HisSettingsFile file(std::nullopt);
        // A link whose target does not exist. QFile::exists() follows links and would call this
        // path missing, yet it must be refused and not lead to the demo database. Only the start
        // of the message is compared, leaving the system's reason open.
        ASSERT_TRUE(QFile::link(u"/nonexistent/his.conf"_s, file.path()));
        EXPECT_TRUE(failureOfLoad().startsWith(prefix + file.path() + u" cannot be read: "_s));
    }
}

} // namespace
