#pragma once

// The drug list component's picker: active items of the item master, searched by name or
// code as the user types, optionally supplies only and only those kept at one location.

#include "his/PickerWindow.h"

namespace ado {
class Connection;
}

namespace his {

class DrugPicker : public PickerWindow
{
    Q_OBJECT

public:
    struct Filter
    {
        bool suppliesOnly = false;
        QString location; // empty: every location
        bool showPrices = false;
    };

    DrugPicker(ado::Connection &connection, const QString &title, Filter filter, QWidget *parent = nullptr);

protected:
    void addColumns(controls::ColumnHeaders &headers) override;
    bool fillList(const QString &text) override;

private:
    ado::Connection &m_connection;
    Filter m_filter;
};

} // namespace his
