/*
 * Runs one administration command on the hospital databases and turns its outcome into an exit
 * code: 0 for success, 1 for a failure, 2 for wrong usage. run() parses the arguments and hands
 * the parser to the command's method, which reads the options it needs. The commands that work on
 * the databases get their connection from open(), whose intent decides whether a missing data
 * folder may be made; reportlogon only saves settings. Failures inside a command mostly travel as
 * exceptions and are printed in run().
 */
#include "VekuDbTool.h"

#include "PasswordReader.h"
#include "RandomPassword.h"

#include "hospitaldb/DemoData.h"
#include "hospitaldb/HospitalDatabases.h"
#include "hospitaldb/PatientGenerator.h"
#include "hospitaldb/SchemaCheck.h"
#include "hospitaldb/Users.h"

#include "platform/ado/Connection.h"
#include "platform/ado/ConnectionString.h"
#include "platform/ado/DataFolder.h"
#include "platform/ado/Transaction.h"
#include "platform/base/Error.h"
#include "platform/settings/HisSettings.h"
#include "platform/settings/ReportLogonSettings.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTextStream>

#include <sodium.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

constexpr int usageError = 2;

// One stream serves the whole program. It is buffered, so each message ends with Qt::endl or
// Qt::flush to appear at once.
QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

const QString usage = u"Usage:\n"
                      u"  vekudb create   [--connection CS]\n"
                      u"  vekudb upgrade  [--connection CS]\n"
                      u"  vekudb adduser  [--connection CS] --code CODE --name NAME --departments 46[,..]\n"
                      u"  vekudb demo     [--connection CS]\n"
                      u"  vekudb generate --patients N [--connection CS]\n"
                      u"  vekudb reportlogon [--user U]\n"
                      u"The passwords of adduser and reportlogon are asked on the terminal, or read as the\n"
                      u"first line of standard input when that is not a terminal.\n"_s;

} // namespace

// Used by open() when --connection is not given: SQLite on the demo data folder.
QString VekuDbTool::defaultConnectionString()
{
    ado::ConnectionString settings;
    settings.engine = ado::ConnectionString::Engine::Sqlite;
    settings.dataFolder = settings::HisSettings::demoDataFolder();
    return settings.toString();
}

int VekuDbTool::run(const QStringList &arguments)
{
    // Before any connection: SQLite's connections take the hospital databases' functions then.
    hospitaldb::registerProcedures();
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Administration of the hospital's databases."_s);
    parser.addPositionalArgument(u"command"_s, u"create, upgrade, adduser, demo, generate or reportlogon"_s);
    parser.addOptions({
        {u"connection"_s, u"Where the databases are (default: the embedded demo databases)."_s, u"CS"_s},
        {u"code"_s, u"Employee code of the user."_s, u"CODE"_s},
        {u"name"_s, u"Name of the user."_s, u"NAME"_s},
        {u"departments"_s, u"Department codes the user may log in to, separated by commas."_s, u"CODES"_s},
        {u"patients"_s, u"Number of patients to generate."_s, u"N"_s},
        {u"user"_s, u"User the reports log on to the database as (default: none)."_s, u"U"_s},
    });
    parser.addHelpOption();

    // parse() reports errors and help back instead of ending the process as process() would, so
    // this method prints its own usage text and chooses the exit code.
    if (!parser.parse(arguments)) {
        // Someone who tries --password gets the reason instead of a plain "unknown option"
        // message.
        if (parser.unknownOptionNames().contains(u"password"_s, Qt::CaseInsensitive))
            err() << "vekudb never takes a password on the command line: it asks for it on the terminal or "
                     "reads it from standard input."
                  << Qt::endl;
        else
            err() << parser.errorText() << Qt::endl << usage << Qt::flush;
        return usageError;
    }
    if (parser.isSet(u"help"_s)) {
        out() << usage << Qt::flush;
        return 0;
    }
    const QStringList positional = parser.positionalArguments();
    // Exactly one command is accepted, so a stray word is refused: "create demo" runs neither.
    if (positional.size() != 1) {
        err() << usage << Qt::flush;
        return usageError;
    }

    if (parser.isSet(u"connection"_s)) {
        try {
            // The result is dropped; parsing here only brings a malformed string to light early,
            // as a usage error with code 2. Left to open(), the same error would end in code 1
            // without the usage text.
            ado::ConnectionString::parse(parser.value(u"connection"_s));
        } catch (const base::Error &error) {
            err() << error.description() << Qt::endl << usage << Qt::flush;
            return usageError;
        }
    }

    const QString command = positional.constFirst();
    try {
        if (command == u"create"_s)
            return create(parser, Intent::Create);
        if (command == u"upgrade"_s)
            return create(parser, Intent::Upgrade);
        if (command == u"adduser"_s)
            return addUser(parser);
        if (command == u"demo"_s)
            return demo(parser);
        if (command == u"generate"_s)
            return generate(parser);
        if (command == u"reportlogon"_s)
            return reportLogon(parser);
        err() << "Unknown command \"" << command << "\".\n" << usage << Qt::flush;
        return usageError;
    } catch (const base::Error &error) {
        err() << error.description() << Qt::endl;
    } catch (const std::exception &error) {
        err() << QString::fromUtf8(error.what()) << Qt::endl;
    }
    // Reached only after one of the handlers above has printed an exception.
    return 1;
}

