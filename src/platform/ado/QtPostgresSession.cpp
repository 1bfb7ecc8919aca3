#include "QtPostgresSession.h"

#include "EngineError.h"

#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>

#include <libpq-fe.h>

#include <atomic>

namespace ado {

namespace {

std::atomic<int> sessionCounter{0};

// Distinct texts are few in a program that binds every value; one built from input would
// otherwise grow the cache without end.
constexpr qsizetype MaximumStatements = 200;

// PostgreSQL's PREPARE takes only these statements.
bool preparable(const QString &sql)
{
    qsizetype i = 0;
    while (i < sql.size() && (sql[i].isSpace() || sql[i] == u'('))
        ++i;
    qsizetype end = i;
    while (end < sql.size() && sql[end].isLetter())
        ++end;
    const QStringView word = QStringView(sql).mid(i, end - i);
    for (const char *keyword : {"select", "insert", "update", "delete", "with", "values", "table"}) {
        if (word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QVariant bindable(const Variant &value)
{
    // A flag goes as the text '1' or '0', which PostgreSQL takes into a boolean as well as into
    // a number, where the number 1 would not go into a boolean.
    const QVariant &v = value.toVariant();
    if (v.metaType().id() != QMetaType::Bool)
        return v;
    return QVariant(v.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace

QtPostgresSession::QtPostgresSession(const ConnectionString &settings, const QString &password)
    : m_connectionName(QStringLiteral("veku-pg-%1").arg(++sessionCounter)), m_statements(MaximumStatements)
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connectionName);
    if (!m_db.isValid()) {
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        throw base::Error(base::Error::ConnectionFailure,
                          QStringLiteral("The PostgreSQL driver of Qt SQL (QPSQL) is not installed."));
    }
    // No password unless given: libpq takes it from the user's pgpass file.
    if (!settings.host.isEmpty())
        m_db.setHostName(settings.host);
    m_db.setPort(settings.port);
    m_db.setDatabaseName(settings.database);
    if (!settings.user.isEmpty())
        m_db.setUserName(settings.user);
    if (!password.isEmpty())
        m_db.setPassword(password);
    m_db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    try {
        if (!m_db.open())
            throw engineError(m_db.lastError(), base::Error::ConnectionFailure);
        start();
    } catch (...) {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        throw;
    }
}

QtPostgresSession::~QtPostgresSession()
{
    m_statements.clear();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

void QtPostgresSession::start()
{
    run(QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL READ COMMITTED"));
    if (!m_searchOrder.isEmpty())
        setSearchOrder(m_searchOrder);
}

Recordset QtPostgresSession::run(const QString &sql)
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!query.exec(sql))
        throw failure(query.lastError());
    return fetch(query);
}

Recordset QtPostgresSession::execute(const QString &sql, const QList<Variant> &parameters)
{
    if (!preparable(sql)) {
        if (!parameters.isEmpty())
            throw base::Error(base::Error::BadArgument,
                              QStringLiteral("This statement takes no parameters: %1").arg(sql));
        return run(sql);
    }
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
    // Kept even when it fails: dropping it would deallocate it inside the failed transaction.
    const auto back = qScopeGuard([&] { m_statements.put(std::move(lease)); });
    if (!query.exec())
        throw failure(query.lastError());
    return fetch(query);
}

Recordset QtPostgresSession::fetch(QSqlQuery &query)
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

void QtPostgresSession::forgetStatements()
{
    m_statements.clear();
}

void QtPostgresSession::setSearchOrder(const QStringList &databases)
{
    m_statements.clear();
    m_searchOrder = databases;
    run(QStringLiteral("SET search_path TO %1, public").arg(databases.join(QStringLiteral(", ")).toLower()));
}

EngineSession::TransactionState QtPostgresSession::transactionState() const
{
    const QVariant handle = m_db.driver() ? m_db.driver()->handle() : QVariant();
    PGconn *const link = handle.isValid() && qstrcmp(handle.typeName(), "pg_conn*") == 0
                             ? *static_cast<PGconn *const *>(handle.constData())
                             : nullptr;
    if (!link)
        return TransactionState::Idle;
    switch (PQtransactionStatus(link)) {
    case PQTRANS_ACTIVE:
    case PQTRANS_INTRANS:
        return TransactionState::Active;
    case PQTRANS_INERROR:
        return TransactionState::Failed;
    default:
        return TransactionState::Idle;
    }
}

bool QtPostgresSession::linkLost() const
{
    // The driver reports the connection closed once it has seen its link down; a server that
    // ends the session itself says so only in the error.
    return m_sessionEnded || !m_db.isOpen();
}

void QtPostgresSession::reopen()
{
    // With the settings and password the driver kept from the first open.
    m_statements.clear();
    m_db.close();
    if (!m_db.open())
        throw engineError(m_db.lastError(), base::Error::ConnectionFailure);
    m_sessionEnded = false;
    start();
}

base::Error QtPostgresSession::failure(const QSqlError &error)
{
    // Class 08 is a connection failure; 57P01 to 57P03 a server shutting down or starting.
    const QString state = error.nativeErrorCode();
    if (state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01") ||
        state == QLatin1String("57P02") || state == QLatin1String("57P03"))
        m_sessionEnded = true;
    return engineError(error);
}

} // namespace ado
