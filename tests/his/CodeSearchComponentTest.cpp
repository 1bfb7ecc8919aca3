// The code search component's doctor, exam and dosage pickers: an exact code taken without a
// window, the picker otherwise, searched as the user types, and every way out of it.
#include "HisTest.h"

#include "his/CodePicker.h"
#include "his/CodeSearchComponent.h"
#include "platform/base/Error.h"
#include "platform/forms/ModalRunner.h"

#include <QLineEdit>
#include <QWindow>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using forms::ModalRunner;

// Runs once per database engine. Google Test builds a new fixture for every test, so a search
// mode, section or picked record left in search by one test never reaches the next.
class CodeSearchComponentTest : public HisTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the rows below are added through its db().
        HisTest::SetUp();
        db().addRevenueCode({.revenueId = u"CY"_s, .revenue = u"PERITONEAL DIALYSIS UNIT"_s});
        db().addRevenueCode({.revenueId = u"LB"_s, .revenue = u"LABORATORY"_s});
        // PET01 stands under both CY and LB with different rates, so a lookup that ignored the
        // department would show in the rate. CY001 exists under CY alone, which makes it the code
        // that LB lacks.
        db().addExam({u"CY"_s, u"PET01"_s, u"PERITONEAL EQUILIBRATION TEST"_s, 120000});
        db().addExam({u"LB"_s, u"PET01"_s, u"PERITONEAL EQUILIBRATION TEST"_s, 95050});
        db().addExam({u"CY"_s, u"CY001"_s, u"PD EXCHANGE"_s, 150000});
        db().addDoctor({u"0"_s, u"OTHER PHYSICIAN"_s, u""_s});
        db().addDoctor({u"D1001"_s, u"SANTOS"_s, u"MARIA"_s, u"L."_s});
        db().addDoctor({u"D1004"_s, u"SANTOS"_s, u"PEDRO"_s});
        // As an SQL LIKE pattern this code would also match D1001 and D1004, so it shows whether
        // the search takes the percent sign literally.
        db().addDoctor({u"D1%"_s, u"PERCENT"_s, u"ODD"_s});
        db().addDosage({u"BID"_s, u"TWICE A DAY"_s, 2});
        db().addDosage({u"TID"_s, u"THREE TIMES A DAY"_s, 3});
        search.setConnection(db().connection());
        search.setSearchMode(true);
    }

    // Registers what the user does in the picker of that name.
    static void whenShown(const QString &picker, std::function<void(his::PickerWindow &)> act)
    {
        // The script owns act, because this helper has returned by the time the picker opens. What
        // act itself captures by reference must live until SearchListing returns. The cast to a
        // reference throws std::bad_cast if the form shown under that name is not a PickerWindow.
        ModalRunner::setScript(picker, [act = std::move(act)](forms::Form &form) {
            act(dynamic_cast<his::PickerWindow &>(form));
        });
    }

    his::CodeSearchComponent search;
};

TEST_P(CodeSearchComponentTest, AnExactCodeIsTakenWithoutAWindow)
{
    // The code is typed in lower case, but the record must hold it as stored: d1001 gives D1001.
    ASSERT_TRUE(search.SearchListing(u"d1001"_s, his::CodeSearchComponent::Doctors));
    EXPECT_EQ(search.DoctorRecord().ResultCode(), u"D1001"_s);
    EXPECT_EQ(search.DoctorRecord().FirstName(), u"MARIA"_s);
    EXPECT_EQ(search.DoctorRecord().MiddleName(), u"L."_s);
    EXPECT_EQ(search.DoctorRecord().LastName(), u"SANTOS"_s);

    ASSERT_TRUE(search.SearchListing(u"0"_s, his::CodeSearchComponent::Doctors));
    EXPECT_EQ(search.DoctorRecord().ResultCode(), u"0"_s);
    EXPECT_EQ(search.DoctorRecord().MiddleName(), QString());

    ASSERT_TRUE(search.SearchListing(u"BID"_s, his::CodeSearchComponent::Dosages));
    EXPECT_EQ(search.DosageRecord().ResultCode(), u"BID"_s);
    EXPECT_EQ(search.DosageRecord().Frequency(), 2);
    // Counts cannot be negative, so a sum of 0 means that neither picker was opened.
    EXPECT_EQ(ModalRunner::shownCount(u"frmDoctorList"_s) + ModalRunner::shownCount(u"frmDosageList"_s), 0);
    EXPECT_FALSE(search.Cancelled());
}