// Parses the connection text, checks the folder, makes it if allowed and only then connects.
// Throws base::Error when the folder does not suit the intent. The caller owns the connection.
std::unique_ptr<ado::Connection> VekuDbTool::open(const QCommandLineParser &parser, Intent intent) const
{
    const QString text =
        parser.isSet(u"connection"_s) ? parser.value(u"connection"_s) : defaultConnectionString();
    const ado::ConnectionString settings = ado::ConnectionString::parse(text);
    // Before the connection, which would make the missing files (empty) and hide what is wrong.
    if (const QString problem = hospitaldb::SchemaCheck::folderProblem(settings, intent); !problem.isEmpty())
        throw base::Error(base::Error::ConnectionFailure, problem);
    // Only SQLite keeps its databases in a folder of ours, and Intent::Use must not make one, as
    // adduser expects databases that are already there.
    if (intent != Intent::Use && settings.engine == ado::ConnectionString::Engine::Sqlite &&
        !settings.dataFolder.isEmpty())
        ado::DataFolder::make(settings.dataFolder);
    auto connection = std::make_unique<ado::Connection>();
    connection->Open(text);
    return connection;
}

QString VekuDbTool::describe(const ado::Connection &connection)
{
    return connection.ConnectionString();
}

// Serves both create and upgrade, which differ only in the intent and the library call. Afterwards
// it lists the version of each hospital database, read back from the databases themselves.
int VekuDbTool::create(const QCommandLineParser &parser, Intent intent)
{
    const auto connection = open(parser, intent);
    if (intent == Intent::Upgrade)
        hospitaldb::createOrUpgrade(*connection);
    else
        hospitaldb::create(*connection);
    out() << "The hospital databases are ready at " << describe(*connection) << "." << Qt::endl;
    for (const QString &database : ado::Connection::hospitalDatabases())
        out() << "  " << database << ": version " << hospitaldb::schemaVersion(*connection, database)
              << Qt::endl;
    return 0;
}

int VekuDbTool::addUser(const QCommandLineParser &parser)
{
    const QString code = parser.value(u"code"_s).trimmed();
    const QString name = parser.value(u"name"_s).trimmed();
    // The list is split at commas, trimmed and then cleared of blanks, because SkipEmptyParts
    // leaves out "" but not " ". So "46, ,12" becomes 46 and 12, and "," alone counts as no
    // departments.
    QStringList departments = parser.value(u"departments"_s).split(u',', Qt::SkipEmptyParts);
    for (QString &department : departments)
        department = department.trimmed();
    departments.removeAll(QString());
    if (code.isEmpty() || name.isEmpty() || departments.isEmpty()) {
        err() << "adduser needs --code, --name and --departments.\n" << usage << Qt::flush;
        return usageError;
    }

    const auto connection = open(parser, Intent::Use);
    // Databases that do not fit are reported before the password is asked for, so nobody types it
    // twice for nothing.
    if (const QString problem = hospitaldb::schemaProblem(*connection); !problem.isEmpty()) {
        err() << problem << Qt::endl;
        return 1;
    }
    QByteArray password = PasswordReader::read(u"Password for "_s + code + u": "_s);
    // Declared after the password, so it runs before the password is destroyed, on a normal return
    // and when Users::add() throws.
    const auto wipe =
        qScopeGuard([&password] { sodium_memzero(password.data(), static_cast<size_t>(password.size())); });
    hospitaldb::Users::add(*connection, code, name, departments, password);
    out() << "User " << code << " (" << name << ") may log in to department " << departments.join(u", "_s)
          << "." << Qt::endl;
    return 0;
}

