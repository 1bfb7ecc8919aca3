/*
 * Supplies the columns and rows of a picker window from an item-master search. The filter fixed at
 * construction governs both, so the price column and the price sub-item must depend on the same
 * condition.
 */
#include "his/DrugPicker.h"

#include "his/ItemMaster.h"
#include "platform/ado/Convert.h"
#include "platform/controls/ListView.h"

namespace his {

DrugPicker::DrugPicker(ado::Connection &connection, const QString &title, Filter filter, QWidget *parent)
    : PickerWindow(parent), m_connection(connection), m_filter(std::move(filter))
{
    setObjectName(QStringLiteral("frmDrugList"));
    setCaption(title);
}

void DrugPicker::addColumns(controls::ColumnHeaders &headers)
{
    headers.Add({}, QStringLiteral(" Code"), 1200);
    headers.Add({}, QStringLiteral(" Description"), 5200);
    if (m_filter.showPrices)
        headers.Add({}, QStringLiteral(" Unit Price"), 1300, controls::ColumnHeader::lvwColumnRight);
}

bool DrugPicker::fillList(const QString &text)
{
    // One row more than may be shown is asked for, only to learn whether the list is cut short.
    // Were MaxRows 3 and 5 items matched, 4 would come back, 3 would be listed and the result
    // would be true.
    const QList<ItemMaster::Item> found =
        ItemMaster(m_connection)
            .search(text.trimmed(), m_filter.suppliesOnly, m_filter.location, MaxRows + 1);
    controls::ListItems &items = lvwList->ListItems();
    for (qsizetype i = 0; i < found.size() && i < MaxRows; ++i) {
        const ItemMaster::Item &item = found.at(i);
        controls::ListItem *row = items.Add(item.code, item.code);
        row->setSubItems(1, item.name);
        if (m_filter.showPrices)
            row->setSubItems(2, ado::convert::fixed2(item.sellingPriceOut.toDouble()));
    }
    return found.size() > MaxRows;
}

} // namespace his
