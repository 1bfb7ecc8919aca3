#include "HisTest.h"

#include "his/DrugComponent.h"
#include "platform/ado/Connection.h"
#include "platform/base/Error.h"
#include "support/TempDatabase.h"

#include <QRegularExpression>

using his::DrugComponent;
using his::StockCardArgs;

namespace {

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
        db().connection()->Execute(
            QStringLiteral("UPDATE BILLING..tbItemMaster SET GenericName = ?, ClassificationName = ? WHERE "
                           "ItemCode = ?"),
            {QStringLiteral("Paracetamol"), QStringLiteral("Analgesic"), QStringLiteral("D0001")});
        db().connection()->Execute(
            QStringLiteral("UPDATE BILLING..tbItemMaster SET GenericName = ?, ClassificationName = ? WHERE "
                           "ItemCode = ?"),
            {QStringLiteral("Ranitidine"), QStringLiteral("Antacid"), QStringLiteral("D0005")});
        ASSERT_TRUE(drug.InitConnect(db().connection()));
    }

    // The one stock-card row, column by column.
    ado::Recordset stockCard()
    {
        ado::Recordset rs = db().connection()->Execute(QStringLiteral("SELECT * FROM BILLING..tbStockCard"));
        EXPECT_EQ(rs.RecordCount(), 1);
        return rs;
    }

    // The movement a charge posts (every position the charge save gives).
    static StockCardArgs chargeMovement()
    {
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
    ASSERT_TRUE(drug.Drug().SearchDrug(QStringLiteral("  D0001 ")));

    EXPECT_EQ(drug.Drug().DrugCode(), QStringLiteral("D0001"));
    EXPECT_EQ(drug.Drug().DrugName(), QStringLiteral("Paracetamol 500 mg tablet"));
    EXPECT_FALSE(drug.Drug().Status());
    EXPECT_EQ(drug.Drug().Invent().SellingPriceIn().toText(), QStringLiteral("2.5"));
    EXPECT_DOUBLE_EQ(drug.Drug().Invent().SellingPriceIn().toDouble(), 2.5);
    EXPECT_EQ(drug.Drug().Invent().SellingPriceOut().toText(), QStringLiteral("3"));
    EXPECT_DOUBLE_EQ(drug.Drug().Invent().SellingPriceOut().toDouble(), 3.0);
}

TEST_P(DrugComponentTest, InactiveItemIsFoundWithItsStatus)
{
    ASSERT_TRUE(drug.Drug().SearchDrug(QStringLiteral("D0005")));
    EXPECT_TRUE(drug.Drug().Status());
    EXPECT_DOUBLE_EQ(drug.Drug().Invent().SellingPriceOut().toDouble(), 3.75);
}

TEST_P(DrugComponentTest, UnknownCodeAnswersFalseAndEmptiesTheRecord)
{
    ASSERT_TRUE(drug.Drug().SearchDrug(QStringLiteral("D0005")));

    for (const QString &code : {QStringLiteral("D9999"), QString(), QStringLiteral("D000")}) {
        EXPECT_FALSE(drug.Drug().SearchDrug(code)) << code.toStdString();
        EXPECT_EQ(drug.Drug().DrugCode(), QString());
        EXPECT_EQ(drug.Drug().DrugName(), QString());
        EXPECT_FALSE(drug.Drug().Status());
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

    ASSERT_TRUE(generic.Search(QStringLiteral("rani")));
    EXPECT_EQ(generic.GenericName(), QStringLiteral("Ranitidine"));
    EXPECT_EQ(generic.ClassificationName(), QStringLiteral("Antacid"));

    ASSERT_TRUE(generic.Search(QStringLiteral("PARACETAMOL")));
    EXPECT_EQ(generic.GenericName(), QStringLiteral("Paracetamol"));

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
    movement.quantity = -2.0;
    movement.doctorId = QStringLiteral("MD-17");
    movement.lotNum = QStringLiteral("L-2231");
    movement.expiryDate = QStringLiteral("12/31/2026");
    movement.voidedDate = QStringLiteral("2025-01-07 09:30:00");

    drug.Drug().AppendStockCard(movement);

    const ado::Recordset row = stockCard();
    EXPECT_DOUBLE_EQ(row.Fields(QStringLiteral("Quantity")).Value().toDouble(), -2.0);
    EXPECT_EQ(row.Fields(QStringLiteral("DoctorID")).Value().toText(), QStringLiteral("MD-17"));
    EXPECT_EQ(row.Fields(QStringLiteral("LotNum")).Value().toText(), QStringLiteral("L-2231"));
    EXPECT_EQ(row.Fields(QStringLiteral("ExpiryDate")).Value().toText(), QStringLiteral("2026-12-31"));
    EXPECT_EQ(row.Fields(QStringLiteral("VoidedDate")).Value().toText(),
              QStringLiteral("2025-01-07 09:30:00"));
    EXPECT_TRUE(row.Fields(QStringLiteral("ReturnDate")).Value().isNull());
}

TEST_P(DrugComponentTest, AppendStockCardRefusesAMovementItCannotFile)
{
    StockCardArgs noItem = chargeMovement();
    noItem.itemCode = QStringLiteral("  ");
    StockCardArgs badDate = chargeMovement();
    badDate.transDate = QStringLiteral("13/45/2025 10:00");
    StockCardArgs noDate = chargeMovement();
    noDate.transDate = ado::Variant::null();
    StockCardArgs badExpiry = chargeMovement();
    badExpiry.expiryDate = QStringLiteral("soon");

    for (const StockCardArgs &movement : {noItem, badDate, noDate, badExpiry})
        EXPECT_THROW(drug.Drug().AppendStockCard(movement), base::Error);
    EXPECT_EQ(db().count(QStringLiteral("BILLING.tbStockCard")), 0);
}

TEST_P(DrugComponentTest, InitConnectAnswersFalseWithoutAnItemMaster)
{
    testsupport::TempDatabase empty(GetParam());
    std::shared_ptr<ado::Connection> noSchema = empty.connect();
    DrugComponent other;

    EXPECT_FALSE(other.InitConnect(noSchema));
    EXPECT_FALSE(other.InitConnect(nullptr));
    EXPECT_THROW(other.Drug().SearchDrug(QStringLiteral("D0001")), base::Error) << "not connected";

    noSchema->Close();
    EXPECT_FALSE(drug.InitConnect(noSchema)) << "a closed connection";
}

INSTANTIATE_TEST_SUITE_P(Engines, DrugComponentTest, testsupport::allEngines(), testsupport::engineName);

} // namespace
