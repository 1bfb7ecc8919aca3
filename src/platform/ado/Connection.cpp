/*
 * Runs SQL, procedures and functions on one engine session and counts the nesting of transactions
 * over it. SQL and new transaction levels pass requireOpen, which reconnects a lost link if no
 * transaction is open, and then requireUsableTransaction, which refuses work in a failed level. A
 * failing statement goes through noteFailure, which marks the level, and failure, which swaps in
 * the lost-link error where that is the cause. m_failedLevel is 0 or a level from 1 to
 * m_transactionDepth, and BeginTrans, CommitTrans and RollbackTrans must keep the two in step with
 * the engine.
 */
#include "Connection.h"

#include "Catalogue.h"
#include "ConnectionRowReader.h"
#include "EngineSession.h"
#include "platform/base/Error.h"
#include "PostgresSession.h"
#include "ProcedureCall.h"
#include "SqliteSession.h"
#include "Transaction.h"

#include <QVersionNumber>

namespace ado {

namespace {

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
                // A doubled quote belongs to the text: in 'it''s' the scan steps over both inner
                // quotes and stops after the last one.
                if (j + 1 < n && sql[j + 1] == c) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        // Unclosed text runs to the end, so nothing after its opening quote is rewritten.
        return n;
    }
    if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
        const qsizetype end = sql.indexOf(u'\n', i);
        // The newline itself is not skipped; the caller copies it as ordinary text, which keeps
        // the comment ended.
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

void refuseNul(const QList<Variant> &parameters)
{
    // PostgreSQL cannot hold one in a text and SQLite's text functions stop at it: both refuse.
    for (const Variant &value : parameters) {
        const QVariant &v = value.toVariant();
        if (v.metaType().id() == QMetaType::QString && v.toString().contains(QChar(u'\0')))
            throw base::Error(base::Error::BadArgument,
                              QStringLiteral("A text holds a NUL character (code 0), which cannot be stored. "
                                             "Remove it and try again."));
    }
}

// Statements that change the schema under the prepared ones.
bool changesSchema(const QString &sql)
{
    qsizetype i = 0;
    while (i < sql.size() && sql[i].isSpace())
        ++i;
    const QStringView rest = QStringView(sql).mid(i);
    for (const char *keyword : {"create", "alter", "drop"}) {
        const QLatin1String word(keyword);
        // The keyword must end there: "CREATE TABLE" matches, "created" does not.
        if (rest.startsWith(word, Qt::CaseInsensitive) &&
            (rest.size() == word.size() || !rest[word.size()].isLetterOrNumber()))
            return true;
    }
    return false;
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
    // Parsing comes before Close, so a malformed string throws while the present connection is
    // still open and unchanged.
    const ado::ConnectionString settings = ado::ConnectionString::parse(connectionString);
    Close();
    m_settings = settings;
    try {
        if (m_settings.engine == ado::ConnectionString::Engine::Sqlite) {
            m_session = std::make_unique<SqliteSession>(m_settings);
        } else {
            m_session = std::make_unique<PostgresSession>(m_settings, m_password, searchOrder());
        }
        applySearchOrder();
    } catch (...) {
        // Also drops a session that was made but could not take its search order: after a failure
        // here the connection is closed, never half set up.
        Close();
        throw;
    }
}

// The settings text cannot carry a password, so m_password hands it to the other Open, which
// passes it to the PostgreSQL session. It is cleared on success and on failure. An empty user
// keeps the one named in the connection string.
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
    if (!m_session)
        return;
    // With the link lost there is no transaction left to end, so no ROLLBACK is sent.
    if (m_transactionDepth > 0 && !m_session->linkLost()) {
        try {
            m_session->run(QStringLiteral("ROLLBACK"));
        } catch (const base::Error &) {
            // Closing the link ends the transaction all the same.
        }
    }
    m_session.reset();
    m_transactionDepth = 0;
    m_failedLevel = 0;
}

bool Connection::isOpen() const
{
    // A lost link is still an open connection to its holders: the next call reopens it.
    return m_session != nullptr;
}

sqlite3 *Connection::sqliteHandle() const
{
    // The cast gives null for a closed connection as well as for a PostgreSQL session.
    const auto *sqlite = dynamic_cast<const SqliteSession *>(m_session.get());
    return sqlite ? sqlite->handle() : nullptr;
}

QString Connection::ConnectionString() const
{
    return m_settings.toString();
}

