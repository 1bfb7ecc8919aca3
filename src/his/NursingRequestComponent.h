#pragma once

#include "his/ReusedConnection.h"
#include "platform/ado/Recordset.h"

#include <QString>

namespace his {

// The nursing station's pending and processed request lists of an admission, read from its log
// book on a connection of the component's own.
class NursingRequestComponent
{
public:
    static constexpr auto Processed = "1";
    static constexpr auto Pending = "2";

    explicit NursingRequestComponent(QString serverName = {}) : m_serverName(std::move(serverName)) {}

    // The machine the component was created on; empty for the local machine.
    const QString &serverName() const { return m_serverName; }

    // type "2" the pending, "1" the processed requests, newest first, at the first row. The
    // admission number is used as given and left unchanged. Throws base::Error for another type
    // or when the connection cannot be opened.
    ado::Recordset GetRequests(const QString &connectionString, QString &idNum, const QString &type);

    // The component's own connection, empty before the first call.
    std::shared_ptr<ado::Connection> ownConnection() const { return m_connection.current(); }

private:
    QString m_serverName;
    ReusedConnection m_connection;
};

} // namespace his
