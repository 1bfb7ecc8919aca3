#include "PostgresSession.h"

#include "platform/base/Error.h"
#include "PostgresRowReader.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <libpq-fe.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace ado {

namespace {

// Distinct texts are few in a program that binds every value; a text built from input would
// otherwise keep server memory growing.
constexpr qsizetype MaximumStatements = 200;

// Type numbers of pg_type, fixed since the first releases.
constexpr Oid BoolType = 16;
constexpr Oid ByteaType = 17;
constexpr Oid Int8Type = 20;
constexpr Oid Int2Type = 21;
constexpr Oid Int4Type = 23;
constexpr Oid Float4Type = 700;
constexpr Oid Float8Type = 701;
constexpr Oid DateType = 1082;
constexpr Oid TimeType = 1083;
constexpr Oid TimestampType = 1114;
constexpr Oid TimestampTzType = 1184;
constexpr Oid TimeTzType = 1266;
constexpr Oid NumericType = 1700;

enum class Kind { Text, Bool, Int, Int64, Double, Date, Time, Timestamp, TimestampTz, Bytes };

Kind kindOf(Oid type)
{
    switch (type) {
    case BoolType:
        return Kind::Bool;
    case Int2Type:
    case Int4Type:
        return Kind::Int;
    case Int8Type:
        return Kind::Int64;
    case Float4Type:
    case Float8Type:
    case NumericType:
        return Kind::Double;
    case DateType:
        return Kind::Date;
    case TimeType:
    case TimeTzType:
        return Kind::Time;
    case TimestampType:
        return Kind::Timestamp;
    case TimestampTzType:
        return Kind::TimestampTz;
    case ByteaType:
        return Kind::Bytes;
    default:
        return Kind::Text;
    }
}

qint64 parsedWhole(const char *text, int length)
{
    qint64 number = 0;
    std::from_chars(text, text + length, number);
    return number;
}

double parsedDouble(const char *text, int length)
{
    double number = 0.0;
    // from_chars reads "Infinity" and "NaN" as the server writes them, and no locale's decimal point.
    if (std::from_chars(text, text + length, number).ec != std::errc())
        return std::nan("");
    return number;
}

// The server writes dates, times and stamps in ISO form (DateStyle ISO); one with a fraction of
// a second, a zone or an era goes through Qt's reading of it, as Qt SQL's driver does.
Variant value(Kind kind, const char *text, int length)
{
    switch (kind) {
    case Kind::Text:
        return Variant::fromUtf8(text, length);
    case Kind::Bool:
        return Variant(text[0] == 't');
    case Kind::Int:
        return Variant(static_cast<int>(parsedWhole(text, length)));
    case Kind::Int64:
        return Variant(parsedWhole(text, length));
    case Kind::Double:
        return Variant(parsedDouble(text, length));
    case Kind::Date:
        if (length == 10)
            return Variant(QString::fromLatin1(text, length));
        return Variant(QVariant(QDate::fromString(QString::fromLatin1(text, length), Qt::ISODate)));
    case Kind::Time:
        if (length == 8)
            return Variant(QString::fromLatin1(text, length));
        return Variant(QVariant(QTime::fromString(QString::fromLatin1(text, length), Qt::ISODate)));
    case Kind::Timestamp:
        if (length == 19)
            return Variant(QString::fromLatin1(text, length));
        return Variant(QVariant(QDateTime::fromString(QString::fromLatin1(text, length), Qt::ISODate)));
    case Kind::TimestampTz: {
        QString stamp = QString::fromLatin1(text, length);
        // "+05" is a zone Qt reads only as "+05:00".
        if (stamp.size() > 3 && (stamp[stamp.size() - 3] == u'+' || stamp[stamp.size() - 3] == u'-'))
            stamp += QStringLiteral(":00");
        return Variant(QVariant(QDateTime::fromString(stamp, Qt::ISODate).toLocalTime()));
    }
    case Kind::Bytes: {
        size_t size = 0;
        unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &size);
        const QByteArray data(reinterpret_cast<const char *>(bytes), static_cast<qsizetype>(size));
        PQfreemem(bytes);
        return Variant(QVariant(data));
    }
    }
    return {};
}

