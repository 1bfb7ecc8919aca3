// A 20-line charge slip (unit fees, doctors' fees, stock items, other departments, each taking
// its fund share) saved through ChargeSave, beside the same rows inserted with plain statements
// in one transaction: what the save's checks and procedures cost over the bare writes. And a
// 100-line stock-card posting as the save makes it, beside plain inserts of the same rows.
#include "fixture/HospitalDatabase.h"

#include "charging/ChargeSave.h"
#include "charging/clsPDAF.h"
#include "charging/PostStockCard.h"
#include "his/CurrentUserComponent.h"
#include "his/DrugComponent.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Dialect.h"
#include "platform/ado/Transaction.h"
#include "platform/base/Error.h"
#include "platform/forms/DefaultInstances.h"
#include "platform/forms/MsgBox.h"
#include "program/modGlobals.h"
#include "program/modMain.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using Engine = ado::ConnectionString::Engine;

namespace {

// Keep this a multiple of 4: slipLines repeats four kinds of line, and the checks after the loops
// expect Lines / 4 * 3 fund payments, 15 for 20 lines.
constexpr int Lines = 20;
// The fixture's patient, the save and the plain inserts share these two keys, so they all write
// for the same person.
const QString idNum = u"500001B"_s;
const QString hospNum = u"H1"_s;

// Makes a line without discount, its net amount equal to its amount. The amount is for the whole
// line, in cents, not for one piece.
ChargeLine line(const QString &department, const QString &code, const QString &description, int quantity,
                qint64 cents, const QString &location = {})
{
    ChargeLine result;
    result.department = department;
    result.code = code;
    result.description = description;
    result.location = location;
    // A location marks a stock line, which then takes its department as inventory code: PH with
    // location 10 gets PH, while CY without one gets an empty code.
    result.inventoryCode = location.isEmpty() ? QString() : department;
    result.quantity = quantity;
    result.amount = base::Money::centsAsMoney(cents);
    result.netAmount = result.amount;
    return result;
}

QList<ChargeLine> slipLines()
{
    // One line of each kind: a unit fee, a doctor's fee, a stock item and another department. With
    // 20 lines each occurs five times. BM_PlainInserts chooses its tables by these departments and
    // the location, so a new kind needs a branch there.
    const ChargeLine kinds[] = {line(u"CY"_s, u"PET01"_s, u"PET"_s, 1, 120000),
                                line(u"MD"_s, u"MD001"_s, u"PF"_s, 1, 50000),
                                line(u"PH"_s, u"D1"_s, u"Drug one"_s, 2, 2500, u"10"_s),
                                line(u"LB"_s, u"PET01"_s, u"PET"_s, 1, 95000)};
    QList<ChargeLine> lines;
    for (int i = 0; i < Lines; ++i)
        lines.append(kinds[i % 4]);
    return lines;
}

// Each slip is saved onto the same database: without this, the patient's growing history of fund
// payments, which every fund share sums, would be measured instead of the save.
void clearSlips(fixture::HospitalDatabase &db)
{
    // Slip numbers are not reset: tbVEKUSlip is not in this list, so its counter keeps rising from
    // one iteration to the next.
    for (const QString &table : {u"CLINICAL_AREA.tbVEKUBill"_s, u"CLINICAL_AREA.tbVEKUDoctorCharge"_s,
                                 u"CLINICAL_AREA.tbVEKURequest"_s, u"CLINICAL_AREA.tbVEKUCharges"_s,
                                 u"BILLING.tbStockCard"_s, u"BILLING.tbCompanyPayment"_s})
        db.connection()->Execute(u"DELETE FROM "_s + table);
}

// A hospital database with one patient, the codes the slip uses and a started session. The session
// lives in the globals of modGlobals, so two fixtures must not exist at once. Google Benchmark may
// call a benchmark several times to settle its iteration count, and each call builds a new one.
struct Fixture
{
    explicit Fixture(Engine engine) : db(engine)
    {
        db.addHospitalInfo();
        db.addPatient({.hospNum = hospNum, .lastName = u"CRUZ"_s});
        db.addOutPatient({.idNum = idNum, .hospNum = hospNum});
        // One revenue code for each department in slipLines. PH alone has a location, so it alone
        // searches the inventory and gets an inventory code; for the others both stay null.
        for (const auto &[id, location] :
             {std::pair{u"CY"_s, u""_s}, {u"MD"_s, u""_s}, {u"PH"_s, u"10"_s}, {u"LB"_s, u""_s}}) {
            db.addRevenueCode({.revenueId = id,
                               .revenue = id,
                               .searchInventory = !location.isEmpty(),
                               .locationId = location.isEmpty() ? std::nullopt : std::optional(location),
                               .invCode = location.isEmpty() ? std::nullopt : std::optional(id)});
        }
        // Two pieces at 12.50 make the 2,500 cents of the slip's PH line.
        db.addItem({.code = u"D1"_s, .name = u"Drug one"_s, .sellingPriceOut = 12.5});
        // Large enough for every iteration's fund shares.
        db.addFundAccount(
            {.hospNum = hospNum, .accountNum = u"A1"_s, .allocatedCents = 1'000'000'000'000, .idNum = idNum});
        // Department and user are in place before StartSession is called. The user id 1001 is also
        // the one the plain inserts write.
        modMain::SetDepartment(u"46"_s);
        modGlobals::gCurrentUser = his::CurrentUserComponent::forSession(db.connection(), u"1001"_s,
                                                                         u"Bench Nurse"_s, u"localhost"_s);
        modGlobals::gCurrentUser->setPasswordDeptCode(u"46"_s);
        // When the session does not start, the drug component is left unconnected and startFixture
        // turns the flag into a skipped benchmark.
        ok = modMain::StartSession();
        if (ok)
            modGlobals::gDrug->InitConnect(modGlobals::gCurrentUser->SQLConnection());
    }
    // Runs before the db member is destroyed, so the forms and globals that were set up on its
    // connection go first. It also leaves no state for the next benchmark's fixture.
    ~Fixture()
    {
        forms::DefaultInstances::destroyAll();
        modGlobals::reset();
    }
    fixture::HospitalDatabase db;
    bool ok = false;
};

// The fixture on the engine of the benchmark's argument, or null with the reason given.
std::unique_ptr<Fixture> startFixture(benchmark::State &state)
{
    // The argument is the engine's enum value that engines() registered. A failure, thrown or
    // flagged by ok, skips this benchmark with its reason and lets the others run; callers must
    // return on null without entering their loop.
    try {
        auto fixture = std::make_unique<Fixture>(static_cast<Engine>(state.range(0)));
        if (fixture->ok)
            return fixture;
        state.SkipWithError("the session did not start");
    } catch (const std::exception &error) {
        state.SkipWithError(error.what());
    }
    return nullptr;
}

void BM_ChargeSave(benchmark::State &state)
{
    const std::unique_ptr<Fixture> fixture = startFixture(state);
    if (!fixture)
        return;
    // The lines, the fund and the save object are made once, so the loop times post() alone.
    const QList<ChargeLine> lines = slipLines();
    clsPDAF fund;
    const ChargeSave save(*modGlobals::gConnection, {hospNum, idNum, u"V1"_s}, {u"D1"_s, u"DR. ONE"_s},
                          u"1001"_s);
    for (auto _ : state) {
        // Emptying the tables is kept off the clock. Because it happens before each save, the
        // tables still hold the last slip when the loop ends.
        state.PauseTiming();
        clearSlips(fixture->db);
        state.ResumeTiming();
        benchmark::DoNotOptimize(save.post(lines, fund));
    }
    // Counts the last slip: 20 charges and 15 fund payments, as the five LB lines get none. A save
    // that silently posted less would otherwise look fast.
    if (fixture->db.count(u"CLINICAL_AREA.tbVEKUCharges"_s) != Lines ||
        fixture->db.count(u"BILLING.tbCompanyPayment"_s) != Lines / 4 * 3)
        state.SkipWithError("a line was not posted");
}

// The same rows as one save writes, with prepared statements and nothing else.
void BM_PlainInserts(benchmark::State &state)
{
    const auto engine = static_cast<Engine>(state.range(0));
    const std::unique_ptr<Fixture> fixture = startFixture(state);
    if (!fixture)
        return;
    fixture::HospitalDatabase *db = &fixture->db;
    ado::Connection &sql = *db->connection();
    const bool sqlite = engine == Engine::Sqlite;
    // Money is bound as whole cents on SQLite and as decimal text cast to NUMERIC(14, 2) on
    // PostgreSQL. This placeholder and the amount function below must agree: 1,200.00 goes to
    // SQLite as 120000.
    const QString money = sqlite ? u"?"_s : u"CAST(? AS NUMERIC(14, 2))"_s;
    const auto amount = [sqlite](const base::Money &m) -> ado::Variant {
        return sqlite ? ado::Variant(m.cents()) : ado::Variant(m.toPlainString());
    };
    // RETURNING sees the row after the update, so 1 is taken off to get the number this slip uses.
    // A counter at 7 is stored as 8 and returns 7, which makes slip C7D.
    const QString counter =
        u"UPDATE CLINICAL_AREA.tbVEKUSlip SET ChargeSlip = ChargeSlip + 1 RETURNING ChargeSlip - 1"_s;
    const QString bill =
        u"INSERT INTO CLINICAL_AREA.tbVEKUBill (ChargeSlipNo, IdNum, ItemCode, Amount, UserID, HospNum, "
        u"DeptCode, TransDate) VALUES (?, ?, ?, "_s +
        money + u", ?, ?, ?, ?)"_s;
    const QString doctor =
        u"INSERT INTO CLINICAL_AREA.tbVEKUDoctorCharge (ChargeSlipNo, IdNum, ItemCode, Amount, "
        u"UserID, HospNum, TransDate) VALUES (?, ?, ?, "_s +
        money + u", ?, ?, ?)"_s;
    // Amount is a plain placeholder here and in the charges insert, and is bound as a double,
    // unlike the tables that use the money form.
    const QString stock =
        u"INSERT INTO BILLING.tbStockCard (HospNum, IdNum, ItemCode, TransDate, RefNum, Quantity, "
        u"Amount, UserID, TransType, LocationID, InvCode, PostFlag, Posted, PostedAt) "
        u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'PRN', ?, ?, '*', 1, ?)"_s;
    const QString request =
        u"INSERT INTO CLINICAL_AREA.tbVEKURequest (HospNum, IdNum, VEKUNum, ItemCode, Quantity, "
        u"Amount, PatientType, ChargeSlipNo, DeptCode, UserID, DoctorID, Doctor, TransDate) "
        u"VALUES (?, ?, ?, ?, ?, "_s +
        money + u", 'OPD', ?, ?, ?, ?, ?, ?)"_s;
    const QString charge =
        u"INSERT INTO CLINICAL_AREA.tbVEKUCharges (ChargeSlipNo, IdNum, HospNum, DeptCode, ItemCode, "
        u"Description, Quantity, Amount, Discount, NetAmount, LocationID, UserID, TransDate) "
        u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?)"_s;
    // A1 is the fund account the fixture adds, and the payment refers to its allocation by SeqNum.
    const QString payment =
        u"INSERT INTO BILLING.tbCompanyPayment (IdNum, HospNum, AccountNum, CompanyID, SeqNum, "
        u"Amount, RefNum, DrCr, RevenueID, UserID, ItemID, TransDate) VALUES (?, ?, 'A1', "
        u"'Test Company', ?, "_s +
        money + u", ?, 'C', ?, '1001', ?, ?)"_s;
    // Read once before the loop, from the allocation the fixture made, so the lookup is not timed.
    const ado::Variant seqNum =
        sql.Execute(u"SELECT SeqNum FROM BILLING.tbPDAFAllocation"_s).Fields(0).Value();
    // A fixed time, so no clock is read inside the loop.
    const QString now = u"2025-01-06 10:00:00"_s;
    const QList<ChargeLine> lines = slipLines();
    // Turns a database error into a skipped benchmark with the error's text and gives back an
    // empty Recordset, so the exception does not leave the benchmark.
    const auto run = [&state, &sql](const QString &text, const QList<ado::Variant> &values) {
        try {
            return sql.Execute(text, values);
        } catch (const base::Error &error) {
            state.SkipWithError(error.description().toStdString().c_str());
            return ado::Recordset();
        }
    };
    for (auto _ : state) {
        state.PauseTiming();
        clearSlips(*db);
        state.ResumeTiming();
        // The counter and all rows share one transaction, as the comparison needs: a commit for
        // each statement would swamp the cost of the writes.
        sql.BeginTrans();
        const QString slip = u"C"_s + run(counter, {}).Fields(0).Value().toText() + u"D"_s;
        // A slip makes 70 rows: five each in the bill, doctor and stock tables, 15 payments, 20
        // requests and 20 charges. An LB line matches none of the three branches and so gets just
        // its request and charge.
        for (const ChargeLine &item : lines) {
            if (item.department == u"CY"_s)
                run(bill, {slip, idNum, item.code, amount(item.amount), u"1001"_s, hospNum, u"CY"_s, now});
            else if (item.department == u"MD"_s)
                run(doctor, {slip, idNum, item.code, amount(item.amount), u"1001"_s, hospNum, now});
            else if (!item.location.isEmpty())
                run(stock, {hospNum, idNum, item.code, now, slip, item.quantity, item.netAmount.toDouble(),
                            u"1001"_s, item.location, item.inventoryCode, now});
            // Leaves out the LB lines, which gives the 15 payments that both slip benchmarks check
            // for.
            if (item.department != u"LB"_s)
                run(payment,
                    {idNum, hospNum, seqNum, amount(item.netAmount), slip, item.department, item.code, now});
            run(request, {hospNum, idNum, u"V1"_s, item.code, item.quantity, amount(item.amount), slip,
                          item.department, u"1001"_s, u"D1"_s, u"DR. ONE"_s, now});
            run(charge, {slip, idNum, hospNum, item.department, item.code, item.description, item.quantity,
                         item.amount.toDouble(), item.netAmount.toDouble(), item.location, u"1001"_s, now});
        }
        sql.CommitTrans();
    }
    // The same counts as BM_ChargeSave expects, so the two are known to have written equally many
    // charges and payments.
    if (db->count(u"CLINICAL_AREA.tbVEKUCharges"_s) != Lines ||
        db->count(u"BILLING.tbCompanyPayment"_s) != Lines / 4 * 3)
        state.SkipWithError("a line was not inserted");
}

