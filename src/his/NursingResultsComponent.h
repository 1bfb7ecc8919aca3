#pragma once

#include "his/ReusedConnection.h"
#include "platform/ado/Recordset.h"

#include <QString>

#include <memory>

namespace ado {
class Connection;
}

namespace his {

// The nursing station's radiology result lists of an admission: X-ray "1", ultrasound "2" and
// CT "3", newest first, on the caller's connection or on one of the component's own.
class NursingResultsComponent
{
public:
    static constexpr auto Xray = "1";
    static constexpr auto Ultrasound = "2";
    static constexpr auto CT = "3";

    explicit NursingResultsComponent(QString serverName = {}) : m_serverName(std::move(serverName)) {}

    // The machine the component was created on; empty for the local machine.
    const QString &serverName() const { return m_serverName; }

    // The admission number is trimmed before the look-up. Throws base::Error for another type
    // or when there is no usable connection.
    ado::Recordset GetResults(const QString &connectionString, const QString &idNum, const QString &type);
    ado::Recordset GetResults(const std::shared_ptr<ado::Connection> &connection, const QString &idNum,
                              const QString &type);

    // The component's own connection, empty before the first call by connection string.
    std::shared_ptr<ado::Connection> ownConnection() const { return m_connection.current(); }

    // The procedure that lists results of the type; throws base::Error for an unknown type.
    static QString procedureFor(const QString &type);

private:
    static ado::Recordset fetch(ado::Connection &connection, const QString &procedure, const QString &idNum);

    QString m_serverName;
    ReusedConnection m_connection;
};

} // namespace his