// Prepares the databases, then loads the hospital and its users in one transaction. The generated
// password is shown once at the end, since only its hash is stored.
int VekuDbTool::demo(const QCommandLineParser &parser)
{
    const auto connection = open(parser, Intent::Create);
    hospitaldb::create(*connection);
    QByteArray password = RandomPassword::make();
    const auto wipe =
        qScopeGuard([&password] { sodium_memzero(password.data(), static_cast<size_t>(password.size())); });
    {
        // Whole or absent: a failure anywhere leaves no demo rows, so a new run makes the demo.
        ado::Transaction transaction(*connection);
        // Checked inside the transaction that would do the loading. Returning here leaves it
        // uncommitted, and as an existing hospital is no failure the exit code is 0.
        if (hospitaldb::DemoData::hasHospital(*connection)) {
            out() << "The database at " << describe(*connection)
                  << " already holds a hospital; nothing was changed." << Qt::endl;
            return 0;
        }
        hospitaldb::DemoData::load(*connection);
        hospitaldb::DemoData::addUsers(*connection, password);
        transaction.commit();
    }
    // Printed only after the commit, so the password is never announced for users that were not
    // stored.
    out() << "The demo hospital is ready at " << describe(*connection) << "." << Qt::endl
          << "Users 1001 (nurse) and 1002 (clerk) may log in to department 46; 2001 to department 12 only."
          << Qt::endl
          << "Password of all three, shown this once: " << QString::fromLatin1(password) << Qt::endl;
    return 0;
}

int VekuDbTool::generate(const QCommandLineParser &parser)
{
    bool ok = false;
    // A missing option yields empty text, which fails the conversion just as "abc" does; "0" and
    // "-5" convert but are refused by the range check.
    const qint64 patients = parser.value(u"patients"_s).toLongLong(&ok);
    if (!ok || patients <= 0) {
        err() << "generate needs --patients with a positive number.\n" << usage << Qt::flush;
        return usageError;
    }
    const auto connection = open(parser, Intent::Create);
    hospitaldb::create(*connection);
    // Started after the databases are prepared, so the reported time covers the generating alone:
    // 1500 ms is shown as 1.5 s.
    QElapsedTimer timer;
    timer.start();
    const hospitaldb::PatientGenerator::Counts counts =
        hospitaldb::PatientGenerator::generate(*connection, patients);
    out() << "Generated " << counts.patients << " patients, " << counts.outPatients << " out-patient and "
          << counts.emergencies << " emergency registrations, " << counts.admissions << " admissions and "
          << counts.vekuPatients << " VEKU patients with " << counts.results << " results and "
          << counts.requests << " requests in " << timer.elapsed() / 1000.0 << " s at "
          << describe(*connection) << "." << Qt::endl;
    return 0;
}

// Opens no database: it only stores the user and password the reports log on with. Both may be
// empty, which is why it uses readAny() and not read(), whose length rule does not apply to
// another system's logon.
int VekuDbTool::reportLogon(const QCommandLineParser &parser)
{
    settings::ReportLogonSettings settings;
    settings.user = parser.value(u"user"_s).trimmed();
    const QString whose = settings.user.isEmpty() ? u"the reports"_s : settings.user;
    QByteArray password =
        PasswordReader::readAny(u"Report logon password for "_s + whose + u" (empty for none): "_s);
    settings.password = QString::fromUtf8(password);
    // Noted before the bytes are overwritten. The final message needs only whether a password was
    // given, never the password itself.
    const bool withPassword = !password.isEmpty();
    if (withPassword)
        sodium_memzero(password.data(), static_cast<size_t>(password.size()));
    settings.save();
    out() << "The report logon is saved in " << settings::ReportLogonSettings::filePath()
          << " (readable by its owner only): user " << (settings.user.isEmpty() ? u"none"_s : settings.user)
          << ", password " << (withPassword ? "set" : "none") << "." << Qt::endl;
    return 0;
}