// Stores the spelling used by hospitalDatabases(), so " billing " becomes "BILLING". The exact
// comparisons below and in searchOrder depend on that.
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
    // Naming the current database again is allowed even inside a transaction, and it keeps the
    // procedure cache.
    if (canonical == m_defaultDatabase)
        return;
    if (isOpen() && m_transactionDepth > 0)
        throw base::Error(base::Error::DatabaseFailure,
                          QStringLiteral("The default database cannot change while a transaction is open."));
    m_defaultDatabase = canonical;
    // A bare name such as "sp_X" may now mean another database's procedure, so the earlier
    // resolutions must go.
    m_procedures.clear();
    if (isOpen())
        applySearchOrder();
}

bool Connection::isSupportedSqliteVersion(const QString &version)
{
    const QVersionNumber number = QVersionNumber::fromString(version);
    // Compares number by number: 3.9 is older than 3.35, though as text it would sort after it.
    // Text without a leading number gives a null version and is refused.
    return !number.isNull() && number >= QVersionNumber(3, 35);
}

bool Connection::linkLost() const
{
    return m_session && m_session->linkLost();
}

base::Error Connection::failure(const base::Error &error) const
{
    return linkLost() ? lostLink() : error;
}

// The default database moves to the front and the others keep their order: with RADIOLOGY as
// default the result is RADIOLOGY, CLINICAL_AREA, PATIENT_DATA, BILLING, STATION.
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
    try {
        m_session->setSearchOrder(searchOrder());
    } catch (const base::Error &error) {
        throw failure(error);
    }
}

void Connection::requireOpen()
{
    if (!m_session)
        throw base::Error(base::Error::ObjectClosed,
                          QStringLiteral("Operation is not allowed when the object is closed."));
    if (m_session->linkLost()) {
        // A transaction whose link was lost is gone: it only rolls back, and nothing is retried.
        if (m_transactionDepth > 0)
            throw lostLink();
        m_session->reopen();
    }
}

void Connection::requireUsableTransaction() const
{
    if (m_failedLevel > 0)
        throw failedTransaction();
}

// Does not touch m_failedLevel: the callers decide what a failed control statement means for the
// level.
void Connection::run(const QString &sql)
{
    try {
        m_session->run(sql);
    } catch (const base::Error &error) {
        throw failure(error);
    }
}

// The first failure decides the mark. At depth 2 a failed statement normally marks level 2, and
// level 1 can go on once level 2 is rolled back. If the engine has dropped the whole transaction
// the mark is 1, so both levels can only roll back.
void Connection::noteFailure()
{
    if (m_transactionDepth == 0 || m_failedLevel > 0)
        return;
    // SQLite ends the whole transaction itself after some failures (a full disk, for one).
    m_failedLevel = engineHoldsTransaction() ? m_transactionDepth : 1;
}

bool Connection::engineHoldsTransaction() const
{
    return m_session->transactionState() != EngineSession::TransactionState::Idle;
}

Recordset Connection::Execute(const QString &sql, const QList<Variant> &parameters)
{
    requireOpen();
    requireUsableTransaction();
    try {
        // A refused parameter counts as a failed statement: inside a transaction, the level can
        // then only roll back, although the engine never saw the statement.
        refuseNul(parameters);
        Recordset result = m_session->execute(rewriteNames(sql), parameters);
        if (changesSchema(sql))
            m_session->forgetStatements();
        return result;
    } catch (const base::Error &error) {
        noteFailure();
        throw failure(error);
    }
}

std::unique_ptr<RowReader> Connection::OpenReader(const QString &sql, const QList<Variant> &parameters)
{
    requireOpen();
    requireUsableTransaction();
    try {
        refuseNul(parameters);
        // From here on, errors arise while rows are being read, so the wrapper repeats the failure
        // handling of the catch below for each batch.
        return std::make_unique<ConnectionRowReader>(*this,
                                                     m_session->openReader(rewriteNames(sql), parameters));
    } catch (const base::Error &error) {
        noteFailure();
        throw failure(error);
    }
}

// "BILLING..sp_X", "BILLING.dbo.sp_X" and "BILLING.sp_X" all give BILLING and sp_X, while "sp_X"
// takes the default database. Any other shape, such as four parts, is kept whole as a name in the
// default database, so the lookup decides whether it exists.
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
    // Checked before runProcedure, so before a writing procedure's transaction begins.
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
    // The cache key is the text as given, so "sp_X" and "SP_X" fill two slots that point to the
    // same catalogue entry. Names that are not found are not cached, so a procedure registered
    // later is still found.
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
    // A closed result is replaced by an empty recordset, so callers can treat "no rows" in one
    // way.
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
    // Unlike a writing procedure, a function gets no transaction of its own: what it runs belongs
    // to the caller's level, if one is open.
    return (*call)(*this, arguments);
}