constexpr int PostingLines = 100;

// The 100 inventory lines of one slip: four items, each line its own quantity and amount.
struct Movement
{
    QString code;
    int quantity = 0;
    base::Money amount;
    base::Money discount;
};

QList<Movement> postingLines()
{
    QList<Movement> lines;
    // The cycles of 4, 7 and 3 mix item, quantity and discount. For i = 5 the line is D2, quantity
    // 6, 7,500 cents and a discount of 200 cents.
    for (int i = 0; i < PostingLines; ++i)
        lines.append({u"D"_s + QString::number(i % 4 + 1), i % 7 + 1,
                      base::Money::centsAsMoney(1250 * (i + 1)), base::Money::centsAsMoney(i % 3 * 100)});
    return lines;
}

// The stock card's rows of 100 lines posted in one transaction, as one save posts them.
void BM_StockCardPosting(benchmark::State &state)
{
    const std::unique_ptr<Fixture> fixture = startFixture(state);
    if (!fixture)
        return;
    const QList<Movement> lines = postingLines();
    ado::Connection &connection = *modGlobals::gConnection;
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied off the clock, so each iteration posts onto an empty stock card and the final
        // count covers one posting.
        fixture->db.connection()->Execute(u"DELETE FROM BILLING.tbStockCard"_s);
        state.ResumeTiming();
        ado::Transaction transaction(connection);
        // One time is read for the whole posting and given to all 100 movements.
        const QDateTime stamp = QDateTime::currentDateTime();
        // The movements are gathered first and handed over in one call, so making them is part of
        // the measured time, as is the commit.
        QList<his::StockCardArgs> movements;
        for (const Movement &line : lines)
            movements.append(modMain::StockCardMovement(u"PH"_s, hospNum, idNum, line.code, u"C1D"_s,
                                                        line.quantity, line.amount, QString(), u"10"_s,
                                                        u"OPD"_s, line.discount, 1, stamp));
        modGlobals::gDrug->Drug().AppendStockCards(movements);
        transaction.commit();
    }
    if (fixture->db.count(u"BILLING.tbStockCard"_s) != PostingLines)
        state.SkipWithError("a movement was not posted");
}

