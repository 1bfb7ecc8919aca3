/*
 * Runs SQL on a sqlite3 connection to the main file of a data folder, with further files attached
 * by setSearchOrder. run prepares a statement for one use, while execute and openReader lease one
 * from the cache by its text. For run and execute, fetch binds the values, steps through the rows
 * and copies them out; a reader does the same bit by bit and returns its lease later. The session
 * and its readers share the cache, the list of open readers and a generation number that tells a
 * reader whether its statement may still be cached.
 */
#include "SqliteSession.h"

#include "Connection.h"
#include "DataFolder.h"
#include "PrivateFileSystem.h"
#include "SqliteRowReader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QVarLengthArray>

#include <sqlite3.h>

namespace ado {

namespace {

constexpr int BusyTimeoutMs = 10000;
// Distinct texts are few in a program that binds every value; one built from input would
// otherwise grow the cache without end.
constexpr qsizetype MaximumStatements = 200;

// The low byte of an extended code is the primary code: 517 (SQLITE_BUSY_SNAPSHOT) & 0xff is 5,
// SQLITE_BUSY.
bool busy(int code)
{
    return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
}

// A null text (not an empty one) goes as Null, as it always has through Qt SQL.
bool nullText(const QVariant &value)
{
    // The text inside is asked directly, because QVariant's own isNull does not look into the
    // string it holds.
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return static_cast<const QString *>(value.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray *>(value.constData())->isNull();
    default:
        return false;
    }
}

// Resets a statement when its run ends, so that it holds no lock and no row past it.
class ResetOnExit
{
public:
    explicit ResetOnExit(sqlite3_stmt *statement) : m_statement(statement) {}
    // The reset returns the error of the last step once more; the caller has already seen that
    // code, so it is ignored here.
    ~ResetOnExit() { sqlite3_reset(m_statement); }
    ResetOnExit(const ResetOnExit &) = delete;
    ResetOnExit &operator=(const ResetOnExit &) = delete;

private:
    sqlite3_stmt *m_statement;
};

} // namespace

void SqliteSession::Finalize::operator()(sqlite3_stmt *statement) const
{
    sqlite3_finalize(statement);
}

SqliteSession::SqliteSession(const ConnectionString &settings)
    : m_folder(settings.dataFolder), m_statements(MaximumStatements)
{
    // An empty path is tested separately because QDir takes it for the working directory, which
    // would pass the exists check.
    if (m_folder.isEmpty() || !QDir(m_folder).exists())
        throw base::Error(base::Error::ConnectionFailure,
                          QStringLiteral("The data folder \"%1\" does not exist.").arg(m_folder));
    // The library is linked in and tells its version without a connection, so this check can come
    // before the file is opened or created.
    const QString found = QString::fromLatin1(sqlite3_libversion());
    if (!Connection::isSupportedSqliteVersion(found))
        throw base::Error(
            base::Error::ConnectionFailure,
            QStringLiteral("SQLite %1 is too old: this program needs SQLite 3.35 or later.").arg(found));
    PrivateFileSystem::install();
    // The hospital databases are attached to an empty main database file: SQLite makes a commit
    // across several files atomic only through a super-journal, which a memory database lacks.
    const QByteArray file = QFile::encodeName(DataFolder::mainFile(m_folder));
    // With NOMUTEX the connection does no locking of its own, so the session must not be used by
    // two threads at once.
    const int opened = sqlite3_open_v2(
        file.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    try {
        // Tested inside the try block, because a failed open usually still hands back a handle: it
        // holds the error text and has to be closed.
        if (opened != SQLITE_OK)
            throw failure(opened, base::Error::ConnectionFailure);
        // From here on, errors carry the extended codes, which is why busy masks them.
        sqlite3_extended_result_codes(m_db, 1);
        run(QStringLiteral("PRAGMA foreign_keys = ON"));
        run(QStringLiteral("PRAGMA busy_timeout = %1").arg(BusyTimeoutMs));
        useRollbackJournal(QStringLiteral("main"));
    } catch (...) {
        // The destructor does not run when the constructor throws. Closing a null handle does
        // nothing.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw;
    }
}

SqliteSession::~SqliteSession()
{
    // Open readers own statements of this connection and point back to this session. Abandoning
    // them finalizes those statements before the close and keeps their destructors from reaching a
    // session that is gone.
    for (SqliteRowReader *reader : std::as_const(m_readers))
        reader->abandon();
    m_statements.clear();
    sqlite3_close_v2(m_db);
}

// Gives, for example, "database is locked [5]". sqlite3_errmsg describes the latest call on the
// connection, so this must come before another call replaces the text.
base::Error SqliteSession::failure(int code, int number) const
{
    const QString text =
        m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(code));
    return base::Error(number, QStringLiteral("%1 [%2]").arg(text).arg(code));
}

SqliteSession::Statement SqliteSession::prepare(const QString &sql, bool persistent) const
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *made = nullptr;
    const char *tail = nullptr;
    // The persistent flag tells SQLite that the statement will be kept long and reused, as cached
    // ones are.
    const int code = sqlite3_prepare_v3(m_db, text.constData(), static_cast<int>(text.size()),
                                        persistent ? SQLITE_PREPARE_PERSISTENT : 0, &made, &tail);
    // Owned at once, so that both throws below finalize it. It is null when the text holds no
    // statement, which callers have to expect.
    Statement statement(made);
    if (code != SQLITE_OK)
        throw failure(code, base::Error::DatabaseFailure);
    // SQLite compiles only the first statement and points tail at the rest. "select 1; " leaves
    // only a blank and passes, while "select 1; select 2" is refused instead of losing its second
    // half.
    if (tail && !QByteArrayView(tail, text.constData() + text.size() - tail).trimmed().isEmpty())
        throw base::Error(base::Error::DatabaseFailure,
                          QStringLiteral("Unable to execute multiple statements at a time"));
    return statement;
}

