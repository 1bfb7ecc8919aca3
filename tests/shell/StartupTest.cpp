// Start-up: department, login, the hospital's identity, the components and the main window.
#include "support/HisSettingsFile.h"
#include "support/WindowTest.h"

#include "his/CodeSearchComponent.h"
#include "his/ConfinementComponent.h"
#include "his/ConfinementResultsComponent.h"
#include "his/CurrentUserComponent.h"
#include "his/LoginWindow.h"
#include "his/NursingRequestComponent.h"
#include "his/NursingResultsComponent.h"
#include "his/PatientSearchComponent.h"
#include "his/RadiologySearchComponent.h"
#include "platform/ado/Connection.h"
#include "platform/forms/ModalRunner.h"
#include "platform/forms/MsgBox.h"
#include "program/modGlobals.h"
#include "shell/mdiVEKU.h"
#include "shell/modMain.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

using namespace modGlobals;

// Only RightPassword completes the login. Cancel goes through the button's handler, while
// CloseUndecided unloads the window without calling either button's handler, so both ways of
// leaving get tried.
enum class LoginAnswer { RightPassword, Cancel, CloseUndecided };

// The start-up logs in itself.
class StartupTest : public testsupport::WindowTest
{
protected:
    StartupTest() : WindowTest(Session::LoggedOut) {}

    void SetUp() override
    {
        // The base set-up runs first because db() is used on the next lines.
        WindowTest::SetUp();
        // These three values come back in the assertions as gCompany, gAddress1 and
        // gMtsServerName, so change them together.
        db().addHospitalInfo(QStringLiteral("Mercy General"), QStringLiteral("12 Rizal Ave"),
                             QStringLiteral("NURSESRV"));
        // Code 46 is the one SetDepartment() turns into CY, and 1001 with right-pass is what
        // answerLogin() types in.
        db().addUser(QStringLiteral("1001"), QStringLiteral("Ana Cruz"), {QStringLiteral("46")},
                     "right-pass");
        // Built from the connection string of this test's own database, so it can only be made
        // once that database exists.
        m_settings =
            std::make_unique<testsupport::HisSettingsFile>(db().connectionString(), QStringLiteral("dbhost"));
    }
    void TearDown() override
    {
        // Released in the reverse order of SetUp(), before the base class takes down what the
        // settings were built from.
        m_settings.reset();
        WindowTest::TearDown();
    }

    // Must be called before modMain::Main(), since it only registers what to do when frmLogin is
    // shown. The answer is captured by value because the script runs after this function has
    // returned. The cast is unchecked and relies on the form of that name being a LoginWindow.
    static void answerLogin(LoginAnswer answer)
    {
        forms::ModalRunner::setScript(QStringLiteral("frmLogin"), [answer](forms::Form &form) {
            auto &window = static_cast<his::LoginWindow &>(form);
            switch (answer) {
            case LoginAnswer::RightPassword:
                window.txtEmployeeCode->setText(QStringLiteral("1001"));
                window.txtPassword->setText(QStringLiteral("right-pass"));
                window.cmdOK_Click();
                break;
            case LoginAnswer::Cancel:
                window.cmdCancel_Click();
                break;
            case LoginAnswer::CloseUndecided:
                window.Unload();
                break;
            }
        });
    }

    // Leaves out gCurrentUser, which stays set even when nobody logs in. gConnection is asked for
    // the pointer it shares, as the test is whether a connection was assigned at all. A component
    // global that is not listed here goes unnoticed by the test of the abandoned login.
    static bool anyComponentBeyondLogin()
    {
        return gLabResultViewer || gKeyHelper || gPatient || gPatientSearch || gCodeSearch ||
               gRadiologySearch || gNursingRequest || gNursingResults || gConfinement ||
               gConfinementResults || gDrugList || gDrug || gSupplyList || gConnection.shared();
    }

    std::unique_ptr<testsupport::HisSettingsFile> m_settings;
};

TEST_P(StartupTest, LoginNotMadeEndsSilentlyWithOnlyTheLoginComponent)
{
    for (const LoginAnswer answer : {LoginAnswer::Cancel, LoginAnswer::CloseUndecided}) {
        // Without this reset, the gCurrentUser left by the Cancel round could satisfy the check
        // below in the CloseUndecided round.
        modGlobals::reset();
        answerLogin(answer);
        modMain::Main();
        ASSERT_NE(gCurrentUser, nullptr);
        // The code is expected although no login was made, so it has to reach the login component
        // independently of the answer.
        EXPECT_EQ(gCurrentUser->PasswordDeptCode(), QStringLiteral("46"));
        EXPECT_FALSE(anyComponentBeyondLogin());
        EXPECT_TRUE(gCompany.isEmpty());
        EXPECT_FALSE(mdiVEKU::instance().isLoaded());
        EXPECT_TRUE(forms::MsgBoxScript::shown().isEmpty());
    }
}