// The same 100 rows with one prepared statement in one transaction, the server's time read once.
void BM_StockCardFloor(benchmark::State &state)
{
    const std::unique_ptr<Fixture> fixture = startFixture(state);
    if (!fixture)
        return;
    fixture::HospitalDatabase *db = &fixture->db;
    // The connection the posting runs on.
    ado::Connection &sql = *modGlobals::gConnection;
    // What is equal for all 100 lines is written into the statement, leaving nine values to bind:
    // six up to Quantity, then Amount, Discount and PostedAt. The order of the bound list below
    // must follow the placeholders.
    const QString stock =
        u"INSERT INTO BILLING.tbStockCard (HospNum, IdNum, ItemCode, TransDate, RefNum, Quantity, "
        u"UnitCost, Amount, UserID, TransType, Remarks, LocationID, RequestNum, RoomID, FreeQuantity, "
        u"InvCode, IssueInvCode, PostFlag, DoctorID, LotNum, ExpiryDate, PatientKind, OrderNum, "
        u"Posted, ReturnRef, ReturnDate, ReceiptNum, ReceiptDate, VoidedBy, VoidedDate, Discount, "
        u"PostedAt) VALUES (?, ?, ?, ?, ?, ?, 0, ?, '1001', 'PRN', '', '10', '', 'OPD', 0, 'PH', "
        u"'PH', '*', NULL, NULL, NULL, 'O', NULL, 1, NULL, NULL, NULL, NULL, NULL, NULL, ?, ?)"_s;
    // The query for the server's time depends on the engine, so the dialect supplies it. Its text
    // is made once here but run in each iteration, inside the transaction.
    const QString clock = ado::Dialect::of(sql).serverNowQuery();
    const QList<Movement> lines = postingLines();
    for (auto _ : state) {
        state.PauseTiming();
        db->connection()->Execute(u"DELETE FROM BILLING.tbStockCard"_s);
        state.ResumeTiming();
        // The error is caught inside the loop and reported as the reason for skipping, rather than
        // ending the whole program.
        try {
            ado::Transaction transaction(sql);
            const ado::Variant now = sql.Execute(clock).Fields(0).Value();
            for (const Movement &line : lines)
                sql.Execute(stock, {hospNum, idNum, line.code, u"2025-01-06 10:00:00"_s, u"C1D"_s,
                                    static_cast<double>(line.quantity), line.amount.toDouble(),
                                    line.discount.toDouble(), now});
            transaction.commit();
        } catch (const base::Error &error) {
            state.SkipWithError(error.description().toStdString().c_str());
        }
    }
    // Checks the last iteration's rows, the table having been emptied before it.
    if (db->count(u"BILLING.tbStockCard"_s) != PostingLines)
        state.SkipWithError("a row was not inserted");
}

// Registers a benchmark twice, once for each engine. The enum value travels as an integer and is
// cast back where the benchmark reads range(0).
void engines(benchmark::internal::Benchmark *b)
{
    b->ArgName("engine")->Arg(static_cast<int>(Engine::Sqlite))->Arg(static_cast<int>(Engine::Postgres));
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ChargeSave)->Apply(engines);
BENCHMARK(BM_PlainInserts)->Apply(engines);
BENCHMARK(BM_StockCardPosting)->Apply(engines);
BENCHMARK(BM_StockCardFloor)->Apply(engines);

} // namespace

int main(int argc, char **argv)
{
    // Qt reads this variable when the application object is constructed, so it must be set before
    // that. With it the program runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    forms::MsgBoxScript::enable();
    benchmark::Initialize(&argc, argv);
    // No database is prepared beforehand as each benchmark builds its own fixture, outside its
    // timed loop.
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
