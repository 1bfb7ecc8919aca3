// The data layer beside the same work done directly, on SQLite: a one-row procedure call and a
// 100,000-row fetch, through Qt SQL's driver and through the sqlite3 C API (into C++ rows of
// std::string, into rows of QString as a Qt program holds text, into the rows of Variants a
// Recordset hands out, and read and dropped: the floor).
#include "platform/ado/Catalogue.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <optional>
#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Ids run from 1 to this number without gaps. The one-row benchmarks cycle over that range and the
// fetches report it as their item count, so filling, lookup and rate change together.
constexpr int Rows = 100000;

const QString OneRow =
    u"SELECT ItemID, Code, Name, Amount, Note FROM CLINICAL_AREA..tbBench WHERE ItemID = ?"_s;
// Columns are read by position further down, 0 for ItemID up to 4 for Note, so this list and the
// direct statements must keep the same order.
const QString AllRows = u"SELECT ItemID, Code, Name, Amount, Note FROM CLINICAL_AREA..tbBench"_s;
// What runs directly on the hospital database's own file.
const QString OneRowDirect = u"SELECT ItemID, Code, Name, Amount, Note FROM tbBench WHERE ItemID = ?"_s;
const char AllRowsC[] = "SELECT ItemID, Code, Name, Amount, Note FROM tbBench";

// Builds one database through the data layer, then opens its file twice more, through Qt SQL and
// the C API. The folder is declared first and so destroyed last, after the handles on the file in
// it are gone.
struct Data
{
    QTemporaryDir folder;
    ado::Connection connection;

    Data()
    {
        connection.Open(u"Engine=SQLite;Data Folder=%1"_s.arg(folder.path()));
        connection.setDefaultDatabase(u"CLINICAL_AREA"_s);
        connection.Execute(
            u"CREATE TABLE CLINICAL_AREA.tbBench (ItemID integer PRIMARY KEY, Code text, Name text, "
            "Amount double precision, Note text)"_s);
        // Outside a transaction SQLite commits each statement on its own, which would make 100,000
        // inserts very slow.
        ado::Transaction transaction(connection);
        // Note is filled for multiples of 3 and null otherwise: row 3 gets C3, 3.75 and "note",
        // row 4 gets C4, 5.0 and null. The fetches thus meet both cases in the last column.
        for (int i = 1; i <= Rows; ++i)
            connection.Execute(u"INSERT INTO CLINICAL_AREA.tbBench VALUES (?, ?, ?, ?, ?)"_s,
                               {i, u"C%1"_s.arg(i), u"Item number %1"_s.arg(i), i * 1.25,
                                i % 3 ? ado::Variant() : ado::Variant(u"note"_s)});
        transaction.commit();
        // The procedure is a C++ function that runs OneRow on the calling connection, its argument
        // list going straight to the placeholder. ProcedureCall_Ado therefore times the call
        // through the catalogue plus one query.
        ado::Catalogue::instance().addProcedure(
            u"CLINICAL_AREA"_s, u"sp_Bench_OneRow"_s, ado::Catalogue::Writes::No,
            ado::ProcedureParameters({u"ItemID"_s}),
            [](ado::Connection &on, const QList<ado::Variant> &arguments) {
                return on.Execute(OneRow, arguments);
            });
        const QString file = QDir(folder.path()).filePath(u"CLINICAL_AREA.sqlite"_s);
        qt = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"bench"_s);
        qt.setDatabaseName(file);
        qt.open();
        // Read-only mode does not create a file, so this open has to follow the filling above. The
        // encoded name is a temporary that lives until the call returns.
        sqlite3_open_v2(QFile::encodeName(file).constData(), &c, SQLITE_OPEN_READONLY, nullptr);
    }

    // SQLite refuses to close a handle with unfinalized statements, so each benchmark on the C API
    // finalizes its own before it returns.
    ~Data()
    {
        sqlite3_close(c);
        qt.close();
    }

    QSqlDatabase qt;
    sqlite3 *c = nullptr;
};

// Built on the first call and shared by the benchmarks. main makes that call before running them,
// which keeps the filling out of the timings.
Data &data()
{
    static Data instance;
    return instance;
}

// What Qt SQL alone does to hold a result as the data layer does: every row, every value.
QList<QList<QVariant>> fetchAll(QSqlQuery &query)
{
    QList<QList<QVariant>> rows;
    const int columns = query.record().count();
    while (query.next()) {
        QList<QVariant> row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row.append(query.value(i));
        rows.append(std::move(row));
    }
    // Ends the result but keeps the statement prepared, so the caller can bind and execute it
    // again.
    query.finish();
    return rows;
}

void ProcedureCall_Ado(benchmark::State &state)
{
    ado::Connection &connection = data().connection;
    int id = 0;
    for (auto _ : state) {
        // Walks the ids in a ring: 0 gives 1, 99,999 gives 100,000, and 100,000 gives 1 again.
        // Each lookup therefore finds a row.
        id = id % Rows + 1;
        const ado::Recordset rs = connection.ExecuteProcedure(u"sp_Bench_OneRow"_s, {id});
        benchmark::DoNotOptimize(rs.Fields(2).Value());
    }
}

void ProcedureCall_QtSql(benchmark::State &state)
{
    QSqlQuery query(data().qt);
    // Has to be set before the query runs. It spares the driver from caching rows for moving
    // backwards, which fetchAll does not do.
    query.setForwardOnly(true);
    query.prepare(OneRowDirect);
    int id = 0;
    for (auto _ : state) {
        id = id % Rows + 1;
        query.bindValue(0, id);
        query.exec();
        const QList<QList<QVariant>> rows = fetchAll(query);
        benchmark::DoNotOptimize(rows.at(0).at(2));
    }
}

