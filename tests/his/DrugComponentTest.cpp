/*
 * Checks on each database engine how the drug component finds items by code, location and generic
 * name, and how it writes stock-card movements singly or as one posting. The fixture seeds three
 * items and connects the component, which has to happen before a search or a posting. Movements
 * are built as StockCardArgs, handed to the component and read back as raw rows over the same
 * connection, so the checks do not rely on the component's own reading. For postings, numbered
 * movements make a lost or misplaced row visible, and the failure tests expect an empty table,
 * since a posting is stored whole or not at all.
 */
#include "HisTest.h"

#include "his/DrugComponent.h"
#include "his/StockCard.h"
#include "platform/ado/Connection.h"
#include "platform/base/Error.h"
#include "support/TempDatabase.h"

#include <QRegularExpression>

using his::DrugComponent;
using his::StockCardArgs;

namespace {

// The seeded items differ in what the searches must tell apart: D0001 is active, D0005 is
// inactive, and S0001 is a supply kept only at location 21.
class DrugComponentTest : public HisTest
{
protected:
    void SetUp() override
    {
        HisTest::SetUp();
        db().addItem({.code = QStringLiteral("D0001"),
                      .name = QStringLiteral("Paracetamol 500 mg tablet"),
                      .sellingPriceIn = 2.5,
                      .sellingPriceOut = 3});
        db().addItem({.code = QStringLiteral("D0005"),
                      .name = QStringLiteral("Ranitidine 150 mg tablet"),
                      .inactive = true,
                      .sellingPriceIn = 3.25,
                      .sellingPriceOut = 3.75});
        db().addItem({.code = QStringLiteral("S0001"),
                      .name = QStringLiteral("PD solution 1.5% 2 L bag"),
                      .itemType = QStringLiteral("S"),
                      .sellingPriceIn = 450,
                      .sellingPriceOut = 520,
                      .locations = {QStringLiteral("21")}});
        // The generic and classification names are written straight to the item master. S0001 is
        // given neither here, so the generic searches have D0001 and D0005 to find.
        db().connection()->Execute(
            QStringLiteral("UPDATE BILLING..tbItemMaster SET GenericName = ?, ClassificationName = ? WHERE "
                           "ItemCode = ?"),
            {QStringLiteral("Paracetamol"), QStringLiteral("Analgesic"), QStringLiteral("D0001")});
        db().connection()->Execute(
            QStringLiteral("UPDATE BILLING..tbItemMaster SET GenericName = ?, ClassificationName = ? WHERE "
                           "ItemCode = ?"),
            {QStringLiteral("Ranitidine"), QStringLiteral("Antacid"), QStringLiteral("D0005")});
        // A fatal failure in SetUp makes Google Test skip the test body, so no test runs on an
        // unconnected component.
        ASSERT_TRUE(drug.InitConnect(db().connection()));
    }

    // The one stock-card row, column by column.
    ado::Recordset stockCard()
    {
        ado::Recordset rs = db().connection()->Execute(QStringLiteral("SELECT * FROM BILLING..tbStockCard"));
        // EXPECT is needed here because the ASSERT macros return without a value and so work only
        // in void functions.
        EXPECT_EQ(rs.RecordCount(), 1);
        return rs;
    }

    // The movement a charge posts (every position the charge save gives).
    static StockCardArgs chargeMovement()
    {
        // The figures fit together: 2 bags at S0001's sellingPriceOut of 520 make 1040, and less
        // the discount of 104 that gives the amount of 936. Members not named here, such as
        // doctorId and lotNum, keep their defaults and count as omitted, whereas remarks and
        // requestNum are given as empty text.
        return {.hospNum = QStringLiteral("1000001"),
                .idNum = QStringLiteral("500101B"),
                .itemCode = QStringLiteral("S0001"),
                .transDate = QStringLiteral("01/06/2025 14:05"),
                .refNum = QStringLiteral("C1024D"),
                .quantity = 2.0,
                .unitCost = 0,
                .amount = 936.0,
                .userId = QStringLiteral("1001"),
                .transType = QStringLiteral("PRN"),
                .remarks = QStringLiteral(""),
                .locationId = QStringLiteral("21"),
                .requestNum = QStringLiteral(""),
                .roomId = QStringLiteral("OPD"),
                .freeQuantity = 0,
                .invCode = QStringLiteral("CS"),
                .issueInvCode = QStringLiteral("CS"),
                .postFlag = QStringLiteral("*"),
                .patientKind = QStringLiteral("O"),
                .posted = 1,
                .discount = QStringLiteral("104")};
    }

