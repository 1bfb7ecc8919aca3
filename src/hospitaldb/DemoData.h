#pragma once

#include <QByteArray>
#include <QStringList>

namespace ado {
class Connection;
}

namespace hospitaldb {

// The small, always identical demo hospital: its identity row, patients of every kind with
// current and past registrations, the unit's registrations, visits and posted charges, drugs
// and supplies.
class DemoData
{
public:
    // Loads every demo row in one transaction; the schema must be current.
    static void load(ado::Connection &connection);
    // The demo users, all with the one password given.
    static void addUsers(ado::Connection &connection, const QByteArray &password);
    static QStringList userCodes();
    // True when the database already holds a hospital (demo or not).
    static bool hasHospital(ado::Connection &connection);
};

} // namespace hospitaldb
