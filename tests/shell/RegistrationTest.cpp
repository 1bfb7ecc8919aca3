// The unit registration window on a real database: what its load shows, what its save sends
// and stores, and where Enter moves the focus.
#include "UnitRecordTest.h"

#include "platform/controls/DatePicker.h"
#include "platform/controls/OptionGroup.h"
#include "shell/frmRegistration.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using Script = std::function<void(frmRegistration &)>;

// CheckedIndex gives this value when no button of a group is chosen. In the case table below it
// also tells the script to leave the group alone.
constexpr auto NoOption = -1;

} // namespace

// The tests reach the window in two ways. openRegistration fills it as an opener would and shows
// it modally with a script; loadFor only loads it, so that what the controls hold can come from
// nowhere but the load. Both use the one shared instance, so a window has to be unloaded, by its
// own save or close or by the test, before the next patient's load.
class RegistrationTest : public UnitRecordTest
{
protected:
    // Opens the window as the main window's new-registration command does, then runs the
    // script on the shown window.
    void openRegistration(const QString &hospNum, const QString &idNum, const QString &vekuNum,
                          const Script &script)
    {
        frmRegistration &window = frmRegistration::instance();
        window.setHospNum(hospNum);
        // An empty number stands for a patient new to the unit, so the flag follows from the
        // number and the two cannot disagree.
        window.setWithVEKUNum(!vekuNum.isEmpty());
        window.lblVEKUNum->setText(vekuNum);
        window.txtHospNum->setText(hospNum);
        // The name, age and sex are the same for every patient, whatever the database holds: the
        // patients added as ABAD and BAUTISTA are opened under this name too.
        window.txtLastName->setText(u"DELA CRUZ"_s);
        window.txtFirstName->setText(u"MARIA"_s);
        window.txtMiddleName->setText(u"SANTOS"_s);
        window.txtAge->setText(u"55"_s);
        window.txtSex->setText(u"F"_s);
        window.txtIDNum->setText(idNum);
        // The script has to be in place before Show, since a modal Show returns only when the
        // script has dealt with the window.
        forms::ModalRunner::setScript<frmRegistration>(script);
        window.Show(forms::Form::vbModal);
    }

    // Clicking the button runs the same handler as a user's click, with its message box and the
    // unloading of the window.
    static void save(frmRegistration &window) { window.cmdSave->click(); }

    // The window as it stands after its own load, without an opener writing into it.
    frmRegistration &loadFor(const QString &hospNum)
    {
        frmRegistration &window = frmRegistration::instance();
        // The load looks the patient up by this number, so it is set before ensureLoaded.
        window.setHospNum(hospNum);
        window.ensureLoaded();
        return window;
    }

    void storeRegistration(const QString &vekuNum, const QString &column, const ado::Variant &stored)
    {
        // A column name cannot be bound to a question mark, so it is joined into the statement and
        // has to be a plain column name from the test. The value is bound, which lets a default
        // Variant store a null.
        connection().Execute(u"UPDATE CLINICAL_AREA..tbVEKUPatient SET "_s + column +
                                 u" = ? WHERE VEKUNum = ?"_s,
                             {stored, vekuNum});
    }
};

