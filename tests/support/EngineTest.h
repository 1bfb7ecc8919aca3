#pragma once

// Base of the tests that run on both engines (see tests/README.md): each test gets a fresh
// TempDatabase of its engine and an open connection to it.

#include "Printers.h"
#include "TempDatabase.h"

#include "platform/ado/Connection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace testsupport {

class EngineTest : public testing::TestWithParam<ado::ConnectionString::Engine>
{
protected:
    void SetUp() override;
    void TearDown() override;

    ado::ConnectionString::Engine engine() const { return GetParam(); }
    bool isSqlite() const { return GetParam() == ado::ConnectionString::Engine::Sqlite; }
    TempDatabase &database() { return *m_database; }
    ado::Connection &connection() { return *m_connection; }

private:
    std::unique_ptr<TempDatabase> m_database;
    std::unique_ptr<ado::Connection> m_connection;
};

inline auto allEngines()
{
    return testing::Values(ado::ConnectionString::Engine::Sqlite, ado::ConnectionString::Engine::Postgres);
}

// "SQLite" or "PostgreSQL", for the test names.
std::string engineName(const testing::TestParamInfo<ado::ConnectionString::Engine> &info);

} // namespace testsupport