struct ResultDeleter
{
    void operator()(PGresult *result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// The text's first word, past white space and opening brackets.
QStringView firstWord(const QString &sql)
{
    qsizetype i = 0;
    while (i < sql.size() && (sql[i].isSpace() || sql[i] == u'('))
        ++i;
    qsizetype end = i;
    while (end < sql.size() && sql[end].isLetter())
        ++end;
    return QStringView(sql).mid(i, end - i);
}

bool startsWithOneOf(const QString &sql, std::initializer_list<const char *> keywords)
{
    const QStringView word = firstWord(sql);
    return std::any_of(keywords.begin(), keywords.end(), [word](const char *keyword) {
        return word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
    });
}

// PostgreSQL prepares only these statements.
bool preparable(const QString &sql)
{
    return startsWithOneOf(sql, {"select", "insert", "update", "delete", "with", "values", "table"});
}

// And declares a cursor only for these.
bool readable(const QString &sql)
{
    return startsWithOneOf(sql, {"select", "with", "values", "table"});
}

// The text with its '?' placeholders numbered as the server wants them ($1, $2, ...); quoted
// text and comments are left alone.
QByteArray numbered(const QString &sql, int &count)
{
    QString out;
    out.reserve(sql.size() + 16);
    count = 0;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        qsizetype end = i + 1;
        if (c == u'\'' || c == u'"') {
            while (end < n && sql[end] != c)
                ++end;
            end = qMin(end + 1, n);
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            end = sql.indexOf(u'\n', i);
            end = end < 0 ? n : end;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            end = sql.indexOf(QLatin1String("*/"), i + 2);
            end = end < 0 ? n : end + 2;
        } else if (c == u'?') {
            out += u'$' + QString::number(++count);
            ++i;
            continue;
        }
        out += QStringView(sql).mid(i, end - i);
        i = end;
    }
    return out.toUtf8();
}

// A value in the connection's options, where a space or a backslash would end or escape it.
QString optionValue(const QString &value)
{
    QString out = value;
    out.replace(u'\\', QStringLiteral("\\\\"));
    out.replace(u' ', QStringLiteral("\\ "));
    return out;
}

QString searchPathOf(const QStringList &databases)
{
    return (databases + QStringList{QStringLiteral("public")}).join(QStringLiteral(", ")).toLower();
}

// One value in the protocol's form: text, except bytes, which go as they are.
struct Parameter
{
    QByteArray data;
    bool null = false;
    bool binary = false;
};

Parameter parameter(const Variant &value)
{
    const QVariant &v = value.toVariant();
    Parameter p;
    switch (v.metaType().id()) {
    case QMetaType::UnknownType:
        p.null = true;
        break;
    case QMetaType::Bool:
        // The text '1' goes into a boolean as well as into a number.
        p.data = v.toBool() ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
        break;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
        p.data = QByteArray::number(v.toLongLong());
        break;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        p.data = QByteArray::number(v.toULongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = v.toDouble();
        if (std::isnan(number)) {
            p.data = QByteArrayLiteral("NaN");
        } else if (std::isinf(number)) {
            p.data = number > 0 ? QByteArrayLiteral("Infinity") : QByteArrayLiteral("-Infinity");
        } else {
            // The shortest text that reads back as the same double.
            char buffer[32];
            const auto written = std::to_chars(buffer, buffer + sizeof buffer, number);
            p.data = QByteArray(buffer, written.ptr - buffer);
        }
        break;
    }
    case QMetaType::QByteArray:
        // A null text or byte array goes as Null, as Qt SQL has always sent it.
        p.null = v.toByteArray().isNull();
        p.data = v.toByteArray();
        p.binary = true;
        break;
    case QMetaType::QString:
        p.null = v.toString().isNull();
        p.data = v.toString().toUtf8();
        break;
    default:
        p.data = v.toString().toUtf8();
    }
    if (!p.binary && p.data.contains('\0'))
        throw base::Error(base::Error::BadArgument,
                          QStringLiteral("A text holds a NUL character (code 0), which cannot be stored. "
                                         "Remove it and try again."));
    return p;
}

// The values as libpq takes them, alive as long as this is.
class BoundValues
{
public:
    explicit BoundValues(const QList<Variant> &parameters)
    {
        m_held.reserve(parameters.size());
        for (const Variant &value : parameters)
            m_held.push_back(parameter(value));
        for (const Parameter &held : m_held) {
            m_values.push_back(held.null ? nullptr : held.data.constData());
            m_lengths.push_back(static_cast<int>(held.data.size()));
            m_formats.push_back(held.binary ? 1 : 0);
        }
    }

