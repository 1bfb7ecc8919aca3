#pragma once

#include <QString>

namespace ado {
class Recordset;
}

// Checks a department (revenue) code typed in an entry grid, offers the search dialog when the
// text does not single one department out, and describes the department taken.
class clsRevenueCode
{
public:
    // True when a department was taken, for the code or for the one picked in the dialog; the
    // properties then describe it. False (the properties as they were) when there is none or
    // the dialog was cancelled.
    bool ValidateRevenue(const QString &code);

    const QString &RevenueID() const { return m_revenueId; }
    const QString &Revenue() const { return m_revenue; }
    const QString &WithItems() const { return m_withItems; }
    bool SearchInventory() const { return m_searchInventory; }
    const QString &LocationID() const { return m_locationId; }
    const QString &InventoryCode() const { return m_inventoryCode; }

private:
    void take(const ado::Recordset &row);

    QString m_revenueId;
    QString m_revenue;
    QString m_withItems;
    bool m_searchInventory = false;
    QString m_locationId;
    QString m_inventoryCode;
};
