// The data layer beside the same work done with Qt SQL directly, on SQLite: a one-row
// procedure call and a 100,000-row fetch.
#include "platform/ado/Catalogue.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Transaction.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int Rows = 100000;

const QString OneRow =
    u"SELECT ItemID, Code, Name, Amount, Note FROM CLINICAL_AREA..tbBench WHERE ItemID = ?"_s;
const QString AllRows = u"SELECT ItemID, Code, Name, Amount, Note FROM CLINICAL_AREA..tbBench"_s;
// What Qt SQL runs directly: the engine's own name form.
const QString OneRowDirect =
    u"SELECT ItemID, Code, Name, Amount, Note FROM CLINICAL_AREA.tbBench WHERE ItemID = ?"_s;
const QString AllRowsDirect = u"SELECT ItemID, Code, Name, Amount, Note FROM CLINICAL_AREA.tbBench"_s;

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
        ado::Transaction transaction(connection);
        for (int i = 1; i <= Rows; ++i)
            connection.Execute(u"INSERT INTO CLINICAL_AREA.tbBench VALUES (?, ?, ?, ?, ?)"_s,
                               {i, u"C%1"_s.arg(i), u"Item number %1"_s.arg(i), i * 1.25,
                                i % 3 ? ado::Variant() : ado::Variant(u"note"_s)});
        transaction.commit();
        ado::Catalogue::instance().addProcedure(
            u"CLINICAL_AREA"_s, u"sp_Bench_OneRow"_s, ado::Catalogue::Writes::No,
            ado::ProcedureParameters({u"ItemID"_s}),
            [](ado::Connection &on, const QList<ado::Variant> &arguments) {
                return on.Execute(OneRow, arguments);
            });
    }
};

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
    query.finish();
    return rows;
}

void ProcedureCall_Ado(benchmark::State &state)
{
    ado::Connection &connection = data().connection;
    int id = 0;
    for (auto _ : state) {
        id = id % Rows + 1;
        const ado::Recordset rs = connection.ExecuteProcedure(u"sp_Bench_OneRow"_s, {id});
        benchmark::DoNotOptimize(rs.Fields(2).Value());
    }
}

void ProcedureCall_QtSql(benchmark::State &state)
{
    QSqlQuery query(data().connection.database());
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
        ado::Recordset rs;
        rs.Open(AllRows, connection);
        benchmark::DoNotOptimize(rs.RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

void Fetch100k_QtSql(benchmark::State &state)
{
    QSqlQuery query(data().connection.database());
    query.setForwardOnly(true);
    query.prepare(AllRowsDirect);
    for (auto _ : state) {
        query.exec();
        const QList<QList<QVariant>> rows = fetchAll(query);
        benchmark::DoNotOptimize(rows.size());
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

} // namespace

BENCHMARK(ProcedureCall_Ado);
BENCHMARK(ProcedureCall_QtSql);
BENCHMARK(Fetch100k_Ado)->Unit(benchmark::kMillisecond);
BENCHMARK(Fetch100k_QtSql)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    data();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
