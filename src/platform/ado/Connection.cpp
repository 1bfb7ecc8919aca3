#include "Connection.h"

#include "Catalogue.h"
#include "DataFolder.h"
#include "EngineError.h"
#include "platform/base/Error.h"
#include "PrivateFileSystem.h"
#include "ProcedureCall.h"
#include "StatementCache.h"
#include "Transaction.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QVersionNumber>

#include <sqlite3.h>

#include <atomic>

namespace ado {

namespace {

std::atomic<int> connectionCounter{0};

constexpr int BusyTimeoutMs = 10000;

QString savepoint(int level)
{
    return QStringLiteral("veku_level_%1").arg(level);
}

bool isIdentifierStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isIdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Index just past the quoted text or comment that starts at i, or i when none starts there.
qsizetype skipQuotedOrComment(const QString &sql, qsizetype i)
{
    const qsizetype n = sql.size();
    const QChar c = sql[i];
    if (c == u'\'' || c == u'"') {
        qsizetype j = i + 1;
        while (j < n) {
            if (sql[j] == c) {
                if (j + 1 < n && sql[j + 1] == c) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return n;
    }
    if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
        const qsizetype end = sql.indexOf(u'\n', i);
        return end < 0 ? n : end;
    }
    if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
        const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
        return end < 0 ? n : end + 2;
    }
    return i;
}

base::Error failedTransaction()
{
    return base::Error(
        base::Error::DatabaseFailure,
        QStringLiteral("A statement of the open transaction failed; the transaction can only be "
                       "rolled back."));
}

base::Error lostLink()
{
    return base::Error(base::Error::ConnectionFailure,
                       QStringLiteral("The connection to the database server was lost, so this action was "
                                      "not completed. The next action connects again."));
}

QVariant bindable(const Variant &value, bool postgres)
{
    // A flag goes as 1 or 0. PostgreSQL takes the text '1' into a boolean as well as into a
    // number, where the number 1 would not go into a boolean.
    const QVariant &v = value.toVariant();
    // PostgreSQL cannot hold one in a text and SQLite's text functions stop at it: both refuse.
    if (v.metaType().id() == QMetaType::QString && v.toString().contains(QChar(u'\0')))
        throw base::Error(base::Error::BadArgument,
                          QStringLiteral("A text holds a NUL character (code 0), which cannot be stored. "
                                         "Remove it and try again."));
    if (v.metaType().id() != QMetaType::Bool)
        return v;
    if (postgres)
        return QVariant(v.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
    return QVariant(v.toBool() ? 1 : 0);
}

} // namespace

const QStringList &Connection::hospitalDatabases()
{
    static const QStringList names{QStringLiteral("CLINICAL_AREA"), QStringLiteral("PATIENT_DATA"),
                                   QStringLiteral("BILLING"), QStringLiteral("RADIOLOGY"),
                                   QStringLiteral("STATION")};
    return names;
}

Connection::Connection() = default;

Connection::~Connection()
{
    Close();
}

void Connection::Open(const QString &connectionString)
{
    const ado::ConnectionString settings = ado::ConnectionString::parse(connectionString);
    Close();
    m_settings = settings;
    m_connectionName = QStringLiteral("veku-ado-%1").arg(++connectionCounter);
    try {
        if (m_settings.engine == ado::ConnectionString::Engine::Sqlite)
            openSqlite();
        else
            openPostgres();
    } catch (...) {
        Close();
        throw;
    }
}

void Connection::Open(const QString &connectionString, const QString &user, const QString &password)
{
    ado::ConnectionString settings = ado::ConnectionString::parse(connectionString);
    if (!user.isEmpty())
        settings.user = user;
    m_password = password;
    try {
        Open(settings.toString());
    } catch (...) {
        m_password.clear();
        throw;
    }
    m_password.clear();
}

void Connection::Close()
{
    if (!m_db.isValid())
        return;
    if (m_transactionDepth > 0 && m_db.isOpen()) {
        QSqlQuery rollback(m_db);
        rollback.exec(QStringLiteral("ROLLBACK"));
    }
    m_statements.reset();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
    m_sessionEnded = false;
    m_transactionDepth = 0;
    m_failedLevel = 0;
}

bool Connection::isOpen() const
{
    // A lost link is still an open connection to its holders: the next call reopens it.
    return m_db.isValid() && (m_db.isOpen() || linkLost());
}

QString Connection::ConnectionString() const
{
    return m_settings.toString();
}

void Connection::setDefaultDatabase(const QString &database)
{
    QString canonical;
    for (const QString &name : hospitalDatabases()) {
        if (name.compare(database.trimmed(), Qt::CaseInsensitive) == 0)
            canonical = name;
    }
    if (canonical.isEmpty())
        throw base::Error(
            base::Error::DatabaseFailure,
            QStringLiteral("Database '%1' does not exist. Make sure that the name is entered correctly.")
                .arg(database));
    if (canonical == m_defaultDatabase)
        return;
    if (isOpen() && m_transactionDepth > 0)
        throw base::Error(base::Error::DatabaseFailure,
                          QStringLiteral("The default database cannot change while a transaction is open."));
    m_defaultDatabase = canonical;
    m_procedures.clear();
    if (isOpen())
        applySearchOrder();
}

bool Connection::isSupportedSqliteVersion(const QString &version)
{
    const QVersionNumber number = QVersionNumber::fromString(version);
    return !number.isNull() && number >= QVersionNumber(3, 35);
}

void Connection::openSqlite()
{
    const QString folder = m_settings.dataFolder;
    if (folder.isEmpty() || !QDir(folder).exists())
        throw base::Error(base::Error::ConnectionFailure,
                          QStringLiteral("The data folder \"%1\" does not exist.").arg(folder));
    PrivateFileSystem::install();
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    if (!m_db.isValid())
        throw base::Error(base::Error::ConnectionFailure,
                          QStringLiteral("The SQLite driver of Qt SQL (QSQLITE) is not installed."));
    // The hospital databases are attached to an empty main database file: SQLite makes a commit
    // across several files atomic only through a super-journal, which a memory database lacks.
    m_db.setDatabaseName(DataFolder::mainFile(folder));
    if (!m_db.open())
        throw engineError(m_db.lastError(), base::Error::ConnectionFailure);
    m_statements = std::make_unique<StatementCache>(m_db, false);

    QSqlQuery version(m_db);
    if (!version.exec(QStringLiteral("select sqlite_version()")) || !version.next())
        throw engineError(version.lastError());
    const QString found = version.value(0).toString();
    version.finish();
    if (!isSupportedSqliteVersion(found))
        throw base::Error(
            base::Error::ConnectionFailure,
            QStringLiteral("SQLite %1 is too old: this program needs SQLite 3.35 or later.").arg(found));
    run(QStringLiteral("PRAGMA foreign_keys = ON"));
    run(QStringLiteral("PRAGMA busy_timeout = %1").arg(BusyTimeoutMs));
    useRollbackJournal(QStringLiteral("main"));
    attachSqlite();
}

void Connection::useRollbackJournal(const QString &database)
{
    // Write-ahead logging keeps a commit atomic only within each file. A file left in it by an
    // earlier version leaves it only while no other connection has it open. A truncated journal
    // costs less than a deleted one on every commit.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        QSqlQuery journal(m_db);
        if (journal.exec(QStringLiteral("PRAGMA %1.journal_mode = TRUNCATE").arg(database)) &&
            journal.next() &&
            journal.value(0).toString().compare(QLatin1String("truncate"), Qt::CaseInsensitive) == 0)
            break;
        const QSqlError error = journal.lastError();
        const bool busy = error.type() == QSqlError::NoError ||
                          error.nativeErrorCode() == QLatin1String("5") ||
                          error.nativeErrorCode() == QLatin1String("6");
        if (!busy)
            throw engineError(error, base::Error::ConnectionFailure);
        if (waited.elapsed() > BusyTimeoutMs)
            throw base::Error(base::Error::ConnectionFailure,
                              QStringLiteral("The database file of %1 is kept in write-ahead logging by a "
                                             "program that has it open. Close this program everywhere and "
                                             "start it again.")
                                  .arg(database));
        QThread::msleep(20);
    }
    run(QStringLiteral("PRAGMA %1.synchronous = FULL").arg(database));
}

void Connection::attachSqlite()
{
    for (const QString &name : searchOrder()) {
        QSqlQuery attach(m_db);
        if (!attach.prepare(QStringLiteral("ATTACH DATABASE ? AS %1").arg(name)))
            throw engineError(attach.lastError());
        attach.addBindValue(DataFolder::databaseFile(m_settings.dataFolder, name));
        if (!attach.exec())
            throw engineError(attach.lastError(), base::Error::ConnectionFailure);
        useRollbackJournal(name);
    }
}

void Connection::openPostgres()
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connectionName);
    if (!m_db.isValid())
        throw base::Error(base::Error::ConnectionFailure,
                          QStringLiteral("The PostgreSQL driver of Qt SQL (QPSQL) is not installed."));
    // No password here: libpq takes it from the user's pgpass file.
    if (!m_settings.host.isEmpty())
        m_db.setHostName(m_settings.host);
    m_db.setPort(m_settings.port);
    m_db.setDatabaseName(m_settings.database);
    if (!m_settings.user.isEmpty())
        m_db.setUserName(m_settings.user);
    if (!m_password.isEmpty())
        m_db.setPassword(m_password);
    m_db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    if (!m_db.open())
        throw engineError(m_db.lastError(), base::Error::ConnectionFailure);
    startPostgresSession();
}