void SqliteSession::bind(sqlite3_stmt *statement, const QList<Variant> &parameters, BoundTexts &texts) const
{
    // SQLite does not report a missing value itself: the parameter would read as null or, in a
    // reused statement, keep the value of the run before.
    if (sqlite3_bind_parameter_count(statement) != parameters.size())
        throw base::Error(base::Error::DatabaseFailure, QStringLiteral("Parameter count mismatch"));
    for (qsizetype i = 0; i < parameters.size(); ++i) {
        // SQLite numbers parameters from 1, the list from 0.
        const int index = static_cast<int>(i) + 1;
        const QVariant &value = parameters.at(i).toVariant();
        int code = SQLITE_OK;
        // A null text is sent down the same branch as an empty variant, and so becomes SQL NULL.
        switch (nullText(value) ? QMetaType::UnknownType : value.metaType().id()) {
        case QMetaType::UnknownType:
            code = sqlite3_bind_null(statement, index);
            break;
        case QMetaType::Bool:
            code = sqlite3_bind_int64(statement, index, value.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
            code = sqlite3_bind_int64(statement, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            code = sqlite3_bind_double(statement, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            // The array may outgrow its 16 inline places and move its elements, but the bytes of
            // each QByteArray stay where they are, so pointers bound earlier remain valid.
            const QByteArray &bytes = texts.emplace_back(value.toByteArray());
            code = sqlite3_bind_blob64(statement, index, bytes.constData(),
                                       static_cast<sqlite3_uint64>(bytes.size()), SQLITE_STATIC);
            break;
        }
        // Strings and the types not listed above, such as dates, are bound in the form toText
        // gives them.
        default: {
            const QByteArray &bytes = texts.emplace_back(parameters.at(i).toText().toUtf8());
            code = sqlite3_bind_text64(statement, index, bytes.constData(),
                                       static_cast<sqlite3_uint64>(bytes.size()), SQLITE_STATIC, SQLITE_UTF8);
            break;
        }
        }
        if (code != SQLITE_OK)
            throw failure(code, base::Error::DatabaseFailure);
    }
}

void SqliteSession::appendRow(sqlite3_stmt *statement, int columns, QList<QList<Variant>> &rows)
{
    // Each cell made where it stays: moving values through temporaries costs more than the values.
    QList<Variant> &row = rows.emplaceBack();
    row.reserve(columns);
    for (int i = 0; i < columns; ++i) {
        // SQLite types each value, not each column, so the type is asked anew for every cell.
        switch (sqlite3_column_type(statement, i)) {
        case SQLITE_INTEGER:
            row.emplaceBack(static_cast<qint64>(sqlite3_column_int64(statement, i)));
            break;
        case SQLITE_FLOAT:
            row.emplaceBack(sqlite3_column_double(statement, i));
            break;
        case SQLITE_NULL:
            row.emplaceBack();
            break;
        case SQLITE_BLOB: {
            // The pointer is fetched before the length, since asking for the value may convert it
            // and change its size.
            const char *bytes = static_cast<const char *>(sqlite3_column_blob(statement, i));
            row.append(Variant::fromBytes(bytes, sqlite3_column_bytes(statement, i)));
            break;
        }
        default: {
            const char *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, i));
            row.emplaceBack(Variant::fromUtf8(text, sqlite3_column_bytes(statement, i)));
            break;
        }
        }
    }
}

Recordset SqliteSession::fetch(sqlite3_stmt *statement, const QList<Variant> &parameters) const
{
    if (!statement) // the text held only comments or white space
        return Recordset({}, {});
    // Declared before binding, so the statement is reset on a throw as well and can let go of its
    // locks.
    const ResetOnExit reset(statement);
    BoundTexts texts;
    bind(statement, parameters, texts);
    const int columns = sqlite3_column_count(statement);
    // Without columns there is nothing to collect, as for a plain insert. An insert with RETURNING
    // has columns and takes the path below.
    if (columns == 0) {
        int code;
        while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        }
        if (code != SQLITE_DONE)
            throw failure(code, base::Error::DatabaseFailure);
        return Recordset({}, {});
    }
    QStringList names;
    names.reserve(columns);
    for (int i = 0; i < columns; ++i)
        names.append(QString::fromUtf8(sqlite3_column_name(statement, i)));
    QList<QList<Variant>> rows;
    int code;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        appendRow(statement, columns, rows);
    }
    // The loop ends on anything but a row, so an error halfway is told from the end here, and the
    // rows read so far are discarded.
    if (code != SQLITE_DONE)
        throw failure(code, base::Error::DatabaseFailure);
    return Recordset(std::move(names), std::move(rows));
}

