/*
 * Checks the radiology patient search, which turns a typed number or name into a filled patient
 * record. PatientListing first looks for an exact registration number in the listing chosen by its
 * code, 204 for out-patients and 205 for in-patients; only if there is none does it open the
 * picker, where the user searches and selects or cancels. The number is passed by reference and
 * replaced by the picked one. Tests that expect the picker register a script for it beforehand,
 * and the others check that it was not shown.
 */
#include "HisTest.h"

#include "his/RadiologyPatientPicker.h"
#include "his/RadiologySearchComponent.h"
#include "platform/base/Error.h"

#include <QCheckBox>
#include <QLineEdit>

using his::PatientRecord;
using his::RadiologyPatientPicker;
using his::RadiologySearchComponent;

namespace {

// The name under which the picker is scripted and its showings are counted.
const QString pickerName = QStringLiteral("frmRadiologyPatientListing");

// The records are chosen so that the tests can tell apart open and closed, out-patient and
// in-patient, and two last names with the same beginning, GARCES and GARCIA.
class RadiologySearchTest : public HisTest
{
protected:
    void SetUp() override
    {
        HisTest::SetUp();
        db().addPatient({.hospNum = QStringLiteral("1000001"),
                         .lastName = QStringLiteral("DELA CRUZ"),
                         .firstName = QStringLiteral("MARIA"),
                         .middleName = QStringLiteral("SANTOS"),
                         .sex = QStringLiteral("F"),
                         .birthDate = QStringLiteral("1961-05-20")});
        db().addPatient({.hospNum = QStringLiteral("1000002"),
                         .lastName = QStringLiteral("GARCIA"),
                         .firstName = QStringLiteral("JOSE"),
                         .middleName = QStringLiteral("REYES"),
                         .sex = QStringLiteral("M"),
                         .birthDate = QStringLiteral("1970-01-01")});
        db().addPatient({.hospNum = QStringLiteral("1000003"),
                         .lastName = QStringLiteral("GARCES"),
                         .firstName = QStringLiteral("ANA"),
                         .middleName = QStringLiteral("LIM"),
                         .sex = QStringLiteral("F"),
                         .birthDate = QStringLiteral("1980-03-15")});

        // The only open registration of this patient; the next one has a discharge date and counts
        // as closed.
        db().addOutPatient({.idNum = QStringLiteral("500101B"),
                            .hospNum = QStringLiteral("1000001"),
                            .admDate = QStringLiteral("2025-01-06 08:15:00"),
                            .age = QStringLiteral("63"),
                            .accountNum = QStringLiteral("A-0002"),
                            .company = QStringLiteral("Eastport Teachers Fund")});
        db().addOutPatient({.idNum = QStringLiteral("500050B"),
                            .hospNum = QStringLiteral("1000001"),
                            .admDate = QStringLiteral("2024-11-12 09:30:00"),
                            .dischargeDate = QStringLiteral("2024-11-12 16:00:00"),
                            .age = QStringLiteral("63")});
        db().addOutPatient({.idNum = QStringLiteral("500102B"),
                            .hospNum = QStringLiteral("1000002"),
                            .admDate = QStringLiteral("2025-01-07 10:00:00")});
        // Patient type E makes this an emergency registration. It has no age, so the age must be
        // worked out from the birth date.
        db().addOutPatient({.idNum = QStringLiteral("700101B"),
                            .hospNum = QStringLiteral("1000003"),
                            .patientType = QStringLiteral("E"),
                            .admDate = QStringLiteral("2025-01-06 02:50:00")});
        // Also without an age, unlike the discharged admission below, which has 44 recorded.
        db().addAdmission({.idNum = QStringLiteral("300101"),
                           .hospNum = QStringLiteral("1000002"),
                           .admDate = QStringLiteral("2025-01-04 14:20:00"),
                           .roomId = QStringLiteral("W3-12"),
                           .roomClassId = QStringLiteral("WARD"),
                           .accountNum = QStringLiteral("A-0001"),
                           .company = QStringLiteral("PhilCare Health")});
        db().addAdmission({.idNum = QStringLiteral("300050"),
                           .hospNum = QStringLiteral("1000003"),
                           .admDate = QStringLiteral("2024-09-10 22:40:00"),
                           .dischargeDate = QStringLiteral("2024-09-18 10:00:00"),
                           .roomId = QStringLiteral("W1-03"),
                           .age = QStringLiteral("44")});

        // The component's records are set up first and the connection is given after that; the
        // tests start from this state.
        search.Initialize_Classes();
        search.setInitConnection(db().connection());
    }