// The script fills the window and saves; the test then compares the values sent with the procedure
// call and, apart from that, the row the call left in the table.
TEST_P(RegistrationTest, SaveSendsTheTwentyNineValuesInOrderAndStoresTheRegistration)
{
    addPatient(u"100200"_s, u"5001"_s);
    openRegistration(u"100200"_s, u"5001"_s, QString(), [](frmRegistration &w) {
        w.txtNextKin->setText(u"JUAN DELA CRUZ"_s);
        w.txtDiagnosis->setText(u"ESRD secondary to diabetic nephropathy"_s);
        // Each date has its own month and a day that differs from it, so two exchanged dates, or a
        // day taken for a month, would show in the values sent.
        w.dtAcutePDStart->setValue(QDate(2024, 2, 3));
        w.dtChronicPDStart->setValue(QDate(2024, 3, 4));
        // Option indexes count from 0: 3 is the fourth treatment type, CCPD, and 2 below is the
        // third catheter, Tenckhoff.
        w.optChronicPD->setValue(3, true);
        w.optCatheter->setValue(2, true);
        w.txtWeight->setText(u"58.5"_s);
        w.txtDiet->setText(u"Low salt"_s);
        w.txtBloodPressure->setText(u"130/80"_s);
        w.txtFluidRestriction->setText(u"1 L"_s);
        w.dtShifted->setValue(QDate(2024, 5, 6));
        w.txtBloodType->setText(u"O+"_s);
        w.txtHBsAg->setText(u"Negative"_s);
        w.txtNewdialysis->setText(u"HD"_s);
        w.txtReson->setText(u"Peritonitis"_s);
        w.dtShiftedBack->setValue(QDate(2024, 7, 8));
        w.dtTransplant->setValue(QDate(2024, 9, 10));
        w.txtComments->setText(u"Stable"_s);
        w.txtStatus->setText(u"Active"_s);
        w.optPurpose->setValue(1, true);
        w.optWithPeritonitis->setValue(1, true);
        save(w);
    });

    // The order is the procedure's parameter order, and empty entries hold their places. The
    // treatment type goes out twice, trimmed as the fourth value and with the caption's two
    // leading blanks as the tenth. Catheter and purpose keep their blanks as well, while the
    // peritonitis choice is sent as Y.
    const QStringList expected{u"100200"_s,
                               u"5001"_s,
                               QString(),
                               u"CCPD"_s,
                               QString(),
                               u"JUAN DELA CRUZ"_s,
                               u"ESRD secondary to diabetic nephropathy"_s,
                               u"02/03/2024"_s,
                               u"03/04/2024"_s,
                               u"  CCPD"_s,
                               u"  Tenckhoff"_s,
                               u"58.5"_s,
                               QString(),
                               u"Low salt"_s,
                               u"130/80"_s,
                               u"1 L"_s,
                               u"05/06/2024"_s,
                               u"O+"_s,
                               u"Negative"_s,
                               u"HD"_s,
                               u"Peritonitis"_s,
                               u"07/08/2024"_s,
                               u"09/10/2024"_s,
                               QString(),
                               u"Stable"_s,
                               u"Active"_s,
                               u"1001"_s,
                               u" Inquiry"_s,
                               u"Y"_s};
    // The count is asserted first because the next line reads the first call.
    ASSERT_EQ(registerCalls().size(), 1);
    EXPECT_EQ(registerCalls().at(0), expected);
    EXPECT_TRUE(everyValueIsText());
    expectOnlyBox(u"Registration Successfully Saved."_s);
    // A successful save also unloads the window.
    EXPECT_FALSE(frmRegistration::instance().isLoaded());

    const ado::Recordset stored =
        connection().Execute(u"SELECT Diagnosis, AcutePDStartDate, RejectionDate, ChronicPDType, Catheter, "
                             u"Purpose, WithPeritonitis, "
                             u"UserID FROM CLINICAL_AREA..tbVEKUPatient WHERE HospNum = ?"_s,
                             {u"100200"_s});
    // The fields can be read only when there is a row, so an empty result ends the test here.
    ASSERT_FALSE(stored.Eof());
    EXPECT_EQ(stored.Fields(u"Diagnosis"_s).Value().toText(), u"ESRD secondary to diabetic nephropathy"_s);
    // The date left the window as 02/03/2024 and is stored as 2024-02-03, month before day in
    // both.
    EXPECT_EQ(stored.Fields(u"AcutePDStartDate"_s).Value().toText(), u"2024-02-03"_s);
    // The rejection date was never filled in, and it reaches the table as null, not as an empty
    // text.
    EXPECT_TRUE(stored.Fields(u"RejectionDate"_s).Value().isNull());
    EXPECT_EQ(stored.Fields(u"ChronicPDType"_s).Value().toText(), u"CCPD"_s);
    // The catheter was sent as "  Tenckhoff" and the purpose as " Inquiry"; both are stored
    // without the blanks.
    EXPECT_EQ(stored.Fields(u"Catheter"_s).Value().toText(), u"Tenckhoff"_s);
    EXPECT_EQ(stored.Fields(u"Purpose"_s).Value().toText(), u"Inquiry"_s);
    EXPECT_EQ(stored.Fields(u"WithPeritonitis"_s).Value().toText(), u"Y"_s);
    EXPECT_EQ(stored.Fields(u"UserID"_s).Value().toText(), u"1001"_s);
}