void Connection::startPostgresSession()
{
    m_statements = std::make_unique<StatementCache>(m_db, true);
    run(QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL READ COMMITTED"));
    applySearchOrder();
}

bool Connection::linkLost() const
{
    // The driver reports a PostgreSQL connection closed once it has seen its link down; a server
    // that ends the session itself says so only in the error.
    return engine() == ado::ConnectionString::Engine::Postgres && m_db.isValid() &&
           (m_sessionEnded || !m_db.isOpen());
}

void Connection::reconnect()
{
    // With the settings and password the driver kept from the first open.
    m_statements.reset();
    m_db.close();
    if (!m_db.open())
        throw engineError(m_db.lastError(), base::Error::ConnectionFailure);
    m_sessionEnded = false;
    startPostgresSession();
}

base::Error Connection::failure(const QSqlError &error)
{
    // Class 08 is a connection failure; 57P01 to 57P03 a server shutting down or starting.
    const QString state = error.nativeErrorCode();
    if (engine() == ado::ConnectionString::Engine::Postgres &&
        (state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01") ||
         state == QLatin1String("57P02") || state == QLatin1String("57P03")))
        m_sessionEnded = true;
    return linkLost() ? lostLink() : engineError(error);
}

QStringList Connection::searchOrder() const
{
    QStringList order = hospitalDatabases();
    if (!m_defaultDatabase.isEmpty()) {
        order.removeAll(m_defaultDatabase);
        order.prepend(m_defaultDatabase);
    }
    return order;
}

void Connection::applySearchOrder()
{
    m_statements->clear();
    if (engine() == ado::ConnectionString::Engine::Postgres) {
        run(QStringLiteral("SET search_path TO %1, public")
                .arg(searchOrder().join(QStringLiteral(", ")).toLower()));
        return;
    }
    // SQLite looks unqualified names up in attach order: the default database goes first.
    QSqlQuery attached(m_db);
    if (!attached.exec(QStringLiteral("PRAGMA database_list")))
        throw engineError(attached.lastError());
    QStringList names;
    while (attached.next())
        names << attached.value(1).toString();
    attached.finish();
    for (const QString &name : hospitalDatabases()) {
        if (names.contains(name, Qt::CaseInsensitive))
            run(QStringLiteral("DETACH DATABASE %1").arg(name));
    }
    attachSqlite();
}

void Connection::requireOpen()
{
    if (linkLost()) {
        // A transaction whose link was lost is gone: it only rolls back, and nothing is retried.
        if (m_transactionDepth > 0)
            throw lostLink();
        reconnect();
    }
    if (!m_db.isValid() || !m_db.isOpen())
        throw base::Error(base::Error::ObjectClosed,
                          QStringLiteral("Operation is not allowed when the object is closed."));
}

void Connection::requireUsableTransaction() const
{
    if (m_failedLevel > 0)
        throw failedTransaction();
}

void Connection::run(const QString &sql)
{
    QSqlQuery query(m_db);
    if (!query.exec(sql))
        throw failure(query.lastError());
}

void Connection::noteFailure()
{
    if (m_transactionDepth == 0 || m_failedLevel > 0)
        return;
    // SQLite ends the whole transaction itself after some failures (a full disk, for one).
    m_failedLevel = engineHoldsTransaction() ? m_transactionDepth : 1;
}

bool Connection::engineHoldsTransaction()
{
    if (engine() != ado::ConnectionString::Engine::Sqlite)
        return true;
    const QVariant handle = m_db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return true;
    sqlite3 *const db = *static_cast<sqlite3 *const *>(handle.constData());
    return db && sqlite3_get_autocommit(db) == 0;
}

Recordset Connection::Execute(const QString &sql, const QList<Variant> &parameters)
{
    requireOpen();
    requireUsableTransaction();
    try {
        StatementCache::Statement &statement = m_statements->statement(sql);
        QSqlQuery &query = statement.query;
        if (statement.prepared) {
            const bool postgres = engine() == ado::ConnectionString::Engine::Postgres;
            for (qsizetype i = 0; i < parameters.size(); ++i)
                query.bindValue(static_cast<int>(i), bindable(parameters.at(i), postgres));
            if (!query.exec())
                throw failure(query.lastError());
            return fetch(query);
        }
        if (!parameters.isEmpty())
            throw base::Error(base::Error::BadArgument,
                              QStringLiteral("This statement takes no parameters: %1").arg(statement.text));
        if (!query.exec(statement.text))
            throw failure(query.lastError());
        Recordset result = fetch(query);
        // The schema may have changed under the prepared statements.
        m_statements->clear();
        return result;
    } catch (const base::Error &) {
        noteFailure();
        throw;
    }
}

Recordset Connection::fetch(QSqlQuery &query)
{
    if (!query.isSelect()) {
        query.finish();
        return Recordset({}, {});
    }
    const QSqlRecord record = query.record();
    const int columns = record.count();
    QStringList names;
    names.reserve(columns);
    for (int i = 0; i < columns; ++i)
        names.append(record.fieldName(i));
    QList<QList<Variant>> rows;
    if (query.size() > 0)
        rows.reserve(query.size());
    while (query.next()) {
        QList<Variant> row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row.append(Variant(query.value(i)));
        rows.append(std::move(row));
    }
    const QSqlError error = query.lastError();
    query.finish();
    if (error.type() != QSqlError::NoError)
        throw failure(error);
    return Recordset(std::move(names), std::move(rows));
}

std::pair<QString, QString> Connection::splitName(const QString &name) const
{
    const QString trimmed = name.trimmed();
    const qsizetype dots = trimmed.indexOf(QLatin1String(".."));
    if (dots >= 0)
        return {trimmed.left(dots), trimmed.mid(dots + 2)};
    const QStringList parts = trimmed.split(u'.');
    if (parts.size() == 3 && parts.at(1).compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0)
        return {parts.at(0), parts.at(2)};
    if (parts.size() == 2)
        return {parts.at(0), parts.at(1)};
    return {m_defaultDatabase, trimmed};
}

Recordset Connection::ExecuteProcedure(const QString &name, const QList<Variant> &arguments)
{
    const Catalogue::ProcedureEntry &entry = procedureEntry(name);
    entry.parameters.checkCount(name, arguments.size());
    return runProcedure(entry, arguments);
}

Recordset Connection::ExecuteProcedure(const ProcedureCall &call)
{
    const Catalogue::ProcedureEntry &entry = procedureEntry(call.procedure());
    return runProcedure(entry, call.orderedBy(entry.parameters));
}

const Catalogue::ProcedureEntry &Connection::procedureEntry(const QString &name)
{
    requireOpen();
    const Catalogue::ProcedureEntry *entry = m_procedures.value(name);
    if (!entry) {
        const auto [database, procedure] = splitName(name);
        entry = Catalogue::instance().procedure(database, procedure);
        if (!entry)
            throw base::Error(
                base::Error::ProcedureNotFound,
                QStringLiteral("Could not find stored procedure '%1..%2'.").arg(database, procedure));
        m_procedures.insert(name, entry);
    }
    return *entry;
}

Recordset Connection::runProcedure(const Catalogue::ProcedureEntry &entry, const QList<Variant> &arguments)
{
    Recordset result;
    if (entry.writes == Catalogue::Writes::Yes) {
        // Its own transaction, or a savepoint inside the caller's: a failure undoes all it wrote.
        Transaction transaction(*this);
        result = entry.call(*this, arguments);
        transaction.commit();
    } else {
        result = entry.call(*this, arguments);
    }
    if (result.State() == Recordset::adStateClosed)
        return Recordset({}, {});
    return result;
}

Variant Connection::ExecuteFunction(const QString &name, const QList<Variant> &arguments)
{
    requireOpen();
    const auto [database, function] = splitName(name);
    const Catalogue::Function *call = Catalogue::instance().function(database, function);
    if (!call)
        throw base::Error(base::Error::ProcedureNotFound,
                          QStringLiteral("Could not find function '%1..%2'.").arg(database, function));
    return (*call)(*this, arguments);
}

void Connection::BeginTrans()
{
    requireOpen();
    requireUsableTransaction();
    const int level = m_transactionDepth + 1;
    if (level > 1) {
        try {
            run(QStringLiteral("SAVEPOINT %1").arg(savepoint(level)));
        } catch (const base::Error &) {
            noteFailure();
            throw;
        }
    } else if (engine() == ado::ConnectionString::Engine::Sqlite) {
        // A deferred BEGIN that reads and then writes can fail half-way on a busy database.
        run(QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        run(QStringLiteral("BEGIN ISOLATION LEVEL READ COMMITTED"));
    }
    m_transactionDepth = level;
}

void Connection::CommitTrans()
{
    if (linkLost() && m_transactionDepth > 0) {
        rollbackLevel();
        throw lostLink();
    }
    requireOpen();
    if (m_transactionDepth == 0)
        throw base::Error(base::Error::DatabaseFailure,
                          QStringLiteral("There is no open transaction to commit."));
    const int level = m_transactionDepth;
    if (m_failedLevel == 0 && level == 1 && engine() == ado::ConnectionString::Engine::Postgres) {
        // PostgreSQL answers COMMIT of a failed transaction with a silent rollback.
        QSqlQuery probe(m_db);
        if (!probe.exec(QStringLiteral("SELECT 1"))) {
            m_failedLevel = 1;
            // A lost link is noted here, and its message is the one to give.
            const base::Error error = failure(probe.lastError());
            if (linkLost()) {
                rollbackLevel();
                throw error;
            }
        }
    }
    if (m_failedLevel > 0) {
        rollbackLevel();
        throw base::Error(
            base::Error::DatabaseFailure,
            QStringLiteral("The transaction was rolled back because a statement in it failed."));
    }
    try {
        run(level == 1 ? QStringLiteral("COMMIT")
                       : QStringLiteral("RELEASE SAVEPOINT %1").arg(savepoint(level)));
    } catch (const base::Error &) {
        if (level == 1 && engine() == ado::ConnectionString::Engine::Postgres) {
            // A failed COMMIT has ended the transaction there.
            m_transactionDepth = 0;
            m_failedLevel = 0;
        } else {
            m_failedLevel = level;
            try {
                rollbackLevel();
            } catch (const base::Error &) {
                // The commit's own failure is the one to report.
            }
        }
        throw;
    }
    m_transactionDepth = level - 1;
}

void Connection::RollbackTrans()
{
    if (!linkLost())
        requireOpen();
    if (m_transactionDepth == 0)
        throw base::Error(base::Error::DatabaseFailure,
                          QStringLiteral("There is no open transaction to roll back."));
    rollbackLevel();
}

void Connection::rollbackLevel()
{
    const int level = m_transactionDepth;
    m_transactionDepth = level - 1;
    if (m_failedLevel >= level)
        m_failedLevel = 0;
    if (linkLost() || !engineHoldsTransaction()) {
        // The engine has already rolled everything back.
        if (level == 1)
            m_failedLevel = 0;
        return;
    }
    if (level == 1) {
        run(QStringLiteral("ROLLBACK"));
        return;
    }
    run(QStringLiteral("ROLLBACK TO SAVEPOINT %1").arg(savepoint(level)));
    run(QStringLiteral("RELEASE SAVEPOINT %1").arg(savepoint(level)));
}

QString Connection::rewriteNames(const QString &sql)
{
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype skipped = skipQuotedOrComment(sql, i);
        if (skipped != i) {
            out += QStringView(sql).mid(i, skipped - i);
            i = skipped;
            continue;
        }
        const QChar c = sql[i];
        const bool startsName =
            isIdentifierStart(c) && (i == 0 || (!isIdentifierChar(sql[i - 1]) && sql[i - 1] != u'.'));
        if (!startsName) {
            out += c;
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < n && isIdentifierChar(sql[end]))
            ++end;
        out += QStringView(sql).mid(i, end - i);
        i = end;
        // DB..name
        if (end + 2 < n && sql[end] == u'.' && sql[end + 1] == u'.' && isIdentifierStart(sql[end + 2])) {
            out += u'.';
            i = end + 2;
            continue;
        }
        // DB.dbo.name
        if (end + 5 < n && sql[end] == u'.' &&
            QStringView(sql).mid(end + 1, 3).compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0 &&
            sql[end + 4] == u'.' && isIdentifierStart(sql[end + 5])) {
            out += u'.';
            i = end + 5;
        }
    }
    return out;
}

} // namespace ado