    // Registers the picker's script; it receives the picker as the component shows it.
    static void onPicker(std::function<void(RadiologyPatientPicker &)> script)
    {
        // The script is moved into the registered function, as it runs only later, when
        // PatientListing opens the picker. The cast to a reference throws if another kind of form
        // turns up under this name.
        forms::ModalRunner::setScript(pickerName, [script = std::move(script)](forms::Form &form) {
            script(dynamic_cast<RadiologyPatientPicker &>(form));
        });
    }

    RadiologySearchComponent search;
};

TEST_P(RadiologySearchTest, OutPatientNumberFillsTheWholeRecordWithoutAPicker)
{
    QString idNum = QStringLiteral("500101B");
    // The third argument decides whether the picker would start with closed registrations listed;
    // it has no effect on an exact match like this one.
    EXPECT_TRUE(search.PatientListing(idNum, 204, false).toBool());

    EXPECT_EQ(idNum, QStringLiteral("500101B"));
    EXPECT_EQ(forms::ModalRunner::shownCount(pickerName), 0);
    const PatientRecord &p = search.Outpatient();
    EXPECT_EQ(p.HospitalNumber(), QStringLiteral("1000001"));
    EXPECT_EQ(p.IDNumber(), QStringLiteral("500101B"));
    EXPECT_EQ(p.LastName(), QStringLiteral("DELA CRUZ"));
    EXPECT_EQ(p.FirstName(), QStringLiteral("MARIA"));
    EXPECT_EQ(p.MiddleName(), QStringLiteral("SANTOS"));
    EXPECT_EQ(p.Age(), QStringLiteral("63"));
    EXPECT_EQ(p.Sex(), QStringLiteral("F"));
    EXPECT_EQ(p.AccountNum(), QStringLiteral("A-0002"));
    EXPECT_EQ(p.Company(), QStringLiteral("Eastport Teachers Fund"));
    // An out-patient has no room of his own, so the record says OPD, and the room class stays
    // empty.
    EXPECT_EQ(p.roomid(), QStringLiteral("OPD"));
    EXPECT_EQ(p.RoomClassID(), QString());
    EXPECT_EQ(p.BillingDate(), QString()) << "the account is open";
}

TEST_P(RadiologySearchTest, InPatientNumberFillsTheInPatientRecord)
{
    QString idNum = QStringLiteral("300101");
    EXPECT_TRUE(search.PatientListing(idNum, 205, false).toBool());

    EXPECT_EQ(forms::ModalRunner::shownCount(pickerName), 0);
    const PatientRecord &p = search.Inpatient();
    EXPECT_EQ(p.HospitalNumber(), QStringLiteral("1000002"));
    EXPECT_EQ(p.IDNumber(), QStringLiteral("300101"));
    EXPECT_EQ(p.LastName(), QStringLiteral("GARCIA"));
    EXPECT_EQ(p.FirstName(), QStringLiteral("JOSE"));
    EXPECT_EQ(p.MiddleName(), QStringLiteral("REYES"));
    // Born 1970-01-01 and admitted 2025-01-04, so the 55th birthday has just passed.
    EXPECT_EQ(p.Age(), QStringLiteral("55")) << "no age recorded: years from the birth date to the admission";
    EXPECT_EQ(p.Sex(), QStringLiteral("M"));
    EXPECT_EQ(p.AccountNum(), QStringLiteral("A-0001"));
    EXPECT_EQ(p.Company(), QStringLiteral("PhilCare Health"));
    EXPECT_EQ(p.roomid(), QStringLiteral("W3-12"));
    EXPECT_EQ(p.RoomClassID(), QStringLiteral("WARD"));
    EXPECT_EQ(search.Outpatient().IDNumber(), QString()) << "the out-patient record is not touched";
}

TEST_P(RadiologySearchTest, EmergencyAndClosedRegistrationsAreOutPatientRecords)
{
    QString er = QStringLiteral("700101B");
    ASSERT_TRUE(search.PatientListing(er, 204, false).toBool());
    // An emergency registration is found through the out-patient code 204 and differs in the
    // record by its room, ER instead of OPD.
    EXPECT_EQ(search.Outpatient().roomid(), QStringLiteral("ER"));
    // Born 1980-03-15 and registered 2025-01-06: the years differ by 45, but the birthday is still
    // to come, so the age is 44.
    EXPECT_EQ(search.Outpatient().Age(), QStringLiteral("44"));

    // A closed account is still found by its number, with the day it was closed.
    QString closed = QStringLiteral("500050B");
    ASSERT_TRUE(search.PatientListing(closed, 204, false).toBool());
    // Taken from the discharge date 2024-11-12 16:00:00, without the time.
    EXPECT_EQ(search.Outpatient().BillingDate(), QStringLiteral("11/12/2024"));
    EXPECT_EQ(forms::ModalRunner::shownCount(pickerName), 0);
}

TEST_P(RadiologySearchTest, NoExactMatchOpensThePickerAndThePickReplacesTheNumber)
{
    QStringList listed;
    QString startedWith;
    onPicker([&](RadiologyPatientPicker &picker) {
        // The picker starts with the text that found no exact match, so the user does not have to
        // type it again.
        startedWith = picker.txtSearch->text();
        listed = listedKeys(picker);
        pick(picker, QStringLiteral("500102B"));
    });
    QString idNum = QStringLiteral("GAR");

    EXPECT_TRUE(search.PatientListing(idNum, 204, false).toBool());

    EXPECT_EQ(startedWith, QStringLiteral("GAR"));
    // GARCES comes before GARCIA. Both patients have admissions too, 300050 and 300101, and these
    // must not appear under code 204.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("700101B"), QStringLiteral("500102B")}))
        << "out-patient and emergency registrations by last name; no admissions";
    // The caller's variable now holds the picked number instead of the typed "GAR".
    EXPECT_EQ(idNum, QStringLiteral("500102B"));
    EXPECT_EQ(search.Outpatient().IDNumber(), QStringLiteral("500102B"));
    EXPECT_EQ(search.Outpatient().HospitalNumber(), QStringLiteral("1000002"));
    EXPECT_EQ(search.Outpatient().LastName(), QStringLiteral("GARCIA"));
    EXPECT_EQ(forms::ModalRunner::shownCount(pickerName), 1);
}

TEST_P(RadiologySearchTest, CancelledPickerAnswersFalseAndKeepsTheNumber)
{
    // Fills the out-patient record first; without that, the check for a stale record at the end
    // would prove nothing.
    QString first = QStringLiteral("500101B");
    ASSERT_TRUE(search.PatientListing(first, 204, false).toBool());
    onPicker([](RadiologyPatientPicker &picker) { picker.cmdCancel->click(); });
    QString idNum = QStringLiteral("999999B");

    const ado::Variant found = search.PatientListing(idNum, 204, false);

    // A cancelled search answers a real false and not null.
    EXPECT_FALSE(found.isNull());
    EXPECT_FALSE(found.toBool());
    EXPECT_EQ(idNum, QStringLiteral("999999B"));
    EXPECT_EQ(search.Outpatient().IDNumber(), QString()) << "no stale record after a false answer";
    EXPECT_EQ(forms::ModalRunner::shownCount(pickerName), 1);
}

TEST_P(RadiologySearchTest, NumberOfTheOtherListingIsNotAnExactMatch)
{
    QStringList listed;
    onPicker([&](RadiologyPatientPicker &picker) {
        listed = listedKeys(picker);
        picker.cmdCancel_Click();
    });
    QString outPatient = QStringLiteral("500101B");

    // The number exists, but as an out-patient registration. Code 205 looks at admissions only, so
    // the picker opens, and it finds nothing either.
    EXPECT_FALSE(search.PatientListing(outPatient, 205, false).toBool());
    EXPECT_TRUE(listed.isEmpty());
}

TEST_P(RadiologySearchTest, PickerSearchesAsTheUserTypes)
{
    // What is typed, whether only current registrations are wanted, and the keys the list should
    // then hold, in order.
    struct Step
    {
        QString typed;
        bool currentOnly;
        QStringList expected;
    };
    // The first step lists the open registrations by last name: DELA CRUZ, GARCES, GARCIA. The
    // later ones search by part of a name in any case, by hospital number and by the beginning of
    // a registration number. Where one patient has two, the newer comes first, so 500101B stands
    // before 500050B. "50%" must find nothing: were the percent sign taken as a wildcard, it would
    // match every number beginning with 50.
    const QList<Step> steps{
        {QString(), true, {QStringLiteral("500101B"), QStringLiteral("700101B"), QStringLiteral("500102B")}},
        {QStringLiteral("dela"), true, {QStringLiteral("500101B")}},
        {QStringLiteral("1000001"), true, {QStringLiteral("500101B")}},
        {QStringLiteral("1000001"), false, {QStringLiteral("500101B"), QStringLiteral("500050B")}},
        {QStringLiteral("7001"), true, {QStringLiteral("700101B")}},
        {QStringLiteral("500"),
         false,
         {QStringLiteral("500101B"), QStringLiteral("500050B"), QStringLiteral("500102B")}},
        {QStringLiteral("50%"), false, {}},
        {QStringLiteral("ZZZ"), true, {}},
    };
    QList<QStringList> seen;
    bool selectEnabledWhenEmpty = true;
    onPicker([&](RadiologyPatientPicker &picker) {
        EXPECT_TRUE(picker.chkCurrent->isChecked());
        for (const Step &step : steps) {
            // A click toggles the box, so it is made only when the box does not yet stand as the
            // step wants it.
            if (picker.chkCurrent->isChecked() != step.currentOnly)
                picker.chkCurrent->click();
            // Changing the text is enough to search again; there is no button to press before the
            // list is read.
            picker.txtSearch->setText(step.typed);
            seen << listedKeys(picker);
        }
        // Read after the last step, "ZZZ", which leaves the list empty, so there is nothing to
        // select.
        selectEnabledWhenEmpty = picker.cmdSelect->isEnabled();
        picker.cmdCancel_Click();
    });
    QString idNum;

    EXPECT_FALSE(search.PatientListing(idNum, 204, false).toBool());

    // Makes sure that the script went through the steps before the lists are compared by index.
    ASSERT_EQ(seen.size(), steps.size());
    for (qsizetype i = 0; i < steps.size(); ++i)
        EXPECT_EQ(seen.at(i), steps.at(i).expected) << "typed \"" << steps.at(i).typed.toStdString() << '"';
    EXPECT_FALSE(selectEnabledWhenEmpty);
}

TEST_P(RadiologySearchTest, InPatientPickerListsAdmissions)
{
    QStringList current;
    QStringList all;
    onPicker([&](RadiologyPatientPicker &picker) {
        // At first only 300101 is listed, because 300050 has a discharge date. Unticking the box
        // adds it, and GARCES puts it first.
        current = listedKeys(picker);
        picker.chkCurrent->click();
        all = listedKeys(picker);
        pick(picker, QStringLiteral("300050"));
    });
    // An empty number cannot match exactly, so the picker opens straight away with the whole
    // current list.
    QString idNum;

    EXPECT_TRUE(search.PatientListing(idNum, 205, false).toBool());

    EXPECT_EQ(current, QStringList{QStringLiteral("300101")});
    EXPECT_EQ(all, (QStringList{QStringLiteral("300050"), QStringLiteral("300101")}));
    EXPECT_EQ(idNum, QStringLiteral("300050"));
    EXPECT_EQ(search.Inpatient().roomid(), QStringLiteral("W1-03"));
    EXPECT_EQ(search.Inpatient().Age(), QStringLiteral("44"));
}

TEST_P(RadiologySearchTest, FlagStartsThePickerWithClosedRegistrationsListed)
{
    bool ticked = true;
    QStringList listed;
    onPicker([&](RadiologyPatientPicker &picker) {
        ticked = picker.chkCurrent->isChecked();
        listed = listedKeys(picker);
        picker.cmdCancel_Click();
    });
    // This is a hospital number and not a registration number, so it finds no exact match and the
    // picker opens with it as the search text.
    QString idNum = QStringLiteral("1000001");

    search.PatientListing(idNum, 204, true);

    // The flag true means that the box starts unticked, so the closed registration 500050B is
    // listed at once.
    EXPECT_FALSE(ticked);
    EXPECT_EQ(listed, (QStringList{QStringLiteral("500101B"), QStringLiteral("500050B")}));
}

TEST_P(RadiologySearchTest, RefusesAnUnknownListingCodeAndAMissingConnection)
{
    QString idNum = QStringLiteral("500101B");
    // The number itself is a valid one, so the refusal can only come from the code 203.
    EXPECT_THROW(search.PatientListing(idNum, 203, false), base::Error);

    // A component that was given no connection must refuse as well, even for a known code and
    // number.
    RadiologySearchComponent unconnected;
    EXPECT_THROW(unconnected.PatientListing(idNum, 204, false), base::Error);
    // Both errors must come before the picker is shown.
    EXPECT_EQ(forms::ModalRunner::shownCount(pickerName), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, RadiologySearchTest, testsupport::allEngines(), testsupport::engineName);

} // namespace