struct NumberAndTypeCase
{
    const char *name;
    bool known;    // the patient has VEKU number 000007 already
    int chronicPD; // the button chosen, or none
    // The two names count from 1, so value4 is compared with values.at(3) and value10 with
    // values.at(9).
    const char *value4;
    const char *value10;
};

TEST_P(RegistrationTest, ValuesThreeFourAndTenFollowTheNumberAndTheTreatmentType)
{
    const NumberAndTypeCase cases[] = {
        {"new patient, no type", false, NoOption, "", ""},
        {"new patient, CIPD-C", false, 1, "CIPD-C", "  CIPD-C"},
        {"known patient, no type", true, NoOption, "", ""},
        {"known patient, NIPD", true, 4, "NIPD", "  NIPD"},
    };
    // The counter gives each case its own patient, 30001 with stay 7001 and so on, so the four can
    // share one database.
    int patient = 0;
    for (const NumberAndTypeCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString hospNum = u"3000"_s + QString::number(++patient);
        const QString idNum = u"700"_s + QString::number(patient);
        addPatient(hospNum, idNum);
        // For a known patient the number is built from the counter, so the third case gets 000003.
        // A new patient gets an empty one, which openRegistration takes as not yet registered.
        const QString given = c.known ? u"00000"_s + QString::number(patient) : QString();
        if (c.known)
            db().addVekuPatient(given, hospNum, idNum);
        // The recorded calls pile up over the cases, so each case checks that one call was added
        // and reads the last.
        const qsizetype callsBefore = registerCalls().size();

        openRegistration(hospNum, idNum, given, [&c](frmRegistration &w) {
            if (c.chronicPD != NoOption)
                w.optChronicPD->setValue(c.chronicPD, true);
            save(w);
        });

        ASSERT_EQ(registerCalls().size(), callsBefore + 1);
        const QStringList values = registerCalls().constLast();
        // The window sends back the number it was given and makes none up: for a new patient the
        // third value stays empty.
        EXPECT_EQ(values.at(2), given);
        EXPECT_EQ(values.at(3), QString::fromLatin1(c.value4));
        EXPECT_EQ(values.at(9), QString::fromLatin1(c.value10));
        const ado::Variant stored =
            value(u"SELECT ChronicPDType FROM CLINICAL_AREA..tbVEKUPatient WHERE HospNum = ?"_s, {hospNum});
        // An empty treatment type is stored as null; a chosen one is stored without its leading
        // blanks, as in the fourth value.
        if (c.chronicPD == NoOption) {
            EXPECT_TRUE(stored.isNull());
        } else {
            EXPECT_EQ(stored.toText(), QString::fromLatin1(c.value4));
        }
        // Saving a known patient must keep the number already held, not hand out a new one.
        if (c.known) {
            EXPECT_EQ(
                value(u"SELECT VEKUNum FROM CLINICAL_AREA..tbVEKUPatient WHERE HospNum = ?"_s, {hospNum})
                    .toText(),
                given);
        }
        // Each save shows a message box, and clearing them gives the next case a clean start.
        forms::MsgBoxScript::clear();
    }
}

