// The data layer on PostgreSQL beside libpq alone and Qt SQL's driver: a 100,000-row fetch, a
// one-row statement and opening a connection, on a throw-away cluster over a Unix socket. libpq
// alone keeps its rows as std::string, as QString (as a Qt program holds text) and as the rows of
// Variants a Recordset hands out.
#include "platform/ado/Connection.h"
#include "platform/ado/PostgresSession.h"
#include "support/PgCluster.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <libpq-fe.h>

#include <charconv>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Bound as the upper end of generate_series, used as the ring for the one-row ids and reported as
// the item count of each fetch.
constexpr int Rows = 100000;

// PostgreSQL folds unquoted names to lower case, so the mixed case here and in CREATE TABLE names
// the same table and columns.
const QString AllRows = u"SELECT ItemID, Code, Name, Amount, Note FROM clinical_area.tbBench"_s;
const QString OneRow =
    u"SELECT ItemID, Code, Name, Amount, Note FROM clinical_area.tbBench WHERE ItemID = ?"_s;
// The same statement as AllRows in the form libpq takes; change both together or the fetches stop
// being comparable.
const char *const AllRowsText = "SELECT ItemID, Code, Name, Amount, Note FROM clinical_area.tbBench";

// Owns the server for the whole run. Members are initialised in the order declared: the folder
// must exist before the server starts in it, and the constructor then needs the server's socket,
// port and user. On the way out the destructor's body stops the server before the folder is
// removed.
struct Cluster
{
    // Short: the server's socket lies in it.
    QTemporaryDir folder{QDir::tempPath() + u"/veku-pgb-XXXXXX"_s};
    testsupport::PgCluster::Info info = testsupport::PgCluster::start(folder.path());
    ado::ConnectionString settings;

    Cluster()
    {
        settings.engine = ado::ConnectionString::Engine::Postgres;
        settings.host = info.socketFolder;
        settings.port = info.port;
        settings.database = u"postgres"_s;
        settings.user = info.user;
        ado::Connection connection;
        connection.Open(settings.toString());
        // One schema stands for each hospital database. The table below goes into clinical_area,
        // so that name has to be among them.
        for (const QString &database : ado::Connection::hospitalDatabases())
            connection.Execute(u"CREATE SCHEMA %1"_s.arg(database.toLower()));
        connection.Execute(u"CREATE TABLE clinical_area.tbBench (ItemID integer PRIMARY KEY, Code text, "
                           "Name text, Amount double precision, Note text)"_s);
        // The server makes the rows itself in one statement. For i = 3 that is C3, Item number 3,
        // 3.75 and note; for i = 4 the CASE has no ELSE and gives NULL.
        connection.Execute(u"INSERT INTO clinical_area.tbBench SELECT i, 'C' || i, 'Item number ' || i, "
                           "i * 1.25, CASE WHEN i % 3 = 0 THEN 'note' END FROM generate_series(1, ?) AS i"_s,
                           {Rows});
        // Gives the planner its statistics and does the table's housekeeping now, so it is less
        // likely to fall into a timed loop. PostgreSQL refuses VACUUM inside a transaction block,
        // so this must stay outside one.
        connection.Execute(u"VACUUM ANALYZE clinical_area.tbBench"_s);
    }
    ~Cluster()
    {
        // An exception leaving a destructor would end the program, so a failed stop is printed
        // instead.
        try {
            testsupport::PgCluster::stop(folder.path());
        } catch (const std::exception &error) {
            std::fprintf(stderr, "%s\n", error.what());
        }
    }
    Cluster(const Cluster &) = delete;
    Cluster &operator=(const Cluster &) = delete;

    // Opens a new session on each call. The fetch and one-row benchmarks call it once before their
    // loop; Open_PostgresSession calls it inside, since opening is what it measures.
    std::unique_ptr<ado::PostgresSession> session() const
    {
        return std::make_unique<ado::PostgresSession>(settings, QString(),
                                                      ado::Connection::hospitalDatabases());
    }
    QString connectionString() const { return settings.toString(); }
};