Recordset SqliteSession::run(const QString &sql)
{
    const Statement statement = prepare(sql, false);
    return fetch(statement.get(), {});
}

// A leased statement is out of the cache. If a reader is still using the same text, a second call
// prepares another statement and does not disturb the reader's position.
SqliteSession::Lease SqliteSession::lease(const QString &sql)
{
    Lease taken = m_statements.take(sql);
    if (taken.empty())
        taken = StatementLru<Statement>::make(sql, prepare(sql, true));
    return taken;
}

Recordset SqliteSession::execute(const QString &sql, const QList<Variant> &parameters)
{
    Lease taken = lease(sql);
    // If this throws, the lease is destroyed and its statement finalized; only one that ran to its
    // end goes back to the cache.
    Recordset result = fetch(taken.front().second.get(), parameters);
    m_statements.put(std::move(taken));
    return result;
}

std::unique_ptr<RowReader> SqliteSession::openReader(const QString &sql, const QList<Variant> &parameters)
{
    auto reader = std::make_unique<SqliteRowReader>(*this, lease(sql));
    // If start throws, the reader is destroyed on the way out and takes itself off the session's
    // list.
    reader->start(parameters);
    return reader;
}

void SqliteSession::forgetStatements()
{
    m_statements.clear();
    // Leased statements are not in the cache and escape the clear. A reader opened at generation 3
    // finds 4 when it finishes and finalizes its statement.
    ++m_generation;
}

void SqliteSession::useRollbackJournal(const QString &database)
{
    // Write-ahead logging keeps a commit atomic only within each file. A file left in it by an
    // earlier version leaves it only while no other connection has it open. A truncated journal
    // costs less than a deleted one on every commit.
    const Statement journal =
        prepare(QStringLiteral("PRAGMA %1.journal_mode = TRUNCATE").arg(database), false);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        int code = SQLITE_OK;
        {
            const ResetOnExit reset(journal.get());
            code = sqlite3_step(journal.get());
            if (code == SQLITE_ROW &&
                qstricmp(reinterpret_cast<const char *>(sqlite3_column_text(journal.get(), 0)), "truncate") ==
                    0)
                break;
        }
        // A row with another word means the old mode is still in force; like a busy file, it is
        // tried again. Any other outcome is final.
        if (code != SQLITE_ROW && !busy(code))
            throw failure(code, base::Error::ConnectionFailure);
        if (waited.elapsed() > BusyTimeoutMs)
            throw base::Error(base::Error::ConnectionFailure,
                              QStringLiteral("The database file of %1 is kept in write-ahead logging by a "
                                             "program that has it open. Close this program everywhere and "
                                             "start it again.")
                                  .arg(database));
        QThread::msleep(20);
    }
    // SQLite keeps this setting for each database of a connection, so every attached file needs
    // its own.
    run(QStringLiteral("PRAGMA %1.synchronous = FULL").arg(database));
}

void SqliteSession::setSearchOrder(const QStringList &databases)
{
    // SQLite looks unqualified names up in attach order; the statements resolved theirs in the old one.
    forgetStatements();
    // The list is fully fetched and its statement finalized before the loop detaches anything.
    // Column 1 holds the name.
    const Recordset attached = run(QStringLiteral("PRAGMA database_list"));
    for (const QList<Variant> &row : attached.rows()) {
        const QString name = row.at(1).toText();
        // Only databases about to be attached again are detached; others stay attached and come
        // before them in the search.
        if (databases.contains(name, Qt::CaseInsensitive))
            run(QStringLiteral("DETACH DATABASE %1").arg(name));
    }
    for (const QString &name : databases) {
        // The path is bound and needs no quoting, but the name becomes part of the text and must
        // be a valid SQL identifier.
        const Statement attach = prepare(QStringLiteral("ATTACH DATABASE ? AS %1").arg(name), false);
        try {
            fetch(attach.get(), {DataFolder::databaseFile(m_folder, name)});
        } catch (const base::Error &error) {
            // fetch reports a database failure; the text is kept and the number changed, so that a
            // file that cannot be attached counts as a failed connection.
            throw base::Error(base::Error::ConnectionFailure, error.description());
        }
        useRollbackJournal(name);
    }
}

EngineSession::TransactionState SqliteSession::transactionState() const
{
    // Autocommit is off from BEGIN to COMMIT or ROLLBACK. Asking the engine also covers a
    // transaction that SQLite has rolled back by itself after an error.
    return sqlite3_get_autocommit(m_db) == 0 ? TransactionState::Active : TransactionState::Idle;
}

} // namespace ado