TEST_P(RegistrationTest, ANewPatientGetsTheNextNumberAndAKnownOneIsUpdated)
{
    addPatient(u"400001"_s, u"8001"_s, u"ABAD"_s);
    addPatient(u"400002"_s, u"8002"_s, u"BAUTISTA"_s);
    // Only the first patient is registered beforehand. That makes 000001 the highest number in
    // use, so the second patient's save has to produce 000002.
    db().addVekuPatient(u"000001"_s, u"400001"_s, u"8001"_s);

    openRegistration(u"400002"_s, u"8002"_s, QString(), [](frmRegistration &w) {
        w.txtDiagnosis->setText(u"CKD 5"_s);
        save(w);
    });
    EXPECT_EQ(value(u"SELECT VEKUNum FROM CLINICAL_AREA..tbVEKUPatient WHERE HospNum = ?"_s, {u"400002"_s})
                  .toText(),
              u"000002"_s);

    // The second opening relies on the first save having unloaded the shared window.
    openRegistration(u"400001"_s, u"8001"_s, u"000001"_s, [](frmRegistration &w) {
        w.txtDiagnosis->setText(u"CKD 5, on CAPD"_s);
        save(w);
    });
    // Still two rows after two saves: the second save changed the row of 000001 and added none.
    EXPECT_EQ(db().count(u"CLINICAL_AREA.tbVEKUPatient"_s), 2);
    const ado::Recordset known = connection().Execute(
        u"SELECT VEKUNum, Diagnosis FROM CLINICAL_AREA..tbVEKUPatient WHERE HospNum = ?"_s, {u"400001"_s});
    EXPECT_EQ(known.Fields(u"VEKUNum"_s).Value().toText(), u"000001"_s);
    EXPECT_EQ(known.Fields(u"Diagnosis"_s).Value().toText(), u"CKD 5, on CAPD"_s);
    // The update of the known patient must not reach the other row, which keeps its own diagnosis.
    EXPECT_EQ(value(u"SELECT Diagnosis FROM CLINICAL_AREA..tbVEKUPatient WHERE HospNum = ?"_s, {u"400002"_s})
                  .toText(),
              u"CKD 5"_s);
}

TEST_P(RegistrationTest, LoadReadsThePurposeAndThePeritonitisBack)
{
    struct Case
    {
        ado::Variant purpose;
        ado::Variant peritonitis;
        // Both indexes are what CheckedIndex should give after the load, NoOption included.
        int purposeIndex;
        int peritonitisIndex;
    };
    // Blanks around a stored value do not count: " Presciption" and "Presciption" both choose
    // button 0, and " Y " counts as Y. Only Y chooses a peritonitis button; N, n, an empty text
    // and null leave both unchosen, so a stored N does not come back as the No button. An unknown
    // purpose chooses nothing.
    const Case cases[] = {
        {u" Presciption"_s, u"Y"_s, 0, 1},
        {u" Inquiry"_s, u""_s, 1, NoOption},
        {u"Treatment"_s, u"N"_s, 2, NoOption},
        {u"Presciption"_s, u" Y "_s, 0, 1},
        {u"Other"_s, ado::Variant(), NoOption, NoOption},
        {ado::Variant(), u"n"_s, NoOption, NoOption},
    };
    addPatient(u"500100"_s, u"9001"_s);
    db().addVekuPatient(u"000003"_s, u"500100"_s, u"9001"_s);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.purpose.toText().toStdString() + " / " + c.peritonitis.toText().toStdString());
        storeRegistration(u"000003"_s, u"Purpose"_s, c.purpose);
        storeRegistration(u"000003"_s, u"WithPeritonitis"_s, c.peritonitis);
        frmRegistration &w = loadFor(u"500100"_s);
        EXPECT_EQ(w.optPurpose->CheckedIndex(), c.purposeIndex);
        EXPECT_EQ(w.optWithPeritonitis->CheckedIndex(), c.peritonitisIndex);
        // All the cases use the same patient and the same window, so without unloading the next
        // case could still see this one's options.
        w.Unload();
    }
}

