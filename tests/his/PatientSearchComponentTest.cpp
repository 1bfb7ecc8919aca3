/*
 * Checks the patient search component and the two confinement components on a small set of
 * records. PatientSearchComponent has to be connected with InitConnection before it can load; it
 * then keeps the last admission and out-patient registration in objects that callers read, and a
 * failed search must empty them so that no earlier patient's data is left. The confinement
 * components keep no such order: they take the connection string with each call.
 */
#include "HisTest.h"

#include "his/ConfinementComponent.h"
#include "his/ConfinementResultsComponent.h"
#include "his/PatientSearchComponent.h"
#include "platform/base/Error.h"

using namespace Qt::StringLiterals;

namespace {

class PatientSearchComponentTest : public HisTest
{
protected:
    void SetUp() override
    {
        HisTest::SetUp();
        db().addPatient({.hospNum = u"H1"_s, .lastName = u"Reyes"_s, .firstName = u"Jose"_s, .sex = u"M"_s});
        // The birth place is stored with spaces around it on purpose; the load test expects them
        // back untouched.
        db().setPersonalData(
            {.hospNum = u"H1"_s, .birthPlace = u" San Pablo "_s, .spouse = u"Teresa Reyes"_s});
        db().addPatient({.hospNum = u"H2"_s, .lastName = u"Santos"_s});
        db().addAdmission({.idNum = u"300101"_s, .hospNum = u"H1"_s, .admDate = u"2025-01-04 14:20:00"_s});
        // Patient H1 has two stays, an admission and an earlier out-patient registration. H2 has
        // none and serves as the wrong patient.
        db().addOutPatient({.idNum = u"500051B"_s, .hospNum = u"H1"_s, .admDate = u"2024-12-02 10:00:00"_s});
    }
};

TEST_P(PatientSearchComponentTest, HoldsEmptyRecordsBeforeAnyLoad)
{
    // The nested records must exist from the start and answer with empty text, so that callers may
    // read through them before a search.
    const his::PatientSearchComponent component;
    EXPECT_EQ(component.Admission().Patient().Address().CompleteAddress(), QString());
    EXPECT_EQ(component.Admission().Patient().Spouse().SpouseName(), QString());
    EXPECT_EQ(component.Admission().AdmissionDate(), QString());
    EXPECT_EQ(component.PatientClass().clsOutPatient().IDNumber(), QString());
}

TEST_P(PatientSearchComponentTest, LoadsTheAdmissionAndForgetsItWhenTheNextIsNotFound)
{
    his::PatientSearchComponent component;
    // Searching before InitConnection is an error and not a "not found", which would be false.
    EXPECT_THROW(component.ValidateAdmission(u"300101"_s), base::Error);
    QString server;
    ASSERT_TRUE(component.InitConnection(db().connectionString(), server).toBool());

    ASSERT_TRUE(component.ValidateAdmission(u"300101"_s));
    EXPECT_EQ(component.Admission().HospitalNumber(), u"H1"_s);
    EXPECT_EQ(component.Admission().Patient().LastName(), u"Reyes"_s);
    EXPECT_EQ(component.Admission().Patient().BirthPlace(), u" San Pablo "_s);
    EXPECT_EQ(component.Admission().Patient().Spouse().SpouseName(), u"Teresa Reyes"_s);
    // The stored 2025-01-04 14:20:00 comes back as month, day, year and the time without seconds.
    EXPECT_EQ(component.Admission().AdmissionDate(), u"01/04/2025 14:20"_s);

    // Follows a successful load on the same component, so the empty values below prove that the
    // old record was cleared, nested ones included.
    EXPECT_FALSE(component.ValidateAdmission(u"999999"_s));
    EXPECT_EQ(component.Admission().HospitalNumber(), QString());
    EXPECT_EQ(component.Admission().Patient().Spouse().SpouseName(), QString());
}

TEST_P(PatientSearchComponentTest, OpensAnOutPatientRegistrationOfThatPatientOnly)
{
    his::PatientSearchComponent component;
    QString server;
    ASSERT_TRUE(component.InitConnection(db().connectionString(), server).toBool());
    his::OutPatientRegistration &registration = component.PatientClass().clsOutPatient();

    ASSERT_TRUE(registration.OpenOutPatient(u"500051B"_s, u"H1"_s));
    EXPECT_EQ(registration.IDNumber(), u"500051B"_s);
    EXPECT_EQ(registration.Patient().FirstName(), u"Jose"_s);
    // The registration exists but belongs to H1, so asking for it with H2 must fail and clear what
    // the call above had loaded.
    EXPECT_FALSE(registration.OpenOutPatient(u"500051B"_s, u"H2"_s));
    EXPECT_EQ(registration.IDNumber(), QString());
}

TEST_P(PatientSearchComponentTest, ConfinementComponentsWorkOnTheConnectionStringGiven)
{
    db().addMedication({.idNum = u"300101"_s, .drugName = u"Paracetamol"_s});
    his::ConfinementComponent confinement;
    his::ConfinementResultsComponent results;

    // The space after H1 must not matter. Without a date both stays are listed, and the admission
    // of January 2025 comes before the registration of December 2024.
    ado::Recordset stays = confinement.GetConfinementPeriod(db().connectionString(), u"H1 "_s, QString());
    ASSERT_EQ(stays.RecordCount(), 2);
    EXPECT_EQ(stays.Fields(u"Admision No."_s).Value().toText(), u"300101"_s);
    // With a date only the stay that began then is returned: 12/02/2024 10:00 is the registration
    // stored as 2024-12-02 10:00:00.
    stays = confinement.GetConfinementPeriod(db().connectionString(), u"H1"_s, u"12/02/2024 10:00"_s);
    ASSERT_EQ(stays.RecordCount(), 1);
    EXPECT_EQ(stays.Fields(u"Admision No."_s).Value().toText(), u"500051B"_s);

    const ado::Recordset medications =
        results.GetConfinementResults(db().connectionString(), u"300101"_s, u"1"_s);
    ASSERT_EQ(medications.RecordCount(), 1);
    EXPECT_EQ(medications.Fields(u"Drug Name"_s).Value().toText(), u"Paracetamol"_s);
    // The folder does not exist, so the failed opening must reach the caller as an error and not
    // as an empty list.
    EXPECT_THROW(
        confinement.GetConfinementPeriod(u"Engine=SQLite;Data Folder=/nonexistent/veku"_s, u"H1"_s, {}),
        base::Error);
}

INSTANTIATE_TEST_SUITE_P(Engines, PatientSearchComponentTest, testsupport::allEngines(),
                         testsupport::engineName);

} // namespace
