/*
 * Reads the item master with one shared SELECT, to which the methods append their own conditions,
 * passing values as bound parameters. itemAt turns a row into an Item; find and findGeneric take
 * the first row, while search walks through them all. An inactive item can come back from find and
 * findGeneric, so their callers must look at the flag; search leaves such items out.
 */
#include "his/ItemMaster.h"

#include "his/LikePattern.h"
#include "platform/ado/Connection.h"
#include "platform/base/Error.h"

using namespace Qt::StringLiterals;

namespace his {

namespace {

// itemAt reads these columns by position, so a change in their order or number must be made in
// both places.
const QString selectItems =
    u"SELECT i.ItemCode, i.ItemName, i.GenericName, i.ClassificationName, i.Inactive, "
    u"i.SellingPriceIn, i.SellingPriceOut FROM BILLING..tbItemMaster i"_s;
// Starts with AND, so it can only follow a WHERE, and it adds one placeholder. EXISTS lists an
// item once however many location rows match.
const QString keptAt = u" AND EXISTS (SELECT 1 FROM BILLING..tbItemLocation l "
                       u"WHERE l.ItemCode = i.ItemCode AND l.LocationCode = ?)"_s;

ItemMaster::Item itemAt(const ado::Recordset &rs)
{
    return {rs.Fields(0).Value().toText(), rs.Fields(1).Value().toText(), rs.Fields(2).Value().toText(),
            rs.Fields(3).Value().toText(), rs.Fields(4).Value().toBool(), rs.Fields(5).Value(),
            rs.Fields(6).Value()};
}

std::optional<ItemMaster::Item> first(const ado::Recordset &rs)
{
    if (rs.Eof())
        return std::nullopt;
    return itemAt(rs);
}

} // namespace

bool ItemMaster::isReadable(const std::shared_ptr<ado::Connection> &connection)
{
    if (!connection || !connection->isOpen())
        return false;
    try {
        // Only an error counts here; whether the query finds a row is ignored.
        connection->Execute(selectItems + u" WHERE i.ItemCode = ?"_s, {QString()});
    } catch (const base::Error &) {
        return false;
    }
    return true;
}

std::optional<ItemMaster::Item> ItemMaster::find(const QString &code, const QString &location) const
{
    QString sql = selectItems + u" WHERE i.ItemCode = ?"_s;
    QList<ado::Variant> parameters{code};
    if (!location.isEmpty()) {
        sql += keptAt;
        parameters << location;
    }
    return first(m_connection.Execute(sql, parameters));
}

std::optional<ItemMaster::Item> ItemMaster::findGeneric(const QString &text) const
{
    return first(m_connection.Execute(selectItems + u" WHERE upper(i.GenericName) LIKE ? ESCAPE '!' "
                                                    u"ORDER BY upper(i.GenericName), i.ItemCode LIMIT ?"_s,
                                      {like::startsWith(text.toUpper()), 1}));
}

QList<ItemMaster::Item> ItemMaster::search(const QString &text, bool suppliesOnly, const QString &location,
                                           int limit) const
{
    const QString pattern = like::startsWith(text.toUpper());
    // The brackets hold the OR together; without them the conditions joined by AND would bind to
    // the code match alone.
    QString sql = selectItems + u" WHERE (upper(i.ItemName) LIKE ? ESCAPE '!' OR upper(i.ItemCode) LIKE ? "
                                u"ESCAPE '!') AND i.Inactive = ?"_s;
    // Values must follow the order of the question marks: supplies kept at "21" with a limit of 51
    // give pattern, pattern, 0, "S", "21", 51.
    QList<ado::Variant> parameters{pattern, pattern, 0};
    if (suppliesOnly) {
        sql += u" AND i.ItemType = ?"_s;
        parameters << u"S"_s;
    }
    if (!location.isEmpty()) {
        sql += keptAt;
        parameters << location;
    }
    sql += u" ORDER BY upper(i.ItemName), i.ItemCode LIMIT ?"_s;
    parameters << limit;

    ado::Recordset rs = m_connection.Execute(sql, parameters);
    QList<Item> found;
    for (; !rs.Eof(); rs.MoveNext())
        found.append(itemAt(rs));
    return found;
}

} // namespace his