    int count() const { return static_cast<int>(m_held.size()); }
    const char *const *values() const { return m_values.data(); }
    const int *lengths() const { return m_lengths.data(); }
    const int *formats() const { return m_formats.data(); }

private:
    std::vector<Parameter> m_held;
    std::vector<const char *> m_values;
    std::vector<int> m_lengths;
    std::vector<int> m_formats;
};

base::Error wrongCount(int expected, qsizetype given, const QString &sql)
{
    return base::Error(base::Error::BadArgument,
                       QStringLiteral("The statement takes %1 values, but %2 were given: %3")
                           .arg(expected)
                           .arg(given)
                           .arg(sql));
}

void ignoreNotice(void *, const char *) {}

} // namespace

PostgresSession::Statement::Statement(QByteArray name, int parameterCount, QList<QByteArray> &forgotten)
    : m_name(std::move(name)), m_parameterCount(parameterCount), m_forgotten(&forgotten)
{
}

PostgresSession::Statement::Statement(Statement &&other) noexcept
    : m_name(std::move(other.m_name)), m_parameterCount(other.m_parameterCount),
      m_forgotten(std::exchange(other.m_forgotten, nullptr))
{
}

PostgresSession::Statement::~Statement()
{
    if (m_forgotten)
        m_forgotten->append(m_name);
}