    DrugComponent drug;
};

TEST_P(DrugComponentTest, SearchByCodeDescribesTheItem)
{
    // Blanks around the code are ignored, and DrugCode() below answers the trimmed code.
    ASSERT_TRUE(drug.Drug().SearchDrug(QStringLiteral("  D0001 ")));

    EXPECT_EQ(drug.Drug().DrugCode(), QStringLiteral("D0001"));
    EXPECT_EQ(drug.Drug().DrugName(), QStringLiteral("Paracetamol 500 mg tablet"));
    EXPECT_FALSE(drug.Drug().Status());
    // The text form carries no padding zeros: 2.5 stays 2.5 and 3 stays 3.
    EXPECT_EQ(drug.Drug().Invent().SellingPriceIn().toText(), QStringLiteral("2.5"));
    EXPECT_DOUBLE_EQ(drug.Drug().Invent().SellingPriceIn().toDouble(), 2.5);
    EXPECT_EQ(drug.Drug().Invent().SellingPriceOut().toText(), QStringLiteral("3"));
    EXPECT_DOUBLE_EQ(drug.Drug().Invent().SellingPriceOut().toDouble(), 3.0);
}

TEST_P(DrugComponentTest, InactiveItemIsFoundWithItsStatus)
{
    // Being inactive does not hide an item from a search by code. The caller has to look at
    // Status(), which is true for an inactive item.
    ASSERT_TRUE(drug.Drug().SearchDrug(QStringLiteral("D0005")));
    EXPECT_TRUE(drug.Drug().Status());
    EXPECT_DOUBLE_EQ(drug.Drug().Invent().SellingPriceOut().toDouble(), 3.75);
}

TEST_P(DrugComponentTest, UnknownCodeAnswersFalseAndEmptiesTheRecord)
{
    // Fills the record with an inactive, priced item first, so that every field checked below has
    // something to lose.
    ASSERT_TRUE(drug.Drug().SearchDrug(QStringLiteral("D0005")));

    // D000 is the beginning of both D0001 and D0005, so it shows that a code must match as a
    // whole. An empty code finds nothing instead of the first item.
    for (const QString &code : {QStringLiteral("D9999"), QString(), QStringLiteral("D000")}) {
        EXPECT_FALSE(drug.Drug().SearchDrug(code)) << code.toStdString();
        EXPECT_EQ(drug.Drug().DrugCode(), QString());
        EXPECT_EQ(drug.Drug().DrugName(), QString());
        EXPECT_FALSE(drug.Drug().Status());
        // The price is null and not 0, so an unknown item cannot be mistaken for a free one.
        EXPECT_TRUE(drug.Drug().Invent().SellingPriceOut().isNull());
    }
}

TEST_P(DrugComponentTest, LocationFindsOnlyItemsKeptThere)
{
    struct Case
    {
        QString code;
        QString location;
        bool found;
    };
    // D0001 is expected at 10 although SetUp names no location for it, so that is where addItem
    // puts an item by default. The last case shows that an empty location means no restriction.
    const QList<Case> cases{
        {QStringLiteral("S0001"), QStringLiteral("21"), true},
        {QStringLiteral("D0001"), QStringLiteral("21"), false},
        {QStringLiteral("D0001"), QStringLiteral("10"), true},
        {QStringLiteral("S0001"), QStringLiteral("10"), false},
        {QStringLiteral("S0001"), QString(), true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(drug.Drug().SearchDrug(c.code, c.location), c.found)
            << c.code.toStdString() << " at \"" << c.location.toStdString() << '"';
}

TEST_P(DrugComponentTest, ByReferenceFormLeavesTheCallersVariables)
{
    // The trailing blank matters: the search has to trim the code to find S0001, yet the caller's
    // variable must still end in the blank afterwards.
    QString code = QStringLiteral("S0001 ");
    QString location = QStringLiteral("21");

    ASSERT_TRUE(drug.Drug().SearchDrug(code, location));

    EXPECT_EQ(code, QStringLiteral("S0001 "));
    EXPECT_EQ(location, QStringLiteral("21"));
    EXPECT_EQ(drug.Drug().DrugCode(), QStringLiteral("S0001"));
    EXPECT_EQ(drug.Drug().Invent().SellingPriceIn().toText(), QStringLiteral("450"));
}

TEST_P(DrugComponentTest, GenericSearchFindsByGenericName)
{
    his::DrugGeneric &generic = drug.Drug().Generic();

    // The beginning of the name is enough and case does not count. The only item with this generic
    // name is the inactive D0005, so the generic search does not leave inactive items out.
    ASSERT_TRUE(generic.Search(QStringLiteral("rani")));
    EXPECT_EQ(generic.GenericName(), QStringLiteral("Ranitidine"));
    EXPECT_EQ(generic.ClassificationName(), QStringLiteral("Antacid"));

    ASSERT_TRUE(generic.Search(QStringLiteral("PARACETAMOL")));
    EXPECT_EQ(generic.GenericName(), QStringLiteral("Paracetamol"));

    // A failed search clears the name left by the one before, and empty text finds nothing instead
    // of matching every name.
    EXPECT_FALSE(generic.Search(QStringLiteral("Heparin")));
    EXPECT_EQ(generic.GenericName(), QString());
    EXPECT_FALSE(generic.Search(QString()));
}

TEST_P(DrugComponentTest, AppendStockCardWritesEveryPositionAndNullForTheOmitted)
{
    drug.Drug().AppendStockCard(chargeMovement());

    const ado::Recordset row = stockCard();
    auto value = [&row](const char *column) { return row.Fields(QString::fromLatin1(column)).Value(); };
    EXPECT_EQ(value("HospNum").toText(), QStringLiteral("1000001"));
    EXPECT_EQ(value("IdNum").toText(), QStringLiteral("500101B"));
    EXPECT_EQ(value("ItemCode").toText(), QStringLiteral("S0001"));
    // The text is read month first, so 01/06/2025 is 6 January, and the missing seconds are stored
    // as 00.
    EXPECT_EQ(value("TransDate").toText(), QStringLiteral("2025-01-06 14:05:00"));
    EXPECT_EQ(value("RefNum").toText(), QStringLiteral("C1024D"));
    EXPECT_DOUBLE_EQ(value("Quantity").toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(value("UnitCost").toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(value("Amount").toDouble(), 936.0);
    EXPECT_EQ(value("UserID").toText(), QStringLiteral("1001"));
    EXPECT_EQ(value("TransType").toText(), QStringLiteral("PRN"));
    EXPECT_EQ(value("LocationID").toText(), QStringLiteral("21"));
    EXPECT_EQ(value("RoomID").toText(), QStringLiteral("OPD"));
    EXPECT_EQ(value("InvCode").toText(), QStringLiteral("CS"));
    EXPECT_EQ(value("IssueInvCode").toText(), QStringLiteral("CS"));
    EXPECT_EQ(value("PostFlag").toText(), QStringLiteral("*"));
    EXPECT_EQ(value("PatientKind").toText(), QStringLiteral("O"));
    EXPECT_EQ(value("Posted").toInt(), 1);
    EXPECT_DOUBLE_EQ(value("Discount").toDouble(), 104.0) << "the discount comes as text";
    // The movement carries no value for PostedAt. The stamp depends on the clock, so only its form
    // is checked.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                    .match(value("PostedAt").toText())
                    .hasMatch())
        << value("PostedAt").toText().toStdString();

    // The positions left out get the component's default: none.
    for (const char *omitted : {"DoctorID", "LotNum", "ExpiryDate", "OrderNum", "ReturnRef", "ReturnDate",
                                "ReceiptNum", "ReceiptDate", "VoidedBy", "VoidedDate"})
        EXPECT_TRUE(value(omitted).isNull()) << omitted;
}

TEST_P(DrugComponentTest, AppendStockCardTakesOptionalPositionsWhenGiven)
{
    StockCardArgs movement = chargeMovement();
    // A negative quantity is filed with its sign, not refused or made positive.
    movement.quantity = -2.0;
    movement.doctorId = QStringLiteral("MD-17");
    movement.lotNum = QStringLiteral("L-2231");
    // A date without a time is stored as the date alone, 2026-12-31.
    movement.expiryDate = QStringLiteral("12/31/2026");
    // Dates are also taken year first, the form in which they are stored.
    movement.voidedDate = QStringLiteral("2025-01-07 09:30:00");

    drug.Drug().AppendStockCard(movement);

    const ado::Recordset row = stockCard();
    EXPECT_DOUBLE_EQ(row.Fields(QStringLiteral("Quantity")).Value().toDouble(), -2.0);
    EXPECT_EQ(row.Fields(QStringLiteral("DoctorID")).Value().toText(), QStringLiteral("MD-17"));
    EXPECT_EQ(row.Fields(QStringLiteral("LotNum")).Value().toText(), QStringLiteral("L-2231"));
    EXPECT_EQ(row.Fields(QStringLiteral("ExpiryDate")).Value().toText(), QStringLiteral("2026-12-31"));
    EXPECT_EQ(row.Fields(QStringLiteral("VoidedDate")).Value().toText(),
              QStringLiteral("2025-01-07 09:30:00"));
    // Giving some optional positions must not shift or fill the others: the return date was left
    // out and stays null.
    EXPECT_TRUE(row.Fields(QStringLiteral("ReturnDate")).Value().isNull());
}

TEST_P(DrugComponentTest, AppendStockCardRefusesAMovementItCannotFile)
{
    // Each movement below spoils one position of a valid charge, so that position alone can cause
    // the refusal. An item code of blanks counts as missing.
    StockCardArgs noItem = chargeMovement();
    noItem.itemCode = QStringLiteral("  ");
    StockCardArgs badDate = chargeMovement();
    // There is no month 13 and no day 45, so the date is invalid whichever part is read first.
    badDate.transDate = QStringLiteral("13/45/2025 10:00");
    StockCardArgs noDate = chargeMovement();
    // A null date is refused and not replaced by the current time.
    noDate.transDate = ado::Variant::null();
    StockCardArgs badExpiry = chargeMovement();
    // An optional position may be left out, but a value given for it has to be readable.
    badExpiry.expiryDate = QStringLiteral("soon");

    for (const StockCardArgs &movement : {noItem, badDate, noDate, badExpiry})
        EXPECT_THROW(drug.Drug().AppendStockCard(movement), base::Error);
    // The check comes before the row is written, so no refused movement leaves anything behind.
    EXPECT_EQ(db().count(QStringLiteral("BILLING.tbStockCard")), 0);
}

// Movement i of a posting: each position of its own, so that a row out of place shows.
StockCardArgs numberedMovement(int i)
{
    // For i = 57 this gives item I0057, quantity 57 % 9 + 1 = 4, amount 12.5 * 58 = 725, location
    // 21 as 57 is odd, lot L-57 as 57 divides by 3, and discount 57 % 4 = 1. The lot number is
    // left out for two movements in three, so omitted and given positions are mixed within one
    // posting.
    return {.hospNum = QStringLiteral("1000001"),
            .idNum = QStringLiteral("500101B"),
            .itemCode = QStringLiteral("I%1").arg(i, 4, 10, QLatin1Char('0')),
            .transDate = QStringLiteral("01/06/2025 14:05"),
            .refNum = QStringLiteral("C1024D"),
            .quantity = i % 9 + 1,
            .unitCost = 0,
            .amount = 12.5 * (i + 1),
            .userId = QStringLiteral("1001"),
            .transType = QStringLiteral("PRN"),
            .remarks = QString(),
            .locationId = i % 2 ? QStringLiteral("21") : QStringLiteral("10"),
            .requestNum = QString(),
            .roomId = QStringLiteral("OPD"),
            .freeQuantity = 0,
            .invCode = i % 2 ? QStringLiteral("CS") : QStringLiteral("PH"),
            .issueInvCode = i % 2 ? QStringLiteral("CS") : QStringLiteral("PH"),
            .postFlag = QStringLiteral("*"),
            .lotNum = i % 3 ? std::optional<ado::Variant>() : QStringLiteral("L-%1").arg(i),
            .patientKind = QStringLiteral("O"),
            .posted = 1,
            .discount = QString::number(i % 4)};
}

// Movement i sits at index i, which lets the tests rebuild the expected row from its position
// alone. A count of 0 gives an empty list.
QList<StockCardArgs> numberedMovements(int count)
{
    QList<StockCardArgs> movements;
    for (int i = 0; i < count; ++i)
        movements.append(numberedMovement(i));
    return movements;
}

// The stock card's rows in the order written, every column but the key and the stamp.
QList<QStringList> storedMovements(ado::Connection &connection)
{
    // Without the ORDER BY the database promises no order, and the comparison of two postings
    // would be worthless.
    const ado::Recordset rs =
        connection.Execute(QStringLiteral("SELECT * FROM BILLING..tbStockCard ORDER BY StockCardID"));
    QList<QStringList> rows;
    for (const QList<ado::Variant> &row : rs.rows()) {
        QStringList texts;
        for (qsizetype i = 0; i < row.size(); ++i) {
            const QString name = rs.fieldNames().at(i);
            // The key and the stamp differ between two writings of the same movement, so they are
            // left out. Names are compared without case because PostgreSQL folds unquoted column
            // names to lower case. A null becomes a marker text, so that it does not pass for an
            // empty string.
            if (name.compare(QStringLiteral("StockCardID"), Qt::CaseInsensitive) != 0 &&
                name.compare(QStringLiteral("PostedAt"), Qt::CaseInsensitive) != 0)
                texts << (row.at(i).isNull() ? QStringLiteral("<null>") : row.at(i).toText());
        }
        rows.append(texts);
    }
    return rows;
}

// COUNT(DISTINCT) skips nulls, so a result of 1 means that all the stamps present are the same.
int distinctStamps(ado::Connection &connection)
{
    return connection.Execute(QStringLiteral("SELECT COUNT(DISTINCT PostedAt) FROM BILLING..tbStockCard"))
        .Fields(0)
        .Value()
        .toInt();
}

TEST_P(DrugComponentTest, APostingStoresEveryMovementAsSinglePostsDoInOrderWithOneStamp)
{
    ado::Connection &connection = *db().connection();
    const QList<StockCardArgs> movements = numberedMovements(100);
    // Single posts give the reference that the joint posting is measured against.
    for (const StockCardArgs &movement : movements)
        drug.Drug().AppendStockCard(movement);
    const QList<QList<QString>> single = storedMovements(connection);
    // Stops the test if rows are missing, as two equally short results would otherwise compare as
    // equal.
    ASSERT_EQ(single.size(), 100);
    // Empties the table so that the next read sees the posting's rows alone.
    connection.Execute(QStringLiteral("DELETE FROM BILLING..tbStockCard"));

    drug.Drug().AppendStockCards(movements);

    EXPECT_EQ(storedMovements(connection), single);
    EXPECT_EQ(distinctStamps(connection), 1);
}

TEST_P(DrugComponentTest, APostingLongerThanOneStatementKeepsEveryRowInOrder)
{
    ado::Connection &connection = *db().connection();
    // One statement takes this many rows of 32 values.
    const int perStatement = static_cast<int>(his::StockCard::MostBoundValues / 32);
    // The counts sit on the edges: one full statement, one row spilling into a second, two full
    // statements, and one row spilling into a third.
    for (const int count : {perStatement, perStatement + 1, 2 * perStatement, 2 * perStatement + 1}) {
        // The rounds share one database, so the rows of the round before have to go first.
        connection.Execute(QStringLiteral("DELETE FROM BILLING..tbStockCard"));
        drug.Drug().AppendStockCards(numberedMovements(count));

        const ado::Recordset rs = connection.Execute(
            QStringLiteral("SELECT ItemCode, Quantity FROM BILLING..tbStockCard ORDER BY StockCardID"));
        // Has to be an ASSERT, since the loop below indexes the rows up to count.
        ASSERT_EQ(rs.rows().size(), count) << count;
        for (int i = 0; i < count; ++i) {
            const StockCardArgs expected = numberedMovement(i);
            // Stops at the first wrong row, as one misplaced row would make those after it fail
            // too.
            ASSERT_EQ(rs.rows().at(i).at(0).toText(), expected.itemCode.toText()) << count << " row " << i;
            ASSERT_DOUBLE_EQ(rs.rows().at(i).at(1).toDouble(), expected.quantity.toDouble()) << count;
        }
        // The stamp belongs to the posting and not to the statement, so it is the same even when
        // the rows are spread over three statements.
        EXPECT_EQ(distinctStamps(connection), 1) << count;
    }
}

TEST_P(DrugComponentTest, AMovementThatCannotBeFiledRefusesTheWholePosting)
{
    QList<StockCardArgs> movements = numberedMovements(100);
    // The bad movement stands in the middle, after 57 valid ones (0 to 56), which must not be
    // stored either.
    movements[57].transDate = QStringLiteral("13/45/2025 10:00");
    EXPECT_THROW(drug.Drug().AppendStockCards(movements), base::Error);
    EXPECT_EQ(db().count(QStringLiteral("BILLING.tbStockCard")), 0);
}

TEST_P(DrugComponentTest, AFailureInALaterStatementOfAPostingTakesBackTheEarlierOnes)
{
    ado::Connection &connection = *db().connection();
    const int perStatement = static_cast<int>(his::StockCard::MostBoundValues / 32);
    // Index perStatement is the first row of the second statement, so this item lies ten rows
    // beyond it and fails once the first statement has gone through.
    const QString failing = numberedMovement(perStatement + 10).itemCode.toText();
    // The failure is raised by the database itself, since the component would refuse a bad
    // movement before sending it. SQLite takes the condition and the RAISE inside the trigger,
    // while PostgreSQL needs a separate trigger function.
    if (GetParam() == ado::ConnectionString::Engine::Sqlite) {
        connection.Execute(QStringLiteral("CREATE TRIGGER BILLING.trFailing BEFORE INSERT ON tbStockCard "
                                          "WHEN NEW.ItemCode = '%1' "
                                          "BEGIN SELECT RAISE(ABORT, 'injected stock-card failure'); END")
                               .arg(failing));
    } else {
        // The function has to exist before the trigger that names it. RETURN NEW lets the other
        // rows through, as a BEFORE trigger that returned null would silently skip them.
        connection.Execute(
            QStringLiteral("CREATE FUNCTION billing.fnFailing() RETURNS trigger LANGUAGE plpgsql "
                           "AS $$ BEGIN IF NEW.ItemCode = '%1' THEN "
                           "RAISE EXCEPTION 'injected stock-card failure'; END IF; RETURN NEW; "
                           "END $$")
                .arg(failing));
        connection.Execute(QStringLiteral("CREATE TRIGGER trFailing BEFORE INSERT ON billing.tbStockCard "
                                          "FOR EACH ROW EXECUTE FUNCTION billing.fnFailing()"));
    }
    EXPECT_THROW(drug.Drug().AppendStockCards(numberedMovements(2 * perStatement)), base::Error);
    // The rows of the first statement had been accepted, so an empty table shows that they were
    // rolled back.
    EXPECT_EQ(db().count(QStringLiteral("BILLING.tbStockCard")), 0);
    // The failed posting must also end its transaction, or later work on this connection would run
    // inside it.
    EXPECT_EQ(connection.transactionDepth(), 0);
}

TEST_P(DrugComponentTest, InitConnectAnswersFalseWithoutAnItemMaster)
{
    // A database that can be reached but has no tables, so the connection itself is not what
    // fails.
    testsupport::TempDatabase empty(GetParam());
    std::shared_ptr<ado::Connection> noSchema = empty.connect();
    DrugComponent other;

    EXPECT_FALSE(other.InitConnect(noSchema));
    EXPECT_FALSE(other.InitConnect(nullptr));
    // After a failed InitConnect a search throws and does not answer false, which would look like
    // an unknown code.
    EXPECT_THROW(other.Drug().SearchDrug(QStringLiteral("D0001")), base::Error) << "not connected";

    noSchema->Close();
    // Even a component that SetUp has connected answers false when it is given a closed
    // connection.
    EXPECT_FALSE(drug.InitConnect(noSchema)) << "a closed connection";
}

INSTANTIATE_TEST_SUITE_P(Engines, DrugComponentTest, testsupport::allEngines(), testsupport::engineName);

} // namespace
