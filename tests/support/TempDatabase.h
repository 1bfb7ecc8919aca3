#pragma once

// A fresh, empty place for one test's hospital databases, dropped at the end: a temporary data
// folder on SQLite, a new database with empty schemas in the test cluster on PostgreSQL.

#include "platform/ado/Connection.h"
#include "platform/ado/ConnectionString.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace testsupport {

class TempDatabase
{
public:
    explicit TempDatabase(ado::ConnectionString::Engine engine);
    ~TempDatabase();
    TempDatabase(const TempDatabase &) = delete;
    TempDatabase &operator=(const TempDatabase &) = delete;

    ado::ConnectionString::Engine engine() const { return m_settings.engine; }
    QString connectionString() const { return m_settings.toString(); }
    const ado::ConnectionString &settings() const { return m_settings; }
    // A new connection to it, open.
    std::unique_ptr<ado::Connection> connect() const;

private:
    static ado::ConnectionString clusterDatabase(const QString &name);

    ado::ConnectionString m_settings;
    std::unique_ptr<QTemporaryDir> m_folder;
};

} // namespace testsupport
