#include "charging/PostStockCard.h"

#include "his/CurrentUserComponent.h"
#include "his/DrugComponent.h"
#include "program/modGlobals.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace modMain {

void PostStockCard(const QString &inventoryCode, const QString &hospNum, const QString &idNum,
                   const QString &itemCode, const QString &chargeSlipNo, int quantity, base::Money amount,
                   const QString &remarks, const QString &location, const QString &roomId,
                   base::Money discount, qint16 posted)
{
    bool numeric = false;
    idNum.trimmed().toLongLong(&numeric);
    const QString stamp = QDateTime::currentDateTime().toString(u"MM/dd/yyyy HH:mm"_s);
    modGlobals::gDrug->Drug().AppendStockCard({.hospNum = hospNum,
                                               .idNum = idNum,
                                               .itemCode = itemCode,
                                               .transDate = stamp,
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
                                               .discount = discount.toPlainString()});
}

} // namespace modMain