TEST_P(CodeSearchComponentTest, TheSameExamCodeGivesEachDepartmentsOwnRate)
{
    struct Case
    {
        const char *name;
        QString department;
        qint64 rateCents;
    };
    // Rates are whole cents: 95050 stands for 950.50.
    const Case cases[] = {{"unit", u"CY"_s, 120000}, {"laboratory", u"LB"_s, 95050}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The section has to be set before the search, as it decides which PET01 is taken.
        search.setOtherSectionID(c.department);
        ASSERT_TRUE(search.SearchListing(u"PET01"_s, his::CodeSearchComponent::OtherRevenues));
        EXPECT_EQ(search.OtherRevenueRecord().ResultCode(), u"PET01"_s);
        EXPECT_EQ(search.OtherRevenueRecord().OtherRevenue(), u"PERITONEAL EQUILIBRATION TEST"_s);
        EXPECT_EQ(search.OtherRevenueRecord().RateA(), c.rateCents);
    }
    // A code the department lacks opens its picker, which lists its exams only.
    search.setOtherSectionID(u"LB"_s);
    QStringList listed;
    whenShown(u"frmExamList"_s, [&](his::PickerWindow &picker) {
        // The picker would otherwise be narrowed by the code passed in. With the text cleared it
        // lists everything it may offer, so PET01 alone shows that CY001 stays out.
        picker.txtSearch->clear();
        listed = listedKeys(picker);
        picker.cmdCancel_Click();
    });
    EXPECT_FALSE(search.SearchListing(u"CY001"_s, his::CodeSearchComponent::OtherRevenues));
    EXPECT_EQ(listed, QStringList{u"PET01"_s});
    EXPECT_TRUE(search.Cancelled());
}

TEST_P(CodeSearchComponentTest, ThePickerSearchesAsTheUserTypesAndHandsBackThePick)
{
    QStringList first;
    QStringList typed;
    QStringList wildcard;
    whenShown(u"frmDoctorList"_s, [&](his::PickerWindow &picker) {
        // Read before any typing: the text given to SearchListing has already narrowed the list to
        // the two SANTOS rows.
        first = listedKeys(picker);
        // The trailing blank must not count, or neither SANTOS would match.
        picker.txtSearch->setText(u"SANTOS "_s);
        typed = listedKeys(picker);
        picker.txtSearch->setText(u"D1%"_s);
        wildcard = listedKeys(picker);
        // The list holds only D1% at this point, so it is widened again before D1004 is picked.
        picker.txtSearch->setText(u"SANTOS"_s);
        pick(picker, u"D1004"_s);
    });
    ASSERT_TRUE(search.SearchListing(u"SAN"_s, his::CodeSearchComponent::Doctors));
    EXPECT_EQ(first, (QStringList{u"D1001"_s, u"D1004"_s}));
    EXPECT_EQ(typed, (QStringList{u"D1001"_s, u"D1004"_s}));
    EXPECT_EQ(wildcard, QStringList{u"D1%"_s});
    EXPECT_EQ(search.DoctorRecord().ResultCode(), u"D1004"_s);
    EXPECT_EQ(search.DoctorRecord().FirstName(), u"PEDRO"_s);
    EXPECT_FALSE(search.Cancelled());
}

TEST_P(CodeSearchComponentTest, WithoutSearchModeEvenAnExactCodeAsksThePicker)
{
    search.setSearchMode(false);
    whenShown(u"frmDosageList"_s, [&](his::PickerWindow &picker) {
        // The exact code only serves as the starting text here, so the picker opens with BID
        // listed.
        EXPECT_EQ(listedKeys(picker), QStringList{u"BID"_s});
        // Finds the row by its description. Picking TID although BID was asked for proves that the
        // result comes from the picker and not from an exact match.
        picker.txtSearch->setText(u"THREE"_s);
        pick(picker, u"TID"_s);
    });
    ASSERT_TRUE(search.SearchListing(u"BID"_s, his::CodeSearchComponent::Dosages));
    EXPECT_EQ(ModalRunner::shownCount(u"frmDosageList"_s), 1);
    EXPECT_EQ(search.DosageRecord().ResultCode(), u"TID"_s);
    EXPECT_EQ(search.DosageRecord().Frequency(), 3);
}

TEST_P(CodeSearchComponentTest, EveryWayOutWithoutAPickIsCancelledAndEmptiesTheRecord)
{
    struct Case
    {
        const char *name;
        std::function<void(his::PickerWindow &)> leave;
    };
    // The last case presses Select with no row to take. That must not count as a pick, and the
    // script then closes the window itself so that the modal run ends.
    const Case cases[] = {
        {"Cancel", [](his::PickerWindow &p) { p.cmdCancel->click(); }},
        {"title bar", [](his::PickerWindow &p) { p.windowHandle()->close(); }},
        {"Select on an empty list",
         [](his::PickerWindow &p) {
             p.txtSearch->setText(u"NOBODY"_s);
             p.cmdSelect_Click();
             p.close();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Fills the record and ends without a cancel first, so the checks below see a real change
        // and not the initial state.
        ASSERT_TRUE(search.SearchListing(u"D1001"_s, his::CodeSearchComponent::Doctors));
        whenShown(u"frmDoctorList"_s, c.leave);
        EXPECT_FALSE(search.SearchListing(u"SANTOS"_s, his::CodeSearchComponent::Doctors));
        EXPECT_TRUE(search.Cancelled());
        EXPECT_EQ(search.DoctorRecord().ResultCode(), QString());
    }
}

TEST_P(CodeSearchComponentTest, AnUnknownKindOrNoConnectionIsAClearError)
{
    EXPECT_THROW(search.SearchListing(u"X"_s, 99), base::Error);
    his::CodeSearchComponent unconnected;
    // D1001 is a stored code, so the error comes from the lack of a connection and not from an
    // unknown doctor.
    EXPECT_THROW(unconnected.SearchListing(u"D1001"_s, his::CodeSearchComponent::Doctors), base::Error);
}

INSTANTIATE_TEST_SUITE_P(Engines, CodeSearchComponentTest, testsupport::allEngines(),
                         testsupport::engineName);

} // namespace
