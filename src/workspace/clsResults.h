#pragma once

#include "platform/ado/Recordset.h"

#include <QString>

#include <memory>

namespace ado {
class Connection;
}

// The radiology result lists of an admission from the nursing station: X-ray "1", ultrasound
// "2", CT "3", in one recordset the instance keeps and hands out again on every fetch.
class clsResults
{
public:
    clsResults() = default;
    ~clsResults();
    clsResults(const clsResults &) = delete;
    clsResults &operator=(const clsResults &) = delete;

    // Closes the instance's recordset, then opens it on the type's procedure. Throws
    // base::Error for another type (the recordset is left as it was) or a failing statement
    // (the recordset stays closed).
    std::shared_ptr<ado::Recordset> GetResults(ado::Connection &connection, const QString &idNum,
                                               const QString &type);
    std::shared_ptr<ado::Recordset> GetResults(const std::shared_ptr<ado::Connection> &connection,
                                               const QString &idNum, const QString &type);
    // Closes the recordset when it is open; otherwise does nothing.
    void CloseRecordset();

private:
    std::shared_ptr<ado::Recordset> rsResults;
};