// From depth 0 this sends BEGIN, from depth 1 SAVEPOINT veku_level_2. The depth rises only after
// the engine has accepted the statement, so a begin that throws leaves no new level for the caller
// to roll back.
void Connection::BeginTrans()
{
    requireOpen();
    requireUsableTransaction();
    const int level = m_transactionDepth + 1;
    if (level > 1) {
        try {
            run(QStringLiteral("SAVEPOINT %1").arg(savepoint(level)));
        } catch (const base::Error &) {
            // The depth is not raised yet, so this marks the enclosing level, not the one that
            // failed to start.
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
    // Must precede requireOpen, which would throw for a lost link without lowering the depth. This
    // way the level is closed when the caller gets the error.
    if (linkLost() && m_transactionDepth > 0) {
        rollbackLevel();
        throw lostLink();
    }
    requireOpen();
    if (m_transactionDepth == 0)
        throw base::Error(base::Error::DatabaseFailure,
                          QStringLiteral("There is no open transaction to commit."));
    const int level = m_transactionDepth;
    // PostgreSQL answers COMMIT of a failed transaction with a silent rollback.
    if (m_failedLevel == 0 && level == 1 &&
        m_session->transactionState() == EngineSession::TransactionState::Failed)
        m_failedLevel = 1;
    if (m_failedLevel > 0) {
        // Closes the level and then throws, so that the caller does not take its work for saved.
        // The caller must not call RollbackTrans for this level again: that would roll back the
        // enclosing one.
        rollbackLevel();
        throw base::Error(
            base::Error::DatabaseFailure,
            QStringLiteral("The transaction was rolled back because a statement in it failed."));
    }
    try {
        // Releasing a savepoint only joins its work to the enclosing level; nothing is lasting
        // until the COMMIT of level 1.
        run(level == 1 ? QStringLiteral("COMMIT")
                       : QStringLiteral("RELEASE SAVEPOINT %1").arg(savepoint(level)));
    } catch (const base::Error &) {
        if (level == 1 && engine() == ado::ConnectionString::Engine::Postgres) {
            // A failed COMMIT has ended the transaction there.
            m_transactionDepth = 0;
            m_failedLevel = 0;
        } else {
            // The engine may still hold this level: SQLite, for one, keeps the transaction open
            // when COMMIT finds the database busy. Rolling back here brings engine and depth
            // together again.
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
    // For a lost link with an open transaction requireOpen would throw, and the caller could never
    // unwind its levels.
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
    // Lowered before the engine is asked, so the level counts as closed even when the statement
    // below throws.
    m_transactionDepth = level - 1;
    // A mark made at this level ends with it. A mark of 1 met at depth 2 stays, so level 1 has to
    // roll back as well.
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
    // ROLLBACK TO undoes the work but leaves the savepoint standing; the RELEASE removes it, so
    // that the next level 2 does not stack a second veku_level_2 on top.
    run(QStringLiteral("ROLLBACK TO SAVEPOINT %1").arg(savepoint(level)));
    run(QStringLiteral("RELEASE SAVEPOINT %1").arg(savepoint(level)));
}

// Copies the text in one pass, taking quoted text and comments whole and shortening the separator
// only after a complete identifier. Text without such names comes out unchanged, so running it on
// its own result does no harm.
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
        // A name starts only where no identifier character or dot stands before it. The last part
        // of "BILLING..t" is therefore never taken for a database itself.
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
            // In "BILLING..t" end is 7: "BILLING" and one dot are written, and copying goes on at
            // index 9, the "t".
            i = end + 2;
            continue;
        }
        // DB.dbo.name
        if (end + 5 < n && sql[end] == u'.' &&
            QStringView(sql).mid(end + 1, 3).compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0 &&
            sql[end + 4] == u'.' && isIdentifierStart(sql[end + 5])) {
            out += u'.';
            // In "BILLING.dbo.t" end is 7 and the name starts at index 12, so "dbo" and its dots
            // are passed over.
            i = end + 5;
        }
    }
    return out;
}

} // namespace ado
