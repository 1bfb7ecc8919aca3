/*
 * Gives each test a database of the engine under test, and closes the connection before the
 * database it leads to is destroyed.
 */
#include "EngineTest.h"

namespace testsupport {

void EngineTest::SetUp()
{
    m_database = std::make_unique<TempDatabase>(GetParam());
    m_connection = m_database->connect();
}

void EngineTest::TearDown()
{
    m_connection.reset();
    m_database.reset();
}

std::string engineName(const testing::TestParamInfo<ado::ConnectionString::Engine> &info)
{
    return info.param == ado::ConnectionString::Engine::Sqlite ? "SQLite" : "PostgreSQL";
}

} // namespace testsupport
