#pragma once

// The 31 positions of one stock-card movement, in their order, for DrugRecord::AppendStockCard.
// Written with designated initializers, the call reads like the positional list it is:
//   gDrug->Drug().AppendStockCard({.hospNum = hospNum, .idNum = idNum, ..., .discount = discount});
// Positions 19, 20, 21, 23 and 25 to 30 may be left out: the component's default for each of
// them is Null (none given).

#include "platform/ado/Variant.h"

#include <optional>

namespace his {

struct StockCardArgs
{
    ado::Variant hospNum;      // 1
    ado::Variant idNum;        // 2 admission or registration number
    ado::Variant itemCode;     // 3 required
    ado::Variant transDate;    // 4 "MM/dd/yyyy hh:mm" (or an ISO date and time), required
    ado::Variant refNum;       // 5 charge slip number
    ado::Variant quantity;     // 6 negative for a reversal
    ado::Variant unitCost;     // 7
    ado::Variant amount;       // 8
    ado::Variant userId;       // 9
    ado::Variant transType;    // 10
    ado::Variant remarks;      // 11
    ado::Variant locationId;   // 12
    ado::Variant requestNum;   // 13
    ado::Variant roomId;       // 14
    ado::Variant freeQuantity; // 15
    ado::Variant invCode;      // 16
    ado::Variant issueInvCode; // 17
    ado::Variant postFlag;     // 18
    std::optional<ado::Variant> doctorId = std::nullopt;    // 19
    std::optional<ado::Variant> lotNum = std::nullopt;      // 20
    std::optional<ado::Variant> expiryDate = std::nullopt;  // 21
    ado::Variant patientKind;                               // 22 "I" in-patient, "O" out-patient
    std::optional<ado::Variant> orderNum = std::nullopt;    // 23
    ado::Variant posted;                                    // 24
    std::optional<ado::Variant> returnRef = std::nullopt;   // 25
    std::optional<ado::Variant> returnDate = std::nullopt;  // 26
    std::optional<ado::Variant> receiptNum = std::nullopt;  // 27
    std::optional<ado::Variant> receiptDate = std::nullopt; // 28
    std::optional<ado::Variant> voidedBy = std::nullopt;    // 29
    std::optional<ado::Variant> voidedDate = std::nullopt;  // 30
    ado::Variant discount;                                  // 31 a number, or the text of one
};

} // namespace his
