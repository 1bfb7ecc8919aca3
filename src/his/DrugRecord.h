#pragma once

// The drug component's item record: looks one item up by code, describes the item found
// (code, name, status, prices, generic name) and posts stock-card movements.

#include "his/DrugGeneric.h"
#include "his/DrugInvent.h"
#include "his/StockCardArgs.h"

#include <QList>
#include <QString>

#include <memory>

namespace ado {
class Connection;
}

namespace his {

class DrugRecord
{
public:
    void setConnection(std::shared_ptr<ado::Connection> connection);

    // Looks the item up by its code (blanks around it ignored); with a location, only an item
    // kept at that location is found ("21" is the central supply). True: the record now
    // describes the item; false: the record is empty. Takes the code and location as typed or
    // as variables the caller goes on using: nothing is written back.
    bool SearchDrug(const QString &code, const QString &location = {});

    // The code as the item master holds it.
    const QString &DrugCode() const { return m_code; }
    const QString &DrugName() const { return m_name; }
    // True: the item is inactive and must not be requested.
    bool Status() const { return m_inactive; }
    const DrugInvent &Invent() const { return m_invent; }
    DrugGeneric &Generic() { return m_generic; }

    // Posts one inventory movement (see StockCardArgs for the positions and the defaults).
    void AppendStockCard(const StockCardArgs &args);
    // The movements of one posting at once, in their order (see StockCard::append).
    void AppendStockCards(const QList<StockCardArgs> &movements);

private:
    ado::Connection &connection() const;

    std::shared_ptr<ado::Connection> m_connection;
    QString m_code;
    QString m_name;
    bool m_inactive = false;
    DrugInvent m_invent;
    DrugGeneric m_generic;
};

} // namespace his
