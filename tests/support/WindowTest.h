#pragma once

// Base of the window tests, on the engine the test is instantiated for (see tests/README.md):
// a fresh hospital database with only the rows the test adds, a nurse logged in without the
// dialog and the session opened as start-up opens it, modal windows and message boxes scripted,
// and every piece of process-wide state put back before and after each test.

#include "EngineTest.h"
#include "Printers.h"
#include "ProcedureSpy.h"

#include "fixture/HospitalDatabase.h"

#include "platform/ado/ConnectionString.h"
#include "platform/forms/ModalRunner.h"
#include "platform/forms/MsgBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace testsupport {

class WindowTest : public testing::TestWithParam<ado::ConnectionString::Engine>
{
public:
    // LoggedOut opens no session: the test logs in itself (the login and start-up tests) or needs
    // none.
    enum class Session { LoggedIn, LoggedOut };

protected:
    explicit WindowTest(Session session = Session::LoggedIn) : m_session(session) {}

    void SetUp() override;
    void TearDown() override;

    bool isSqlite() const { return GetParam() == ado::ConnectionString::Engine::Sqlite; }
    fixture::HospitalDatabase &db() { return *m_db; }
    ado::Connection &connection() { return *m_db->connection(); }

    // The hospital's identity (logged in, the database holds "Test Hospital"), then the session
    // opened again so that it reaches the globals and the components as at start-up.
    void setHospitalInfo(const QString &company, const QString &address1,
                         const QString &mtsServerName = QString());

    // Spies on a registered procedure until the test ends.
    ProcedureSpy &spyOn(const QString &database, const QString &procedure);

    // Puts every piece of process-wide state back as the process starts with it.
    static void resetProcessState();

private:
    void logIn();

    Session m_session;
    std::unique_ptr<fixture::HospitalDatabase> m_db;
    std::vector<std::unique_ptr<ProcedureSpy>> m_spies;
};

} // namespace testsupport