TEST_P(RegistrationTest, LoadShowsTheStoredRecordWithNullsAsEmpty)
{
    addPatient(u"600100"_s, u"9101"_s);
    db().addVekuPatient(u"000004"_s, u"600100"_s, u"9101"_s);
    storeRegistration(u"000004"_s, u"Diagnosis"_s, u"Lupus nephritis"_s);
    storeRegistration(u"000004"_s, u"AcutePDStartDate"_s, u"2023-11-02"_s);
    storeRegistration(u"000004"_s, u"BP"_s, u"120/70"_s);
    storeRegistration(u"000004"_s, u"Remarks"_s, u"For catheter care teaching"_s);
    // Stored so that the last option check means something: with no type in the row, an empty
    // group would not show that the load leaves it out.
    storeRegistration(u"000004"_s, u"ChronicPDType"_s, u"CCPD"_s);

    frmRegistration &w = loadFor(u"600100"_s);
    // The label and its number come from the load, since loadFor writes nothing into the controls.
    EXPECT_FALSE(w.lblVEKUNum->isHidden());
    EXPECT_EQ(w.lblVEKUNum->text(), u"VEKU No. : 000004"_s);
    EXPECT_EQ(w.txtHospNum->text(), u"600100"_s);
    // The address, sex and occupation are not set in this test; they come from the patient that
    // addPatient creates.
    EXPECT_EQ(w.txtAddress1->text(), u"12 Rizal St."_s);
    EXPECT_EQ(w.txtSex->text(), u"F"_s);
    EXPECT_EQ(w.txtOccupation->text(), u"Teacher"_s);
    EXPECT_EQ(w.txtDiagnosis->text(), u"Lupus nephritis"_s);
    // The stored 2023-11-02 is shown month first. The transplant date was never stored, and its
    // null shows as an empty picker.
    EXPECT_EQ(w.dtAcutePDStart->ValueText(), u"11/02/2023"_s);
    EXPECT_EQ(w.dtTransplant->ValueText(), QString());
    EXPECT_EQ(w.txtBloodPressure->text(), u"120/70"_s);
    EXPECT_EQ(w.txtWeight->text(), QString());
    EXPECT_EQ(w.txtComments->text(), u"For catheter care teaching"_s);
    EXPECT_EQ(w.txtStatus->text(), u"Active"_s);
    // The treatment type is not read back.
    EXPECT_EQ(w.optChronicPD->CheckedIndex(), NoOption);
    EXPECT_TRUE(forms::MsgBoxScript::shown().isEmpty());
}

TEST_P(RegistrationTest, LoadOfAPatientTheUnitDoesNotKnowShowsNewAndOfAnUnknownNumberNothing)
{
    addPatient(u"700100"_s, u"9201"_s);
    // This patient is in the hospital's records but has no unit registration, so the hospital's
    // fields are filled and the unit's stay empty.
    frmRegistration &w = loadFor(u"700100"_s);
    EXPECT_FALSE(w.lblVEKUNum->isHidden());
    EXPECT_EQ(w.lblVEKUNum->text(), u"VEKU No. : (NEW)"_s);
    EXPECT_EQ(w.txtOccupation->text(), u"Teacher"_s);
    EXPECT_EQ(w.txtStatus->text(), QString());
    EXPECT_EQ(w.dtAcutePDStart->ValueText(), QString());
    // The next loadFor returns the same object, so this patient has to be cleared out first. From
    // then on w and unknown are one window.
    w.Unload();

    frmRegistration &unknown = loadFor(u"999999"_s);
    // The window is loaded but not shown, so isVisible would be false for every control. isHidden
    // tells whether the label itself is hidden.
    EXPECT_TRUE(unknown.lblVEKUNum->isHidden());
    EXPECT_EQ(unknown.txtHospNum->text(), QString());
    EXPECT_EQ(unknown.txtAddress1->text(), QString());
    EXPECT_TRUE(forms::MsgBoxScript::shown().isEmpty());
}

