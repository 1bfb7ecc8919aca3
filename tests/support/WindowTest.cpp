/*
 * Brings process-wide state, database and session into a known condition around each window test.
 * SetUp() resets the state, switches on scripted windows and message boxes, creates the database
 * and logs in if the test asks for it; TearDown() undoes this in an order set by who still uses
 * what.
 */
#include "WindowTest.h"

#include "his/CurrentUserComponent.h"
#include "his/DrugListComponent.h"
#include "platform/ado/Connection.h"
#include "platform/forms/DefaultInstances.h"
#include "platform/forms/Form.h"
#include "platform/forms/ModalRunner.h"
#include "platform/forms/MsgBox.h"
#include "platform/report/CRViewer.h"
#include "platform/report/ReportConnections.h"
#include "program/modGlobals.h"
#include "program/modMain.h"

#include <QCoreApplication>
#include <QEvent>

namespace testsupport {

using namespace modGlobals;
using namespace Qt::StringLiterals;

void WindowTest::SetUp()
{
    // Has to come first: the reset also switches off the test mode and the message box script that
    // the next lines switch on.
    resetProcessState();
    forms::ModalRunner::setTestMode(true);
    forms::MsgBoxScript::enable();
    m_db = std::make_unique<fixture::HospitalDatabase>(GetParam());
    if (m_session == Session::LoggedIn) {
        m_db->addHospitalInfo();
        logIn();
    }
}

void WindowTest::TearDown()
{
    // The windows and components first: they hold connections the database must outlive.
    resetProcessState();
    // Last spy first: each puts back what it found, which may be an earlier spy.
    while (!m_spies.empty())
        m_spies.pop_back();
    m_db.reset();
}

void WindowTest::setHospitalInfo(const QString &company, const QString &address1,
                                 const QString &mtsServerName)
{
    connection().Execute(
        u"UPDATE PATIENT_DATA..tbHospitalInfo SET Company = ?, address1 = ?, MtsServerName = ?"_s,
        {company, address1, mtsServerName});
    logIn();
}

ProcedureSpy &WindowTest::spyOn(const QString &database, const QString &procedure)
{
    // The spy lives on the heap, so the returned reference stays valid when the vector grows.
    return *m_spies.emplace_back(std::make_unique<ProcedureSpy>(database, procedure));
}

void WindowTest::resetProcessState()
{
    forms::DefaultInstances::destroyAll();
    forms::Form::setMdiArea(nullptr);
    // Deletes objects waiting from deleteLater() now, rather than when an event loop next runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    report::CRViewer::setDefaultPrintDialog({});
    // A report's kept connection must not outlive the test's database.
    report::ReportConnections::instance().closeAll();
    his::DrugListComponent::forgetLastConnected();
    modGlobals::reset();
    forms::ModalRunner::clearScripts();
    forms::ModalRunner::setTestMode(false);
    forms::MsgBoxScript::disable();
    forms::MsgBoxScript::clear();
}

void WindowTest::logIn()
{
    modGlobals::reset();
    modMain::SetDepartment(u"46"_s);
    gCurrentUser =
        his::CurrentUserComponent::forSession(m_db->connection(), u"1001"_s, u"Test Nurse"_s, u"localhost"_s);
    gCurrentUser->setPasswordDeptCode(u"46"_s);
    // A fatal failure leaves only this function. During SetUp() it makes GoogleTest skip the test
    // body; through setHospitalInfo() the test carries on.
    ASSERT_TRUE(modMain::StartSession());
}

} // namespace testsupport
