#pragma once

// Posts one inventory movement of a patient through the drug component.
#include "his/StockCardArgs.h"
#include "platform/base/Money.h"

#include <QDateTime>
#include <QString>

namespace modMain {

void PostStockCard(const QString &inventoryCode, const QString &hospNum, const QString &idNum,
                   const QString &itemCode, const QString &chargeSlipNo, int quantity, base::Money amount,
                   const QString &remarks, const QString &location, const QString &roomId,
                   base::Money discount, qint16 posted);

// The movement PostStockCard posts, stamped with the given time, for a save that posts the
// movements of all its lines at once.
his::StockCardArgs StockCardMovement(const QString &inventoryCode, const QString &hospNum,
                                     const QString &idNum, const QString &itemCode,
                                     const QString &chargeSlipNo, int quantity, base::Money amount,
                                     const QString &remarks, const QString &location, const QString &roomId,
                                     base::Money discount, qint16 posted, const QDateTime &stamp);

} // namespace modMain
