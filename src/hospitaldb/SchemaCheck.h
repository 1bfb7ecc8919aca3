#pragma once

#include "SchemaModule.h"

#include "platform/ado/ConnectionString.h"

#include <QList>
#include <QString>

namespace ado {
class Connection;
}

namespace hospitaldb {

// Compares the hospital databases' stored schema versions with the program's and tells, in
// words, why they cannot be used as intended: newer, older, not created, or some missing.
class SchemaCheck
{
public:
    enum class Intent {
        Use,     // every database current
        Create,  // a new place, or every database current
        Upgrade, // a new place, or every database current or older
    };

    // Empty when the databases allow what is intended.
    static QString problem(ado::Connection &connection, const QList<SchemaModule> &modules, Intent intent);
    // The same from the data folder's files alone, before a connection creates them (SQLite).
    static QString folderProblem(const ado::ConnectionString &settings, Intent intent);

private:
    static QString damaged(const QString &place, const QStringList &what);
    static QString notCreated(const QString &place);
};

} // namespace hospitaldb
