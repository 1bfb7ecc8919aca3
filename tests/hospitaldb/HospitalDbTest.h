#pragma once

// Base of the hospital database tests: a fresh hospital database of the engine the test is
// instantiated for.

#include "fixture/HospitalDatabase.h"
#include "support/EngineTest.h"
#include "support/Printers.h"

#include "platform/ado/Connection.h"

#include <gtest/gtest.h>

#include <memory>

class HospitalDbTest : public testing::TestWithParam<ado::ConnectionString::Engine>
{
protected:
    void SetUp() override { m_db = std::make_unique<fixture::HospitalDatabase>(GetParam()); }
    void TearDown() override { m_db.reset(); }

    fixture::HospitalDatabase &db() { return *m_db; }
    ado::Connection &connection() { return *m_db->connection(); }

private:
    std::unique_ptr<fixture::HospitalDatabase> m_db;
};

#define VEKU_ON_BOTH_ENGINES(Suite)                                                                          \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, testsupport::allEngines(), testsupport::engineName)