// Starts the server on the first call, which main makes before the benchmarks run; later calls
// return the same one.
Cluster &cluster()
{
    static Cluster instance;
    return instance;
}

// A bare libpq connection with the fetch already prepared under the name "all". Prepared
// statements belong to their connection, so each Link prepares its own and PQfinish drops it.
struct Link
{
    PGconn *conn = nullptr;
    Link()
    {
        // Kept in named variables because the values array holds bare pointers into them, which
        // must last until the connect call returns.
        const QByteArray host = cluster().info.socketFolder.toUtf8();
        const QByteArray port = QByteArray::number(cluster().info.port);
        const QByteArray user = cluster().info.user.toUtf8();
        // Keys and values pair up by position and both end with a null pointer. A host that is a
        // directory path makes libpq use the Unix socket in it.
        const char *keys[] = {"host", "port", "dbname", "user", nullptr};
        const char *values[] = {host.constData(), port.constData(), "postgres", user.constData(), nullptr};
        conn = PQconnectdbParams(keys, values, 0);
        // libpq hands back a connection object for a failed attempt too, so the status has to be
        // asked; the reason is read from that object.
        if (PQstatus(conn) != CONNECTION_OK)
            throw std::runtime_error(PQerrorMessage(conn));
        // PQprepare returns a result that the caller owns, and it is freed here at once.
        PQclear(PQprepare(conn, "all", AllRowsText, 0, nullptr));
    }
    ~Link() { PQfinish(conn); }
    // A copy would call PQfinish on the same connection a second time.
    Link(const Link &) = delete;
    Link &operator=(const Link &) = delete;
};

std::string stdTextOf(const PGresult *result, int row, int column)
{
    // Copies the bytes, since the pointer is valid only until PQclear. For NULL libpq gives an
    // empty text, so a caller that must tell the two apart asks PQgetisnull first.
    return std::string(PQgetvalue(result, row, column),
                       static_cast<size_t>(PQgetlength(result, row, column)));
}

// The UTF-16 conversion every Qt program pays.
QString qtTextOf(const PGresult *result, int row, int column)
{
    return QString::fromUtf8(PQgetvalue(result, row, column), PQgetlength(result, row, column));
}