TEST_P(StartupTest, LoggedInStartUpConfiguresEveryComponentAndOpensTheMainWindow)
{
    answerLogin(LoginAnswer::RightPassword);
    modMain::Main();

    // The start-up ends with the department derived from code 46: CY, type D and the flag set.
    EXPECT_EQ(gDepartmentCode, QStringLiteral("CY"));
    EXPECT_EQ(gDeptType, QStringLiteral("D"));
    EXPECT_TRUE(gDeptFlag);
    EXPECT_EQ(gCompany, QStringLiteral("Mercy General"));
    EXPECT_EQ(gAddress1, QStringLiteral("12 Rizal Ave"));
    EXPECT_EQ(gMtsServerName, QStringLiteral("NURSESRV"));

    // ASSERT rather than EXPECT, because the lines below dereference several of these pointers and
    // must not run if one is null.
    ASSERT_TRUE(gCodeSearch && gRadiologySearch && gNursingRequest && gNursingResults && gConfinement &&
                gConfinementResults && gLabResultViewer && gKeyHelper && gPatient && gPatientSearch);
    // Code search and radiology search are expected to have an empty server name, whereas the four
    // nursing and confinement components get NURSESRV from the hospital's record.
    EXPECT_EQ(gCodeSearch->MTS_Server(), QString());
    EXPECT_TRUE(gCodeSearch->isInitialized());
    EXPECT_EQ(gCodeSearch->CompanyName(), QStringLiteral("Mercy General"));
    EXPECT_TRUE(gCodeSearch->SearchMode());
    // The component has to work on the connection of the logged-in user, not on one it opened for
    // itself.
    EXPECT_EQ(gCodeSearch->Connection(), gCurrentUser->SQLConnection());
    for (const QString &server : {gNursingRequest->serverName(), gNursingResults->serverName(),
                                  gConfinement->serverName(), gConfinementResults->serverName()})
        EXPECT_EQ(server, QStringLiteral("NURSESRV"));
    EXPECT_EQ(gRadiologySearch->serverName(), QString());
    EXPECT_TRUE(gRadiologySearch->isInitialized());
    EXPECT_EQ(gRadiologySearch->RevenueID(), QStringLiteral("CY"));
    EXPECT_EQ(gRadiologySearch->Hospital(), QStringLiteral("Mercy General"));
    EXPECT_EQ(gRadiologySearch->InitConnection(), gCurrentUser->SQLConnection());

    // Stops the test on a mismatch, since the next two checks go through gConnection.
    ASSERT_EQ(gConnection.shared(), gCurrentUser->SQLConnection());
    EXPECT_EQ(gConnection->CursorLocation(), ado::Connection::adUseClient);
    EXPECT_EQ(gConnection->DefaultDatabase(), QStringLiteral("CLINICAL_AREA"));
    EXPECT_TRUE(gAdmission && gPatientMaster);
    EXPECT_TRUE(gDrugList && gDrug && gSupplyList);
    // The two lists must be separate objects, so that one global does not merely alias the other.
    EXPECT_NE(gDrugList, gSupplyList);

    EXPECT_TRUE(mdiVEKU::instance().isVisible());
    EXPECT_EQ(mdiVEKU::instance().Caption(), QStringLiteral("ORVE: Vekutherm"));
}

TEST_P(StartupTest, PatientSearchThatCannotConnectEndsSilentlyAfterTheComponents)
{
    // The patient search works on the patient master; a database without it cannot serve it.
    connection().Execute(QStringLiteral("ALTER TABLE PATIENT_DATA..tbMaster RENAME TO tbMasterRetired"));
    // The table is already renamed at this point, so the login still succeeds and the start-up
    // fails only later, when the patient search connects.
    answerLogin(LoginAnswer::RightPassword);
    modMain::Main();

    // The components exist although the start-up stopped, while gConnection and gDrug are still
    // unset. This pins the order: components first, then the patient search's connection, then the
    // shared connection and the drug objects.
    EXPECT_TRUE(gLabResultViewer && gPatientSearch && gCodeSearch && gRadiologySearch && gConfinementResults);
    EXPECT_EQ(gConnection.shared(), nullptr);
    EXPECT_EQ(gDrug, nullptr);
    EXPECT_FALSE(mdiVEKU::instance().isLoaded());
    EXPECT_TRUE(forms::MsgBoxScript::shown().isEmpty());
}

// Runs each TEST_P above once per engine. The plain TESTs below take no engine and have no
// fixture, so they reset the globals themselves where they change them.
INSTANTIATE_TEST_SUITE_P(Engines, StartupTest, testsupport::allEngines(), testsupport::engineName);

// The rejected codes are near misses: another number, an empty code, the resulting department code
// CY, and 46 with a leading blank, which shows that the code is not trimmed before it is compared.
TEST(SetDepartment, OnlyTheUnitsCodeSetsTheDepartment)
{
    for (const QString &code :
         {QStringLiteral("47"), QString(), QStringLiteral("CY"), QStringLiteral(" 46")}) {
        modGlobals::reset();
        // Marker values tell "left alone" apart from "blanked": a SetDepartment() that cleared the
        // fields for a wrong code would fail here.
        gDepartmentCode = QStringLiteral("XX");
        gDeptType = QStringLiteral("Z");
        modMain::SetDepartment(code);
        EXPECT_EQ(gDepartmentCode, QStringLiteral("XX")) << qPrintable(code);
        EXPECT_EQ(gDeptType, QStringLiteral("Z"));
        EXPECT_FALSE(gDeptFlag);
    }
    modMain::SetDepartment(QStringLiteral("46"));
    EXPECT_EQ(gDepartmentCode, QStringLiteral("CY"));
    EXPECT_EQ(gDeptType, QStringLiteral("D"));
    EXPECT_TRUE(gDeptFlag);
    modGlobals::reset();
}

TEST(PatientSearchConnection, NoConnectionStringIsNullAndCountsAsFalse)
{
    his::PatientSearchComponent search;
    QString server = QStringLiteral("NURSESRV");
    const ado::Variant result = search.InitConnection(QString(), server);
    EXPECT_TRUE(result.isNull());
    EXPECT_FALSE(result.toBool());
    // With a connection string that leads nowhere, only the false outcome is required, not a Null,
    // so a caller can test both failures with toBool().
    EXPECT_FALSE(
        search.InitConnection(QStringLiteral("Engine=SQLite;Data Folder=/nonexistent"), server).toBool());
}

} // namespace
