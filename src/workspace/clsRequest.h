#pragma once

#include "platform/ado/Recordset.h"

#include <QString>

#include <memory>

namespace ado {
class Connection;
}

// The unit's request lists of an admission: "1" processed, "2" pending, "3" waiting for their
// result, "4" the vital signs; in one recordset the instance keeps and hands out again on every
// fetch. The procedures run in the connection's default database.
class clsRequest
{
public:
    clsRequest() = default;
    ~clsRequest();
    clsRequest(const clsRequest &) = delete;
    clsRequest &operator=(const clsRequest &) = delete;

    // Closes the instance's recordset, then opens it on the type's procedure. Throws
    // base::Error for another type (the recordset is left as it was) or a failing statement
    // (the recordset stays closed).
    std::shared_ptr<ado::Recordset> GetRequests(ado::Connection &connection, const QString &idNum,
                                                const QString &type);
    std::shared_ptr<ado::Recordset> GetRequests(const std::shared_ptr<ado::Connection> &connection,
                                                const QString &idNum, const QString &type);
    // Closes the recordset when it is open; otherwise does nothing.
    void CloseRecordset();

private:
    std::shared_ptr<ado::Recordset> rsRequests;
};
