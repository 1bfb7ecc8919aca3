#pragma once

// The hospital's drug and supply master (BILLING..tbItemMaster) as the drug components read
// it: one item by code, by generic name, and the picker's search.

#include "platform/ado/Variant.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace ado {
class Connection;
}

namespace his {

class ItemMaster
{
public:
    struct Item
    {
        QString code;
        QString name;
        QString genericName;
        QString classificationName;
        bool inactive = false;
        ado::Variant sellingPriceIn;
        ado::Variant sellingPriceOut;
    };

    explicit ItemMaster(ado::Connection &connection) : m_connection(connection) {}

    // True when the connection is open and the item master can be read through it.
    static bool isReadable(const std::shared_ptr<ado::Connection> &connection);

    // The item with exactly this code; with a location, only when the item is kept there.
    std::optional<Item> find(const QString &code, const QString &location) const;
    // The first item, in generic-name order, whose generic name starts with the text (letter
    // case ignored).
    std::optional<Item> findGeneric(const QString &text) const;
    // Active items whose name or code starts with the text (letter case ignored), by name;
    // supplies only when asked, those kept at the location when one is given; at most `limit`.
    QList<Item> search(const QString &text, bool suppliesOnly, const QString &location, int limit) const;

private:
    ado::Connection &m_connection;
};

} // namespace his
