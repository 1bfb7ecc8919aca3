#pragma once

// One line of a charge save as the entry grid holds it, its amounts in whole cents.
#include "platform/base/Money.h"

#include <QString>

struct ChargeLine
{
    QString department;
    QString code;
    QString description;
    QString location;
    QString inventoryCode;
    int quantity = 0;
    base::Money amount;
    base::Money netAmount;
    base::Money discount;
};
