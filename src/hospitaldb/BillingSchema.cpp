#include "BillingSchema.h"

#include "Ddl.h"

#include "platform/ado/Connection.h"

using namespace Qt::StringLiterals;

namespace hospitaldb {

namespace {

void createFirstTables(ado::Connection &c, const Ddl &ddl)
{
    // ItemType 'D' drug, 'S' supply; Inactive 1 for an item that must not be requested.
    c.Execute(
        u"CREATE TABLE BILLING.tbItemMaster ("
        u"ItemCode TEXT PRIMARY KEY, ItemName TEXT NOT NULL, GenericName TEXT, ClassificationName TEXT, "
        u"ItemType TEXT NOT NULL CHECK (ItemType IN ('D', 'S')), Unit TEXT, "
        u"Inactive INTEGER NOT NULL DEFAULT 0, "
        u"SellingPriceIn DOUBLE PRECISION NOT NULL DEFAULT 0, "
        u"SellingPriceOut DOUBLE PRECISION NOT NULL DEFAULT 0)"_s);
    c.Execute(ddl.createIndex(u"BILLING"_s, u"ixItemName"_s, u"tbItemMaster"_s, u"ItemName"_s));

    c.Execute(
        u"CREATE TABLE BILLING.tbLocation (LocationCode TEXT PRIMARY KEY, LocationName TEXT NOT NULL)"_s);
    c.Execute(u"CREATE TABLE BILLING.tbItemLocation ("
              u"ItemCode TEXT NOT NULL "_s +
              ddl.references(u"BILLING"_s, u"tbItemMaster"_s, u"ItemCode"_s) +
              u", LocationCode TEXT NOT NULL "_s +
              ddl.references(u"BILLING"_s, u"tbLocation"_s, u"LocationCode"_s) +
              u", OnHand DOUBLE PRECISION NOT NULL DEFAULT 0, PRIMARY KEY (ItemCode, LocationCode))"_s);
    c.Execute(
        ddl.createIndex(u"BILLING"_s, u"ixItemLocationLocation"_s, u"tbItemLocation"_s, u"LocationCode"_s));

    // One inventory movement per row; the columns follow the drug component's 31 positions.
    c.Execute(u"CREATE TABLE BILLING.tbStockCard (StockCardID "_s + ddl.autoId() +
              u", HospNum TEXT, IdNum TEXT, ItemCode TEXT NOT NULL, TransDate TEXT NOT NULL, RefNum TEXT, "
              u"Quantity DOUBLE PRECISION NOT NULL DEFAULT 0, UnitCost DOUBLE PRECISION, "
              u"Amount DOUBLE PRECISION NOT NULL DEFAULT 0, UserID TEXT, TransType TEXT, Remarks TEXT, "
              u"LocationID TEXT, RequestNum TEXT, RoomID TEXT, FreeQuantity DOUBLE PRECISION, InvCode TEXT, "
              u"IssueInvCode TEXT, PostFlag TEXT, DoctorID TEXT, LotNum TEXT, ExpiryDate TEXT, "
              u"PatientKind TEXT, OrderNum TEXT, Posted INTEGER, ReturnRef TEXT, ReturnDate TEXT, "
              u"ReceiptNum TEXT, ReceiptDate TEXT, VoidedBy TEXT, VoidedDate TEXT, "
              u"Discount DOUBLE PRECISION, PostedAt TEXT NOT NULL)"_s);
    c.Execute(ddl.createIndex(u"BILLING"_s, u"ixStockCardRefNum"_s, u"tbStockCard"_s, u"RefNum"_s));
    c.Execute(ddl.createIndex(u"BILLING"_s, u"ixStockCardItem"_s, u"tbStockCard"_s,
                              u"ItemCode, LocationID, TransDate"_s));
    c.Execute(ddl.createIndex(u"BILLING"_s, u"ixStockCardIdNum"_s, u"tbStockCard"_s, u"IdNum"_s));
}

} // namespace

SchemaModule BillingSchema::module()
{
    return {u"BILLING"_s, {{1, createFirstTables}}};
}

} // namespace hospitaldb