void Fetch100k_Ado(benchmark::State &state)
{
    ado::Connection &connection = data().connection;
    for (auto _ : state) {
        // Declared inside the loop, so freeing the 100,000 rows is part of the measured time, as
        // it is for the row lists of the other fetches.
        ado::Recordset rs;
        rs.Open(AllRows, connection);
        benchmark::DoNotOptimize(rs.RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

void Fetch100k_QtSql(benchmark::State &state)
{
    QSqlQuery query(data().qt);
    query.setForwardOnly(true);
    query.prepare(QString::fromLatin1(AllRowsC));
    for (auto _ : state) {
        query.exec();
        const QList<QList<QVariant>> rows = fetchAll(query);
        benchmark::DoNotOptimize(rows.size());
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

// Text as a C++ program that owns its data holds it.
std::string textOf(sqlite3_stmt *statement, int column)
{
    // The column must not be NULL, since SQLite then returns a null pointer. Code and Name are
    // filled in every row, and fetchKept tests Note first. The byte count gives the length without
    // a search for the terminator.
    return std::string(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                       static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

// The UTF-16 conversion every Qt program pays.
QString qtTextOf(sqlite3_stmt *statement, int column)
{
    // The pointer belongs to the statement and holds only until the next step or reset, so the
    // text is copied out at once.
    const char *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
}

// The C API alone, with a row of plain C++ values for each row, its text made by text.
template <typename Text, Text (*text)(sqlite3_stmt *, int)> void fetchKept(benchmark::State &state)
{
    struct Row
    {
        qint64 itemId;
        Text code;
        Text name;
        double amount;
        std::optional<Text> note;
    };
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v3(data().c, AllRowsC, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    for (auto _ : state) {
        // SQLite does not tell the number of rows ahead, so the vector grows as they arrive and
        // its reallocations are timed.
        std::vector<Row> rows;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            Row row{sqlite3_column_int64(statement, 0), text(statement, 1), text(statement, 2),
                    sqlite3_column_double(statement, 3), std::nullopt};
            // The type is asked before the text is read, because SQLite leaves it undefined after
            // a conversion. A NULL stays nullopt, distinct from an empty text.
            if (sqlite3_column_type(statement, 4) != SQLITE_NULL)
                row.note = text(statement, 4);
            rows.push_back(std::move(row));
        }
        // Rewinds the statement; the next iteration then steps from the first row without
        // preparing again.
        sqlite3_reset(statement);
        benchmark::DoNotOptimize(rows.size());
    }
    sqlite3_finalize(statement);
    state.SetItemsProcessed(state.iterations() * Rows);
}

void Fetch100k_SqliteC_Kept(benchmark::State &state)
{
    fetchKept<std::string, textOf>(state);
}

void Fetch100k_SqliteC_KeptQString(benchmark::State &state)
{
    fetchKept<QString, qtTextOf>(state);
}

// The C API straight into the rows a Recordset hands out: a list of Variants per row.
void Fetch100k_SqliteC_RecordsetRows(benchmark::State &state)
{
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v3(data().c, AllRowsC, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    for (auto _ : state) {
        QList<QList<ado::Variant>> rows;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            // The row is filled in place through this reference, which is good only until the next
            // row is added.
            QList<ado::Variant> &row = rows.emplaceBack();
            row.reserve(5);
            row.emplaceBack(static_cast<qint64>(sqlite3_column_int64(statement, 0)));
            row.emplaceBack(qtTextOf(statement, 1));
            row.emplaceBack(qtTextOf(statement, 2));
            row.emplaceBack(sqlite3_column_double(statement, 3));
            // A default Variant stands for NULL here, as it does where the table is filled.
            if (sqlite3_column_type(statement, 4) == SQLITE_NULL)
                row.emplaceBack();
            else
                row.emplaceBack(qtTextOf(statement, 4));
        }
        sqlite3_reset(statement);
        benchmark::DoNotOptimize(rows.size());
    }
    sqlite3_finalize(statement);
    state.SetItemsProcessed(state.iterations() * Rows);
}

void Fetch100k_SqliteC_Dropped(benchmark::State &state)
{
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v3(data().c, AllRowsC, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    for (auto _ : state) {
        std::size_t bytes = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int64(statement, 0));
            benchmark::DoNotOptimize(sqlite3_column_double(statement, 3));
            // The three text columns. A NULL Note adds 0 bytes: row 3 counts 2 + 13 + 4 = 19, row
            // 4 counts 2 + 13 = 15. The sum gives the loop a result that must be kept.
            for (const int column : {1, 2, 4}) {
                benchmark::DoNotOptimize(sqlite3_column_text(statement, column));
                bytes += static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
            }
        }
        sqlite3_reset(statement);
        benchmark::DoNotOptimize(bytes);
    }
    sqlite3_finalize(statement);
    state.SetItemsProcessed(state.iterations() * Rows);
}

} // namespace

BENCHMARK(ProcedureCall_Ado);
BENCHMARK(ProcedureCall_QtSql);
BENCHMARK(Fetch100k_Ado)->Unit(benchmark::kMillisecond);
BENCHMARK(Fetch100k_QtSql)->Unit(benchmark::kMillisecond);
BENCHMARK(Fetch100k_SqliteC_Kept)->Unit(benchmark::kMillisecond);
BENCHMARK(Fetch100k_SqliteC_KeptQString)->Unit(benchmark::kMillisecond);
BENCHMARK(Fetch100k_SqliteC_RecordsetRows)->Unit(benchmark::kMillisecond);
BENCHMARK(Fetch100k_SqliteC_Dropped)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize has taken out the flags it knows; a leftover one ends the program before the
    // database is built.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    data();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
