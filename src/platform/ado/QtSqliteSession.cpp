#include "QtSqliteSession.h"

#include "Connection.h"
#include "DataFolder.h"
#include "EngineError.h"
#include "PrivateFileSystem.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QThread>

#include <sqlite3.h>

#include <atomic>

namespace ado {

namespace {

// Qt registers connections by name for the whole process, so each session takes the next number:
// the first is veku-sqlite-1. Atomic, so that sessions made on different threads still get
// different names.
std::atomic<int> sessionCounter{0};

constexpr int BusyTimeoutMs = 10000;
constexpr qsizetype MaximumStatements = 200;

// A Bool goes to the driver as the integer 1 or 0; a value of another type passes through
// unchanged.
QVariant bindable(const Variant &value)
{
    const QVariant &v = value.toVariant();
    if (v.metaType().id() != QMetaType::Bool)
        return v;
    return QVariant(v.toBool() ? 1 : 0);
}

} // namespace

QtSqliteSession::QtSqliteSession(const ConnectionString &settings)
    : m_folder(settings.dataFolder), m_connectionName(QStringLiteral("veku-sqlite-%1").arg(++sessionCounter)),
      m_statements(MaximumStatements)
{
    // An empty path is tested separately because QDir takes it for the working directory, which
    // would pass the exists check.
    if (m_folder.isEmpty() || !QDir(m_folder).exists())
        throw base::Error(base::Error::ConnectionFailure,
                          QStringLiteral("The data folder \"%1\" does not exist.").arg(m_folder));
    PrivateFileSystem::install();
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    try {
        if (!m_db.isValid())
            throw base::Error(base::Error::ConnectionFailure,
                              QStringLiteral("The SQLite driver of Qt SQL (QSQLITE) is not installed."));
        m_db.setDatabaseName(DataFolder::mainFile(m_folder));
        if (!m_db.open())
            throw engineError(m_db.lastError(), base::Error::ConnectionFailure);
        // The engine itself is asked, since the Qt driver may carry a SQLite other than the one
        // this program's header describes.
        const QString found = run(QStringLiteral("select sqlite_version()")).Fields(0).Value().toText();
        if (!Connection::isSupportedSqliteVersion(found))
            throw base::Error(
                base::Error::ConnectionFailure,
                QStringLiteral("SQLite %1 is too old: this program needs SQLite 3.35 or later.").arg(found));
        // SQLite keeps this setting per connection and ignores a change to it inside a
        // transaction, so it is set straight after opening.
        run(QStringLiteral("PRAGMA foreign_keys = ON"));
        run(QStringLiteral("PRAGMA busy_timeout = %1").arg(BusyTimeoutMs));
        useRollbackJournal(QStringLiteral("main"));
    } catch (...) {
        // The destructor does not run when the constructor throws, so the connection is taken down
        // here.
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        throw;
    }
}

QtSqliteSession::~QtSqliteSession()
{
    // The order matters: queries go first, then this handle is emptied, because removeDatabase
    // expects that nothing uses the connection any more.
    m_statements.clear();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

void QtSqliteSession::useRollbackJournal(const QString &database)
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

Recordset QtSqliteSession::run(const QString &sql)
{
    QSqlQuery query(m_db);
    // Rows are read once, front to back, so Qt need not keep them as well. This must be set before
    // the query runs.
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!query.exec(sql))
        throw engineError(query.lastError());
    return fetch(query);
}

// The query is out of the cache while it runs and goes back only at the end. If binding, running
// or fetching throws, the lease is destroyed with its query, and the next call prepares the text
// afresh.
Recordset QtSqliteSession::execute(const QString &sql, const QList<Variant> &parameters)
{
    auto lease = m_statements.take(sql);
    if (lease.empty()) {
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        query.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        if (!query.prepare(sql))
            throw engineError(query.lastError());
        lease = StatementLru<QSqlQuery>::make(sql, std::move(query));
    }
    QSqlQuery &query = lease.front().second;
    for (qsizetype i = 0; i < parameters.size(); ++i)
        query.bindValue(static_cast<int>(i), bindable(parameters.at(i)));
    if (!query.exec())
        throw engineError(query.lastError());
    // fetch finishes the query before it is put back, so a cached query keeps no cursor open.
    Recordset result = fetch(query);
    m_statements.put(std::move(lease));
    return result;
}

Recordset QtSqliteSession::fetch(QSqlQuery &query)
{
    // A statement that yields no rows, such as an update, still gives an open recordset, with no
    // fields and at EOF.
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
    while (query.next()) {
        QList<Variant> row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row.append(Variant(query.value(i)));
        rows.append(std::move(row));
    }
    // next returns false both at the end and on failure, so the error tells them apart. It is read
    // before finish, which clears it.
    const QSqlError error = query.lastError();
    query.finish();
    if (error.type() != QSqlError::NoError)
        throw engineError(error);
    return Recordset(std::move(names), std::move(rows));
}

void QtSqliteSession::forgetStatements()
{
    m_statements.clear();
}

void QtSqliteSession::setSearchOrder(const QStringList &databases)
{
    // SQLite looks unqualified names up in attach order.
    m_statements.clear();
    // The list is fully fetched before the loop, so no cursor is open on it while databases are
    // detached.
    const Recordset attached = run(QStringLiteral("PRAGMA database_list"));
    for (const QList<Variant> &row : attached.rows()) {
        const QString name = row.at(1).toText();
        if (databases.contains(name, Qt::CaseInsensitive))
            run(QStringLiteral("DETACH DATABASE %1").arg(name));
    }
    for (const QString &name : databases) {
        QSqlQuery attach(m_db);
        // The path is a bound value and needs no quoting; the name goes into the text as it is, so
        // it must be a valid SQL identifier.
        if (!attach.prepare(QStringLiteral("ATTACH DATABASE ? AS %1").arg(name)))
            throw engineError(attach.lastError());
        attach.addBindValue(DataFolder::databaseFile(m_folder, name));
        if (!attach.exec())
            throw engineError(attach.lastError(), base::Error::ConnectionFailure);
        useRollbackJournal(name);
    }
}

EngineSession::TransactionState QtSqliteSession::transactionState() const
{
    const QVariant handle = m_db.driver()->handle();
    // If the driver gives no sqlite3 handle, the state cannot be known and a transaction is
    // assumed to be open.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return TransactionState::Active;
    // The variant stores the pointer itself, so constData points to a pointer and is dereferenced
    // once.
    sqlite3 *const db = *static_cast<sqlite3 *const *>(handle.constData());
    return db && sqlite3_get_autocommit(db) == 0 ? TransactionState::Active : TransactionState::Idle;
}

} // namespace ado