// libpq alone, with a row of plain C++ values for each row, its text made by textOf.
template <typename Text, Text (*textOf)(const PGresult *, int, int)> void fetchKept(benchmark::State &state)
{
    struct Row
    {
        int id = 0;
        Text code;
        Text name;
        double amount = 0;
        std::optional<Text> note;
    };
    // Connecting and preparing happen before the loop and are not timed.
    Link link;
    for (auto _ : state) {
        // The last argument, 0, asks for text format, so numbers arrive as digits and are parsed
        // below. The whole result is in the client's memory when this call returns.
        PGresult *result = PQexecPrepared(link.conn, "all", 0, nullptr, nullptr, nullptr, 0);
        const int rows = PQntuples(result);
        std::vector<Row> out;
        // The row count is known by now, so the vector allocates once.
        out.reserve(static_cast<size_t>(rows));
        for (int r = 0; r < rows; ++r) {
            Row row;
            const char *id = PQgetvalue(result, r, 0);
            // Parses exactly the bytes of the value, without locale or terminator: "42" with
            // length 2 gives 42. The field starts at 0 because from_chars leaves it untouched when
            // it cannot parse.
            std::from_chars(id, id + PQgetlength(result, r, 0), row.id);
            row.code = textOf(result, r, 1);
            row.name = textOf(result, r, 2);
            const char *amount = PQgetvalue(result, r, 3);
            std::from_chars(amount, amount + PQgetlength(result, r, 3), row.amount);
            if (!PQgetisnull(result, r, 4))
                row.note = textOf(result, r, 4);
            out.push_back(std::move(row));
        }
        // Frees the values the pointers above lead to, so it has to come after every row is
        // copied. Without it each iteration would leave a full result behind.
        PQclear(result);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

void Fetch100k_LibpqRows(benchmark::State &state)
{
    fetchKept<std::string, stdTextOf>(state);
}

void Fetch100k_LibpqRowsQString(benchmark::State &state)
{
    fetchKept<QString, qtTextOf>(state);
}

// libpq straight into the rows a Recordset hands out: a list of Variants per row.
void Fetch100k_LibpqRecordsetRows(benchmark::State &state)
{
    Link link;
    for (auto _ : state) {
        PGresult *result = PQexecPrepared(link.conn, "all", 0, nullptr, nullptr, nullptr, 0);
        const int rows = PQntuples(result);
        QList<QList<ado::Variant>> out;
        out.reserve(rows);
        for (int r = 0; r < rows; ++r) {
            // Filled in place through the reference; the reserve for five columns spares the row
            // from growing.
            QList<ado::Variant> &row = out.emplaceBack();
            row.reserve(5);
            int id = 0;
            const char *idText = PQgetvalue(result, r, 0);
            std::from_chars(idText, idText + PQgetlength(result, r, 0), id);
            row.emplaceBack(id);
            row.emplaceBack(qtTextOf(result, r, 1));
            row.emplaceBack(qtTextOf(result, r, 2));
            double amount = 0;
            const char *amountText = PQgetvalue(result, r, 3);
            std::from_chars(amountText, amountText + PQgetlength(result, r, 3), amount);
            row.emplaceBack(amount);
            // An empty Variant keeps NULL apart from the empty text that PQgetvalue would give.
            if (PQgetisnull(result, r, 4))
                row.emplaceBack();
            else
                row.emplaceBack(qtTextOf(result, r, 4));
        }
        PQclear(result);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

// libpq alone, every value read and dropped.
void Fetch100k_LibpqDropped(benchmark::State &state)
{
    Link link;
    for (auto _ : state) {
        PGresult *result = PQexecPrepared(link.conn, "all", 0, nullptr, nullptr, nullptr, 0);
        const int rows = PQntuples(result);
        qint64 length = 0;
        for (int r = 0; r < rows; ++r) {
            // Adds the length and the first byte, so the value's memory is read and not just its
            // size. "C3" adds 2 + 67 = 69. An empty text adds 0, because libpq ends each value
            // with a zero byte, and NULL adds 0 as well.
            for (int c = 0; c < 5; ++c)
                length +=
                    PQgetisnull(result, r, c) ? 0 : PQgetlength(result, r, c) + PQgetvalue(result, r, c)[0];
        }
        PQclear(result);
        benchmark::DoNotOptimize(length);
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

// The same statement as Fetch100k_Connection, one layer lower: the difference between the two is
// what Connection adds.
void Fetch100k_PostgresSession(benchmark::State &state)
{
    const std::unique_ptr<ado::PostgresSession> session = cluster().session();
    for (auto _ : state) {
        const ado::Recordset rs = session->execute(AllRows, {});
        benchmark::DoNotOptimize(rs.RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

// The data layer's connection, on whichever session it runs.
void Fetch100k_Connection(benchmark::State &state)
{
    ado::Connection connection;
    connection.Open(cluster().connectionString());
    for (auto _ : state) {
        const ado::Recordset rs = connection.Execute(AllRows);
        benchmark::DoNotOptimize(rs.RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

// Holds a named Qt SQL connection for one benchmark and takes the name out of Qt's registry
// afterwards, so the next run can register it again.
struct QtLink
{
    QSqlDatabase db;
    QtLink()
    {
        db = QSqlDatabase::addDatabase(u"QPSQL"_s, u"bench-qpsql"_s);
        db.setHostName(cluster().info.socketFolder);
        db.setPort(cluster().info.port);
        db.setDatabaseName(u"postgres"_s);
        db.setUserName(cluster().info.user);
        if (!db.open())
            throw std::runtime_error(db.lastError().text().toStdString());
    }
    ~QtLink()
    {
        // The order matters: removeDatabase expects no handle to be left, so the member is
        // replaced by an empty one first. Queries from prepared() must be gone too, which is why
        // benchmarks declare the query after the link.
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(u"bench-qpsql"_s);
    }
    QtLink(const QtLink &) = delete;
    QtLink &operator=(const QtLink &) = delete;

    // Read forward, numbers as doubles: as the connection ran its statements through Qt SQL.
    QSqlQuery prepared(const QString &sql) const
    {
        QSqlQuery query(db);
        // Takes effect only when set before the query runs; with it the driver need not keep rows
        // for moving backwards.
        query.setForwardOnly(true);
        query.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        query.prepare(sql);
        return query;
    }
};

// Qt SQL's driver, into the data layer's values as the connection did with it.
QList<QList<ado::Variant>> fetchAll(QSqlQuery &query)
{
    QList<QList<ado::Variant>> rows;
    const int columns = query.record().count();
    while (query.next()) {
        QList<ado::Variant> row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row.append(ado::Variant(query.value(i)));
        rows.append(std::move(row));
    }
    // Releases the result but leaves the statement prepared for the next exec.
    query.finish();
    return rows;
}

void Fetch100k_QtPsql(benchmark::State &state)
{
    QtLink link;
    QSqlQuery query = link.prepared(AllRows);
    for (auto _ : state) {
        query.exec();
        const QList<QList<ado::Variant>> rows = fetchAll(query);
        benchmark::DoNotOptimize(rows.size());
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

void OneRow_PostgresSession(benchmark::State &state)
{
    const std::unique_ptr<ado::PostgresSession> session = cluster().session();
    int id = 0;
    for (auto _ : state) {
        // Goes round the ids 1 to 100,000: after 100,000 the remainder is 0 and the next id is 1,
        // so a row is always found.
        id = id % Rows + 1;
        const ado::Recordset rs = session->execute(OneRow, {id});
        benchmark::DoNotOptimize(rs.Fields(2).Value());
    }
}

void OneRow_QtPsql(benchmark::State &state)
{
    QtLink link;
    // Prepared once outside the loop; an iteration pays for binding, running and fetching.
    QSqlQuery query = link.prepared(OneRow);
    int id = 0;
    for (auto _ : state) {
        id = id % Rows + 1;
        query.bindValue(0, id);
        query.exec();
        const QList<QList<ado::Variant>> rows = fetchAll(query);
        benchmark::DoNotOptimize(rows.at(0).at(2));
    }
}

// A connection opened with its session set up, as each report does.
void Open_Connection(benchmark::State &state)
{
    for (auto _ : state) {
        // Created inside the loop, so closing the connection is timed together with opening it.
        ado::Connection connection;
        connection.Open(cluster().connectionString());
        connection.setDefaultDatabase(u"CLINICAL_AREA"_s);
    }
}

void Open_PostgresSession(benchmark::State &state)
{
    // The returned session is a temporary destroyed at the end of the statement, so each iteration
    // opens and closes one. Unlike Open_Connection, no default database is set.
    for (auto _ : state)
        benchmark::DoNotOptimize(cluster().session());
}

} // namespace

BENCHMARK(Fetch100k_LibpqDropped)->Unit(benchmark::kMillisecond);
BENCHMARK(Fetch100k_LibpqRows)->Unit(benchmark::kMillisecond);
BENCHMARK(Fetch100k_LibpqRowsQString)->Unit(benchmark::kMillisecond);
BENCHMARK(Fetch100k_LibpqRecordsetRows)->Unit(benchmark::kMillisecond);
BENCHMARK(Fetch100k_PostgresSession)->Unit(benchmark::kMillisecond);
BENCHMARK(Fetch100k_Connection)->Unit(benchmark::kMillisecond);
BENCHMARK(Fetch100k_QtPsql)->Unit(benchmark::kMillisecond);
BENCHMARK(OneRow_PostgresSession);
BENCHMARK(OneRow_QtPsql);
BENCHMARK(Open_Connection)->Unit(benchmark::kMillisecond);
BENCHMARK(Open_PostgresSession)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Starts and fills the server now; otherwise the first benchmark to ask for it would do so.
    cluster();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
