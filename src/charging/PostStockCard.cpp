/*
 * Builds a stock-card record from a patient's charge and hands it to the shared drug component.
 * PostStockCard stamps one movement with the current time and writes it at once; StockCardMovement
 * just builds the record, so that a caller can gather several under one stamp. Both read the
 * employee code from the current user, so the session globals must be set first.
 */
#include "charging/PostStockCard.h"

#include "his/CurrentUserComponent.h"
#include "his/DrugComponent.h"
#include "program/modGlobals.h"

using namespace Qt::StringLiterals;

namespace modMain {

void PostStockCard(const QString &inventoryCode, const QString &hospNum, const QString &idNum,
                   const QString &itemCode, const QString &chargeSlipNo, int quantity, base::Money amount,
                   const QString &remarks, const QString &location, const QString &roomId,
                   base::Money discount, qint16 posted)
{
    modGlobals::gDrug->Drug().AppendStockCard(
        StockCardMovement(inventoryCode, hospNum, idNum, itemCode, chargeSlipNo, quantity, amount, remarks,
                          location, roomId, discount, posted, QDateTime::currentDateTime()));
}

his::StockCardArgs StockCardMovement(const QString &inventoryCode, const QString &hospNum,
                                     const QString &idNum, const QString &itemCode,
                                     const QString &chargeSlipNo, int quantity, base::Money amount,
                                     const QString &remarks, const QString &location, const QString &roomId,
                                     base::Money discount, qint16 posted, const QDateTime &stamp)
{
    // The patient kind comes from the form of the number: "1234" parses and gives "I", while
    // "0001B" or an empty number does not and gives "O". Blanks are trimmed for this test alone;
    // the record keeps idNum as passed.
    bool numeric = false;
    idNum.trimmed().toLongLong(&numeric);
    return {.hospNum = hospNum,
            .idNum = idNum,
            .itemCode = itemCode,
            .transDate = stamp.toString(u"MM/dd/yyyy HH:mm"_s),
            .refNum = chargeSlipNo,
            .quantity = quantity,
            .unitCost = 0,
            .amount = amount.toDouble(),
            .userId = modGlobals::gCurrentUser->EmployeeCode(),
            .transType = u"PRN"_s,
            .remarks = remarks,
            .locationId = location,
            .requestNum = QString(),
            .roomId = roomId,
            .freeQuantity = 0,
            .invCode = inventoryCode,
            .issueInvCode = inventoryCode,
            .postFlag = u"*"_s,
            .patientKind = numeric ? u"I"_s : u"O"_s,
            .posted = static_cast<int>(posted),
            .discount = discount.toPlainString()};
}

} // namespace modMain
