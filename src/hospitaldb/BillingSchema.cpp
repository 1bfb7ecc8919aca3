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

// The patient fund: the accounts companies allocated to a patient, and the payments made from
// them. An account's balance is its allocation less its payments (a cancellation is a payment
// of the negated amount), so no stored balance can drift from the payments.
void createFundTables(ado::Connection &c, const Ddl &ddl)
{
    // IdNum names the registration an account was opened for (the registration account); null
    // for the patient's other accounts. CostCenter null: the account pays every department.
    c.Execute(u"CREATE TABLE BILLING.tbPDAFAllocation (SeqNum "_s + ddl.autoId() +
              u", HospNum TEXT NOT NULL, AccountNum TEXT NOT NULL, CompanyID TEXT NOT NULL, IdNum TEXT, "
              u"CostCenter TEXT, AllocatedFund "_s +
              ddl.money() + u" NOT NULL)"_s);
    c.Execute(ddl.createIndex(u"BILLING"_s, u"ixPDAFAllocationHospNum"_s, u"tbPDAFAllocation"_s,
                              u"HospNum, SeqNum"_s));

    // ReversalOf: the payment a cancellation row takes back; each payment is taken back once.
    c.Execute(u"CREATE TABLE BILLING.tbCompanyPayment (RequestNum "_s + ddl.autoId() +
              u", IdNum TEXT NOT NULL, HospNum TEXT NOT NULL, AccountNum TEXT, CompanyID TEXT, "
              u"SeqNum BIGINT NOT NULL "_s +
              ddl.references(u"BILLING"_s, u"tbPDAFAllocation"_s, u"SeqNum"_s) + u", Amount "_s +
              ddl.money() +
              u" NOT NULL, RefNum TEXT, DrCr TEXT, RevenueID TEXT, UserID TEXT, ItemID TEXT, "
              u"ReversalOf BIGINT, Cancelled INTEGER NOT NULL DEFAULT 0, TransDate TEXT NOT NULL)"_s);
    c.Execute(ddl.createIndex(u"BILLING"_s, u"ixCompanyPaymentSeqNum"_s, u"tbCompanyPayment"_s, u"SeqNum"_s));
    c.Execute(ddl.createIndex(u"BILLING"_s, u"ixCompanyPaymentLine"_s, u"tbCompanyPayment"_s,
                              u"IdNum, RefNum, RevenueID, ItemID"_s));
    const QString reversal =
        ddl.createIndex(u"BILLING"_s, u"uxCompanyPaymentReversal"_s, u"tbCompanyPayment"_s, u"ReversalOf"_s,
                        u"ReversalOf IS NOT NULL"_s);
    c.Execute(QString(reversal).replace(u"CREATE INDEX"_s, u"CREATE UNIQUE INDEX"_s));

    // What the fund has paid of each registration's bill, kept by each payment and cancellation.
    c.Execute(u"CREATE TABLE BILLING.tbPDAFRegistration (IdNum TEXT PRIMARY KEY, HospNum TEXT NOT NULL, "
              u"PaidByFund "_s +
              ddl.money() + u" NOT NULL, UpdatedAt TEXT NOT NULL)"_s);
}

} // namespace

SchemaModule BillingSchema::module()
{
    return {u"BILLING"_s, {{1, createFirstTables}, {2, createFundTables}}};
}

} // namespace hospitaldb