PostgresSession::PostgresSession(const ConnectionString &settings, const QString &password,
                                 const QStringList &searchOrder)
    : m_statements(MaximumStatements), m_searchPath(searchPathOf(searchOrder)), m_openSearchPath(m_searchPath)
{
    // The session's settings travel in the start-up message: no statement is run for them. The
    // hospital's tables are read from memory or solid-state disks, where a page out of order
    // costs little more than the next one; the server's default cost would scan a million
    // patients rather than look up the few thousand a list needs.
    const QByteArray options =
        QStringLiteral("-c default_transaction_isolation=%1 -c DateStyle=ISO -c random_page_cost=1.1 "
                       "-c search_path=%2")
            .arg(optionValue(QStringLiteral("read committed")), optionValue(m_searchPath))
            .toUtf8();
    const QByteArray host = settings.host.toUtf8();
    const QByteArray port = QByteArray::number(settings.port);
    const QByteArray database = settings.database.toUtf8();
    const QByteArray user = settings.user.toUtf8();
    const QByteArray secret = password.toUtf8();
    std::vector<const char *> keys{"port", "dbname", "connect_timeout", "client_encoding", "options"};
    std::vector<const char *> values{port.constData(), database.constData(), "10", "UTF8",
                                     options.constData()};
    if (!host.isEmpty()) {
        keys.push_back("host");
        values.push_back(host.constData());
    }
    if (!user.isEmpty()) {
        keys.push_back("user");
        values.push_back(user.constData());
    }
    if (!secret.isEmpty()) {
        keys.push_back("password");
        values.push_back(secret.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    m_link = PQconnectdbParams(keys.data(), values.data(), 0);
    if (!m_link)
        throw base::Error(base::Error::ConnectionFailure,
                          QStringLiteral("libpq could not start a connection (out of memory)."));
    if (PQstatus(m_link) != CONNECTION_OK) {
        const QString reason = QString::fromUtf8(PQerrorMessage(m_link)).trimmed();
        PQfinish(m_link);
        m_link = nullptr;
        throw base::Error(base::Error::ConnectionFailure, reason);
    }
    PQsetNoticeProcessor(m_link, ignoreNotice, nullptr);
}

PostgresSession::~PostgresSession()
{
    abandonReaders();
    PQfinish(m_link);
}

void PostgresSession::abandonReaders()
{
    for (PostgresRowReader *reader : std::as_const(m_readers))
        reader->abandon();
    m_readers.clear();
}

Recordset PostgresSession::run(const QString &sql)
{
    deallocateForgotten();
    return take(PQexec(m_link, sql.toUtf8().constData()));
}

Recordset PostgresSession::execute(const QString &sql, const QList<Variant> &parameters)
{
    if (!preparable(sql)) {
        if (!parameters.isEmpty())
            throw base::Error(base::Error::BadArgument,
                              QStringLiteral("This statement takes no parameters: %1").arg(sql));
        Recordset result = take(PQexec(m_link, sql.toUtf8().constData()));
        // The schema may have changed under the prepared statements.
        forgetStatements();
        return result;
    }
    const BoundValues bound(parameters);
    deallocateForgotten();
    Lease taken = lease(sql);
    const Statement &statement = taken.front().second;
    const int expected = statement.parameterCount();
    if (bound.count() != expected) {
        m_statements.put(std::move(taken));
        throw wrongCount(expected, bound.count(), sql);
    }
    PGresult *result = PQexecPrepared(m_link, statement.name().constData(), bound.count(), bound.values(),
                                      bound.lengths(), bound.formats(), 0);
    const char *state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    // Gone from the server, or planned for a table that has changed since: prepared afresh next time.
    if (!state || (qstrcmp(state, "26000") != 0 && qstrcmp(state, "0A000") != 0))
        m_statements.put(std::move(taken));
    return take(result);
}

Recordset PostgresSession::runWithValues(const QString &sql, const QList<Variant> &parameters)
{
    const BoundValues bound(parameters);
    int expected = 0;
    const QByteArray text = numbered(sql, expected);
    // A wrong count would be the server's protocol error, which ends the link.
    if (bound.count() != expected)
        throw wrongCount(expected, bound.count(), sql);
    deallocateForgotten();
    return take(PQexecParams(m_link, text.constData(), bound.count(), nullptr, bound.values(),
                             bound.lengths(), bound.formats(), 0));
}

std::unique_ptr<RowReader> PostgresSession::openReader(const QString &sql, const QList<Variant> &parameters)
{
    // Only a query can be a cursor; anything else is run and read whole.
    if (!readable(sql))
        return EngineSession::openReader(sql, parameters);
    return std::make_unique<PostgresRowReader>(*this, sql, parameters);
}

PostgresSession::Lease PostgresSession::lease(const QString &sql)
{
    Lease taken = m_statements.take(sql);
    if (!taken.empty())
        return taken;
    QByteArray name = "veku_" + QByteArray::number(++m_nextStatement);
    int parameterCount = 0;
    const QByteArray text = numbered(sql, parameterCount);
    take(PQprepare(m_link, name.constData(), text.constData(), 0, nullptr));
    return StatementLru<Statement>::make(sql, Statement(std::move(name), parameterCount, m_forgotten));
}

void PostgresSession::forgetStatements()
{
    m_statements.clear();
    deallocateForgotten();
}

void PostgresSession::deallocateForgotten()
{
    // Only outside a transaction: a failure there harms nothing of the caller's.
    if (m_forgotten.isEmpty() || linkLost() || PQtransactionStatus(m_link) != PQTRANS_IDLE)
        return;
    QByteArray sql;
    for (const QByteArray &name : std::as_const(m_forgotten))
        sql += "DEALLOCATE " + name + ';';
    m_forgotten.clear();
    const Result result(PQexec(m_link, sql.constData()));
    if (PQstatus(m_link) == CONNECTION_BAD)
        m_lost = true;
}

void PostgresSession::setSearchOrder(const QStringList &databases)
{
    sendSearchPath(searchPathOf(databases));
}

void PostgresSession::sendSearchPath(const QString &path)
{
    if (path == m_searchPath)
        return;
    run(QStringLiteral("SET search_path TO %1").arg(path));
    m_searchPath = path;
}

EngineSession::TransactionState PostgresSession::transactionState() const
{
    switch (PQtransactionStatus(m_link)) {
    case PQTRANS_IDLE:
        return TransactionState::Idle;
    case PQTRANS_ACTIVE:
    case PQTRANS_INTRANS:
        return TransactionState::Active;
    case PQTRANS_INERROR:
    case PQTRANS_UNKNOWN:
        break;
    }
    // A transaction whose link is gone cannot commit either.
    return TransactionState::Failed;
}

bool PostgresSession::linkLost() const
{
    return m_lost || PQstatus(m_link) == CONNECTION_BAD;
}

void PostgresSession::reopen()
{
    // libpq keeps the first open's parameters: the password and the start-up settings with them.
    PQreset(m_link);
    // The new session has none of the old one's statements to drop, nor its cursors.
    abandonReaders();
    m_statements.clear();
    m_forgotten.clear();
    if (PQstatus(m_link) != CONNECTION_OK) {
        m_lost = true;
        throw base::Error(base::Error::ConnectionFailure,
                          QString::fromUtf8(PQerrorMessage(m_link)).trimmed());
    }
    m_lost = false;
    const QString wanted = m_searchPath;
    m_searchPath = m_openSearchPath;
    sendSearchPath(wanted);
}

Recordset PostgresSession::take(PGresult *taken)
{
    const Result result(taken);
    switch (result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR) {
    case PGRES_COMMAND_OK:
        // A described cursor names its columns and has no rows; any other command neither.
        if (PQnfields(result.get()) > 0)
            break;
        return Recordset({}, {});
    case PGRES_EMPTY_QUERY:
        return Recordset({}, {});
    case PGRES_TUPLES_OK:
        break;
    default:
        throw failure(result.get());
    }
    PGresult *const r = result.get();
    const int rows = PQntuples(r);
    const int columns = PQnfields(r);
    QStringList names;
    names.reserve(columns);
    std::vector<Kind> kinds(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        names.append(QString::fromUtf8(PQfname(r, c)));
        kinds[static_cast<size_t>(c)] = kindOf(PQftype(r, c));
    }
    QList<QList<Variant>> out;
    out.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        // Each cell made where it stays: Null where the server sent none.
        QList<Variant> &values = out.emplaceBack();
        values.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            if (PQgetisnull(r, row, c))
                values.emplaceBack();
            else
                values.emplaceBack(
                    value(kinds[static_cast<size_t>(c)], PQgetvalue(r, row, c), PQgetlength(r, row, c)));
        }
    }
    return Recordset(std::move(names), std::move(out));
}

base::Error PostgresSession::failure(const PGresult *result)
{
    const char *state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const char *primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const QByteArray code(state ? state : "");
    // Class 08 is a connection failure; 57P01 to 57P03 a server shutting down or starting.
    if (code.startsWith("08") || code == "57P01" || code == "57P02" || code == "57P03" ||
        PQstatus(m_link) == CONNECTION_BAD)
        m_lost = true;
    QString text = QString::fromUtf8(primary ? primary : PQerrorMessage(m_link)).trimmed();
    if (text.isEmpty())
        text = QStringLiteral("The database engine failed without a reason.");
    if (!code.isEmpty())
        text += QStringLiteral(" [%1]").arg(QString::fromLatin1(code));
    return base::Error(m_lost ? base::Error::ConnectionFailure : base::Error::DatabaseFailure, text);
}

} // namespace ado
