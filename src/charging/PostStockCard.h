#pragma once

// Posts one inventory movement of a patient through the drug component.
#include "platform/base/Money.h"

#include <QString>

namespace modMain {

void PostStockCard(const QString &inventoryCode, const QString &hospNum, const QString &idNum,
                   const QString &itemCode, const QString &chargeSlipNo, int quantity, base::Money amount,
                   const QString &remarks, const QString &location, const QString &roomId,
                   base::Money discount, qint16 posted);

} // namespace modMain