TEST_P(RegistrationTest, EnterMovesTheFocusAndEnterInTheRemarksStopsAtSaveWithoutSaving)
{
    addPatient(u"800100"_s, u"9301"_s);
    openRegistration(u"800100"_s, u"9301"_s, QString(), [](frmRegistration &w) {
        // Each pair gives the control where Enter is pressed and the one that should have the
        // focus afterwards. The last one ends on the Save button.
        const QList<std::pair<QWidget *, QWidget *>> moves{
            {w.txtDiagnosis, w.dtAcutePDStart},
            {w.txtWeight, w.txtDiet},
            {w.txtDiet, w.txtBloodPressure},
            {w.txtBloodPressure, w.txtFluidRestriction},
            {w.txtFluidRestriction, w.txtBloodType},
            {w.txtBloodType, w.txtHBsAg},
            {w.txtHBsAg, w.dtShifted},
            {w.txtNewdialysis, w.txtReson},
            {w.txtReson, w.dtShiftedBack},
            {w.txtComments, w.cmdSave},
        };
        for (int move = 0; move < moves.size(); ++move) {
            SCOPED_TRACE(move);
            auto [from, to] = moves.at(move);
            from->setFocus();
            QTest::keyClick(from, Qt::Key_Return);
            // The window's own focus widget is asked, which does not depend on the window being
            // the active one.
            QWidget *focus = w.focusWidget();
            // A date picker may pass the focus to a control inside it, so a child of the target
            // counts as well.
            EXPECT_TRUE(focus == to || to->isAncestorOf(focus));
        }
        // A letter moves nothing.
        w.txtWeight->setFocus();
        QTest::keyClick(w.txtWeight, Qt::Key_A);
        EXPECT_EQ(w.focusWidget(), w.txtWeight.get());
        // The last Enter ended on Save. Since a save unloads the window, its being loaded here
        // shows that the button got the focus without being pressed.
        EXPECT_TRUE(w.isLoaded());
        // Closing ends the modal display, and the checks after it confirm that nothing was sent,
        // shown or stored.
        w.cmdClose->click();
    });
    EXPECT_TRUE(registerCalls().isEmpty());
    EXPECT_TRUE(forms::MsgBoxScript::shown().isEmpty());
    EXPECT_EQ(db().count(u"CLINICAL_AREA.tbVEKUPatient"_s), 0);
    EXPECT_FALSE(frmRegistration::instance().isLoaded());
}

TEST_P(RegistrationTest, TheOptionsCarryTheirCaptionsWithTheirBlanks)
{
    // The captions do not depend on a patient, so an empty number is enough to load the window.
    frmRegistration &w = loadFor(QString());
    const auto captions = [](const controls::OptionGroup &group) {
        QStringList texts;
        for (int index = 0; index < group.Count(); ++index)
            texts << group.Caption(index);
        return texts;
    };
    // The blanks matter because a chosen caption is sent as it stands, as in the tenth value of a
    // save. They are not uniform: "  Silastic " has one at the end too, and "Treatment" has none.
    EXPECT_EQ(captions(*w.optChronicPD),
              (QStringList{u"  VEKU"_s, u"  CIPD-C"_s, u"  CIPD-M"_s, u"  CCPD"_s, u"  NIPD"_s}));
    EXPECT_EQ(captions(*w.optCatheter), (QStringList{u"  Silastic "_s, u"  Stiff"_s, u"  Tenckhoff"_s}));
    EXPECT_EQ(captions(*w.optPurpose), (QStringList{u" Presciption"_s, u" Inquiry"_s, u"Treatment"_s}));
    EXPECT_EQ(captions(*w.optWithPeritonitis), (QStringList{u"No"_s, u"Yes"_s}));
    EXPECT_EQ(w.Caption(), u"Registration"_s);
}

// Runs each test of the fixture once for every engine that allEngines lists, with the engine's
// name in the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, RegistrationTest, testsupport::allEngines(), testsupport::engineName);
