// The patient list: its layout, the search with its patient-type codes, the rows and their
// icons, picking a patient and sorting by a column, on both engines.
#include "support/WindowTest.h"

#include "his/PickerWindow.h"
#include "his/RadiologySearchComponent.h"
#include "platform/ado/Connection.h"
#include "platform/controls/ListView.h"
#include "platform/forms/ModalRunner.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Twips.h"
#include "program/modGlobals.h"
#include "shell/frmPatientList.h"
#include "workspace/frmFinal.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using namespace modGlobals;
namespace twips = forms::twips;

// The spy takes the database and the procedure apart; the tests that call the procedure directly
// spell them joined, as CLINICAL_AREA..sp_VEKU_Patientsearch.
const QString searchDatabase = u"CLINICAL_AREA"_s;
const QString searchProcedure = u"sp_VEKU_Patientsearch"_s;

// The result without one of its columns, as a procedure that lacks it would give it.
ado::Recordset withoutColumn(const ado::Recordset &result, const QString &name)
{
    // indexOf gives -1 for an unknown name, and the result then goes back as it came.
    const int column = result.fieldNames().indexOf(name);
    if (column < 0)
        return result;
    QStringList names = result.fieldNames();
    names.removeAt(column);
    // The same position is removed from the names and from each row, so the remaining values still
    // line up with their names. Both are copies; the result passed in stays whole.
    QList<QList<ado::Variant>> rows = result.rows();
    for (QList<ado::Variant> &row : rows)
        row.removeAt(column);
    return ado::Recordset(names, rows);
}

QStringList itemTexts(controls::ListView &list)
{
    QStringList texts;
    for (int index = 1; index <= list.ListItems().Count(); ++index)
        texts << list.ListItems().Item(index)->Text();
    return texts;
}

// Returns the first item whose text matches, or null. Several tests use the pointer straight away,
// so they rely on the search before having listed that number.
controls::ListItem *itemOf(controls::ListView &list, const QString &idNum)
{
    for (int index = 1; index <= list.ListItems().Count(); ++index) {
        if (list.ListItems().Item(index)->Text() == idNum)
            return list.ListItems().Item(index);
    }
    return nullptr;
}

QStringList headerIcons(controls::ListView &list)
{
    QStringList icons;
    for (int index = 1; index <= list.ColumnHeaders().Count(); ++index)
        icons << list.ColumnHeaders().Item(index)->Icon();
    return icons;
}

// Clicks the middle of the row's second cell with a real mouse event, so the window's own signal
// connections are tested as well. A failed assertion leaves this helper alone; the calling test
// goes on without the click.
void clickRow(controls::ListView &list, const QString &idNum)
{
    const controls::ListItem *item = itemOf(list, idNum);
    ASSERT_NE(item, nullptr) << idNum.toStdString();
    // Index() counts from 1 and the model's rows from 0: the first item has Index 1 and lies in
    // model row 0.
    const QRect row = list.visualRect(list.model()->index(item->Index() - 1, 1));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row.center());
}

// The column counts from 0 here, unlike ColumnHeaders().Item(). The click lands in the middle of
// the section, away from the edges, where a header view can take a press as the start of a resize.
void clickHeader(controls::ListView &list, int column)
{
    QHeaderView *header = list.header();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

// Not the opposite of anyLoadFlag: with some flags up and some down this is false and the other
// true. A test that expects them raised uses this one, and a test that expects them untouched uses
// the other, so a partial change fails either way.
bool allLoadFlags()
{
    return gLoadUltrasound && gLoadCT && gLoadLab && gLoadXray && gLoadSpare && gLoadRequests &&
           gLoadClinical && gLoadNuclear;
}

bool anyLoadFlag()
{
    return gLoadUltrasound || gLoadCT || gLoadLab || gLoadXray || gLoadSpare || gLoadRequests ||
           gLoadClinical || gLoadNuclear;
}

// Works on a fixed set of eight patients and a spy on the search procedure, so a test can compare
// what the window sent with what it then shows. The window loads and runs its opening search when
// a control is first touched, and that search counts among the recorded calls.
class PatientListTest : public testsupport::WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        addPatients();
        // The spy has to be in place before any control of the window is touched, or the opening
        // search would go unrecorded.
        m_search = &spyOn(searchDatabase, searchProcedure);
    }

    // Current and closed registrations of every kind; H001, H003 and H007 are unit patients.
    void addPatients()
    {
        // Everyone gets the same middle name and address, so these can be expected as fixed texts,
        // as the services window test does with Santos.
        auto patient = [this](const char *hospNum, const char *lastName, const char *firstName) {
            fixture::Patient p;
            p.hospNum = QLatin1String(hospNum);
            p.lastName = QString::fromUtf8(lastName);
            p.firstName = QLatin1String(firstName);
            p.middleName = u"Santos"_s;
            p.houseStreet = u"12 Rizal St"_s;
            p.town = u"Iloilo City"_s;
            db().addPatient(p);
        };
        // A closed registration is one with a discharge date; an open one is left without. The
        // type is O for an out-patient and E for an emergency patient.
        auto outPatient = [this](const char *idNum, const char *hospNum, const char *type, bool open) {
            fixture::OutPatient r;
            r.idNum = QLatin1String(idNum);
            r.hospNum = QLatin1String(hospNum);
            r.patientType = QLatin1String(type);
            if (!open)
                r.dischargeDate = u"2025-01-07 10:00:00"_s;
            db().addOutPatient(r);
        };
        auto admission = [this](const char *idNum, const char *hospNum, bool open) {
            fixture::Admission a;
            a.idNum = QLatin1String(idNum);
            a.hospNum = QLatin1String(hospNum);
            if (!open)
                a.dischargeDate = u"2025-01-09 10:00:00"_s;
            db().addAdmission(a);
        };
        // Open and a unit patient, so 0001B is found under the codes for current and for all
        // registrations, both of out-patients and of unit patients.
        patient("H001", "ABAD", "Ana");
        outPatient("0001B", "H001", "O", true);
        db().addVekuPatient(u"V0001"_s, u"H001"_s, u"0001B"_s);
        patient("H002", "BAUTISTA", "Ben");
        outPatient("0002B", "H002", "O", false);
        patient("H003", "CRUZ", "Carla");
        // The one open admission. As a unit patient it also comes up under option 0, among
        // out-patients, which the double click tests make use of.
        admission("1003", "H003", true);
        db().addVekuPatient(u"V0003"_s, u"H003"_s, u"1003"_s);
        patient("H004", "DELA CRUZ", "Dan");
        // A discharged in-patient who is no unit patient. 1004 is expected in none of the
        // searches, so it would show up if the in-patient code began to return closed admissions.
        admission("1004", "H004", false);
        patient("H005", "ESPIRITU", "Eva");
        outPatient("0005B", "H005", "E", true);
        patient("H006", "FLORES", "Fe");
        outPatient("0006B", "H006", "E", false);
        patient("H007", "GARCIA", "Gil");
        // A closed registration of a unit patient: 0007B appears when the check box is off, under
        // options 0 and 1, and is missing when it is on.
        outPatient("0007B", "H007", "O", false);
        db().addVekuPatient(u"V0007"_s, u"H007"_s, u"0007B"_s);
        // The apostrophe tests that a name with a quote passes through the search unharmed. By
        // last name D'ANGELO sorts before GARCIA, which is why 0008B comes before 0007B in the
        // expected rows.
        patient("H008", "D'ANGELO", "Dina");
        outPatient("0008B", "H008", "O", true);
    }

    // A fresh search component, without the listings of an earlier pick.
    std::shared_ptr<his::RadiologySearchComponent> radiologySearch()
    {
        auto component = std::make_shared<his::RadiologySearchComponent>(QString());
        component->Initialize_Classes();
        component->setInitConnection(db().connection());
        return component;
    }

    // Every out-patient registration, open or closed: ABAD, BAUTISTA, D'ANGELO, GARCIA.
    static frmPatientList &listAllOutPatients()
    {
        // The option stays at 1, its value after loading, so with the check box off the search
        // goes out with code 2. The rows come by last name: 0001B, 0002B, 0008B, 0007B.
        frmPatientList &list = frmPatientList::instance();
        list.chkCurrent->setChecked(false);
        list.txtIDNum->setText(u"A"_s);
        list.cmdSearch_Click();
        return list;
    }

    // Sets all three boxes, so that no text of an earlier search narrows this one; the option and
    // the check box stay as they are. If the window is not loaded yet, the first setText loads it,
    // and the opening search runs before this one.
    static void search(const QString &hospNum, const QString &idNum, const QString &lastName)
    {
        frmPatientList &list = frmPatientList::instance();
        list.txtHospNum->setText(hospNum);
        list.txtIDNum->setText(idNum);
        list.txtLastName->setText(lastName);
        list.cmdSearch_Click();
    }

    // The search's calls, as texts.
    QList<QStringList> calls() const { return m_search->callTexts(); }

    testsupport::ProcedureSpy *m_search = nullptr;
};

TEST_P(PatientListTest, LoadLaysTheWindowOut)
{
    frmPatientList &list = frmPatientList::instance();
    list.Show();

    EXPECT_EQ(list.Caption(), u"Patient Listing"_s);
    EXPECT_TRUE(list.isMdiChild());
    const QStringList captions{u"VEKU Patients "_s, u"Out Patients "_s, u"In-Patients "_s, u"ER Patients "_s};
    for (int index = 0; index < captions.size(); ++index) {
        EXPECT_EQ(list.OptPatientType->Caption(index), captions.at(index));
        // Out-patients, option 1, is the one choice set after loading; the other three must be
        // off.
        EXPECT_EQ(list.OptPatientType->Value(index), index == 1) << index;
    }
    EXPECT_EQ(list.chkCurrent->text(), u"Current Registration"_s);
    EXPECT_TRUE(list.chkCurrent->isChecked());
    EXPECT_EQ(list.lblHospNum->text(), u"Enter Hospital Number :"_s);
    EXPECT_EQ(list.lblIDNum->text(), u"Enter Admission Number :"_s);
    EXPECT_EQ(list.lblLastName->text(), u"Enter Lastname :"_s);
    EXPECT_EQ(list.cmdSearch->text(), u"&Search"_s);

    const QList<std::pair<QString, int>> columns{
        {u" Adm. No."_s, 1000},  {u" Hosp.No."_s, 1050},      {u" Adm.Date"_s, 1900},
        {u" Last Name"_s, 1550}, {u" First Name"_s, 1550},    {u" Middle Name"_s, 1550},
        {u" VEKU Num"_s, 1050},  {u" PatientType  "_s, 1350}, {u" Address"_s, 2300}};
    controls::ColumnHeaders &headers = list.lvwSearchPatient->ColumnHeaders();
    // ASSERT, since the loop below asks for each expected header and a shorter set would put the
    // index out of range.
    ASSERT_EQ(headers.Count(), columns.size());
    for (int index = 0; index < columns.size(); ++index) {
        EXPECT_EQ(headers.Item(index + 1)->Text(), columns.at(index).first);
        EXPECT_EQ(headers.Item(index + 1)->Width(), columns.at(index).second);
    }

    // The order is part of the check, because images can be fetched by position, counted from 1.
    // Star marks rows, the other three mark column headers.
    const QStringList keys{u"Star"_s, u"ArrowUp"_s, u"ArrowDown"_s, u"Blank"_s};
    ASSERT_EQ(list.ImageList1->Count(), keys.size());
    for (int index = 0; index < keys.size(); ++index) {
        EXPECT_EQ(list.ImageList1->Key(index + 1), keys.at(index));
        EXPECT_FALSE(list.ImageList1->Picture(index + 1).isNull());
    }
    // Rows and headers draw from the same image list, so one set of keys serves both.
    EXPECT_EQ(list.lvwSearchPatient->SmallIcons(), list.ImageList1.get());
    EXPECT_EQ(list.lvwSearchPatient->ColumnHeaderIcons(), list.ImageList1.get());

    const int screenWidth = twips::screenWidth();
    const int screenHeight = twips::screenHeight();
    // The sizes follow from the screen, in twips. On a screen 11520 high, Frame2 is 11520 - 1380 =
    // 10140 and the list inside it 50 less, 10090. Frame1 and Frame2 together fill the width.
    EXPECT_EQ(twips::height(list.Frame2), screenHeight - 1380);
    EXPECT_EQ(twips::height(list.lvwSearchPatient), screenHeight - 1380 - 50);
    EXPECT_EQ(twips::width(list.Frame2), screenWidth - twips::width(list.Frame1));
    EXPECT_EQ(twips::width(list.lvwSearchPatient), screenWidth - twips::width(list.Frame1));
    EXPECT_EQ(twips::height(list.Frame1), screenHeight - twips::height(list.Frame3) - 1350);
}

TEST_P(PatientListTest, FirstSearchSendsAForTheAdmissionNumber)
{
    frmPatientList &list = frmPatientList::instance();
    EXPECT_TRUE(calls().isEmpty()) << "the window loads on the first touch of a control";
    // Reading the control is what loads the window and sends the opening search, so the check for
    // no calls has to stand before it.
    ASSERT_NE(list.lvwSearchPatient.get(), nullptr);

    ASSERT_EQ(calls().size(), 1);
    // The arguments are the search code, hospital number, admission number and last name. With no
    // patient remembered, the opening search sends A as the admission number and leaves the other
    // two empty.
    EXPECT_EQ(calls().first(), (QStringList{u"1"_s, QString(), u"A"_s, QString()}));
    // These are the two open registrations of type O; 0002B and 0007B are discharged and stay out.
    EXPECT_EQ(itemTexts(*list.lvwSearchPatient), (QStringList{u"0001B"_s, u"0008B"_s}));
    EXPECT_EQ(list.lblRecCount->text(), u"Total No. of Records: 2"_s);
    EXPECT_TRUE(list.lvwSearchPatient->isEnabled());
    EXPECT_TRUE(list.HospNum().isEmpty());
    EXPECT_TRUE(list.IdNum().isEmpty());
    EXPECT_TRUE(list.VEKUNum().isEmpty());
}

TEST_P(PatientListTest, ReloadSearchesForTheRememberedPatient)
{
    frmPatientList &list = frmPatientList::instance();
    // The handler works on the selected item, so the row is selected before the handler is called
    // directly.
    list.lvwSearchPatient->setSelectedItem(itemOf(*list.lvwSearchPatient, u"0008B"_s));
    list.lvwSearchPatient_Click();
    list.Unload();

    EXPECT_EQ(list.IdNum(), u"0008B"_s);
    // This access loads the window again and so runs the search that the next check reads; the two
    // cannot change places. The remembered numbers replace the A of a first opening, so one row
    // comes back instead of two.
    EXPECT_EQ(itemTexts(*list.lvwSearchPatient), QStringList{u"0008B"_s});
    EXPECT_EQ(calls().last(), (QStringList{u"1"_s, u"H008"_s, u"0008B"_s, QString()}));
    EXPECT_TRUE(list.chkCurrent->isChecked());
    EXPECT_TRUE(list.OptPatientType->Value(1));
}

TEST_P(PatientListTest, PatientTypeAndCheckBoxGiveTheSearchCode)
{
    struct Case
    {
        int option;
        bool current;
        QString code;
        QStringList rows;
    };
    // The check box changes the code for options 0 and 1 alone: out-patients give 1 or 2, unit
    // patients 3 or 4. In-patients give 6 and emergency patients 5 either way, and the closed 1004
    // and 0006B stay out even with the box off.
    const QList<Case> cases{
        {1, true, u"1"_s, {u"0001B"_s, u"0008B"_s}},
        {1, false, u"2"_s, {u"0001B"_s, u"0002B"_s, u"0008B"_s, u"0007B"_s}},
        {0, true, u"3"_s, {u"0001B"_s, u"1003"_s}},
        {0, false, u"4"_s, {u"0001B"_s, u"1003"_s, u"0007B"_s}},
        {2, true, u"6"_s, {u"1003"_s}},
        {2, false, u"6"_s, {u"1003"_s}},
        {3, true, u"5"_s, {u"0005B"_s}},
        {3, false, u"5"_s, {u"0005B"_s}},
    };
    frmPatientList &list = frmPatientList::instance();
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "option " << c.option << ", current " << c.current);
        list.OptPatientType->setValue(c.option, true);
        list.chkCurrent->setChecked(c.current);
        search(QString(), u"A"_s, QString());

        EXPECT_EQ(calls().last().value(0), c.code);
        EXPECT_EQ(itemTexts(*list.lvwSearchPatient), c.rows);
        EXPECT_EQ(list.lblRecCount->text(), u"Total No. of Records: "_s + QString::number(c.rows.size()));
    }
}

TEST_P(PatientListTest, SearchSendsTheBoxesTrimmedInOrder)
{
    frmPatientList &list = frmPatientList::instance();
    // Blanks are taken off both ends, but the case is kept: d'angelo is sent in small letters and
    // still finds D'ANGELO, on both sides of the engine parameter.
    search(u" H008 "_s, u"  0008B"_s, u"d'angelo  "_s);

    EXPECT_EQ(calls().last(), (QStringList{u"1"_s, u"H008"_s, u"0008B"_s, u"d'angelo"_s}));
    EXPECT_EQ(itemTexts(*list.lvwSearchPatient), QStringList{u"0008B"_s});
}

TEST_P(PatientListTest, BlankOnlyBoxesSearchWithEmptyValues)
{
    frmPatientList &list = frmPatientList::instance();
    // Blanks count as text for the check that asks for a search text, so no message appears;
    // trimming then leaves three empty values, and the procedure finds no rows for them.
    search(u"  "_s, u" "_s, u"   "_s);

    EXPECT_TRUE(forms::MsgBoxScript::shown().isEmpty());
    // The first call is the opening search, set off when the helper touched the first box; the
    // second is the blank one.
    ASSERT_EQ(calls().size(), 2);
    EXPECT_EQ(calls().last(), (QStringList{u"1"_s, QString(), QString(), QString()}));
    EXPECT_EQ(list.lvwSearchPatient->ListItems().Count(), 0);
    EXPECT_FALSE(list.lvwSearchPatient->isEnabled());
    EXPECT_EQ(list.lblRecCount->text(), u"Total No. of Records: 0"_s);
}

TEST_P(PatientListTest, EmptyBoxesAskForASearchText)
{
    frmPatientList &list = frmPatientList::instance();
    // Unlike blanks, boxes that are really empty stop the search before the procedure is called.
    // The one recorded call is the opening search, and its two rows stay in the list.
    search(QString(), QString(), QString());

    ASSERT_EQ(forms::MsgBoxScript::shown().size(), 1);
    const forms::MsgBoxScript::Shown &box = forms::MsgBoxScript::shown().first();
    EXPECT_EQ(box.prompt, u"Please Enter a search text."_s);
    EXPECT_EQ(box.style, forms::vbInformation);
    EXPECT_EQ(box.title, u"Message"_s);
    EXPECT_EQ(calls().size(), 1);
    EXPECT_EQ(itemTexts(*list.lvwSearchPatient), (QStringList{u"0001B"_s, u"0008B"_s}));
}

TEST_P(PatientListTest, EnterInASearchBoxSearches)
{
    frmPatientList &list = frmPatientList::instance();
    list.Show();
    // The boxes stand in the order of the procedure's arguments, which the expected call below
    // depends on.
    const QList<QLineEdit *> boxes{list.txtHospNum, list.txtIDNum, list.txtLastName};
    const QStringList values{u"H001"_s, u"0001B"_s, u"abad"_s};
    for (int index = 0; index < boxes.size(); ++index) {
        SCOPED_TRACE(boxes.at(index)->objectName().toStdString());
        // The boxes are cleared in each round, so just the value under test reaches the procedure.
        // All three values belong to ABAD and lead to the same row.
        for (QLineEdit *box : boxes)
            box->clear();
        boxes.at(index)->setText(values.at(index));
        const qsizetype before = calls().size();

        // An ordinary key must be typed into the box and start no search. The Backspace then
        // restores the value before Return is pressed.
        QTest::keyClick(boxes.at(index), Qt::Key_X);
        EXPECT_EQ(calls().size(), before);
        EXPECT_EQ(boxes.at(index)->text(), values.at(index) + u'x');
        QTest::keyClick(boxes.at(index), Qt::Key_Backspace);
        QTest::keyClick(boxes.at(index), Qt::Key_Return);

        ASSERT_EQ(calls().size(), before + 1);
        // Argument 0 is the search code, so box number index fills argument index + 1: the
        // admission number box, index 1, fills argument 2.
        QStringList expected{u"1"_s, QString(), QString(), QString()};
        expected[index + 1] = values.at(index);
        EXPECT_EQ(calls().last(), expected);
        EXPECT_EQ(itemTexts(*list.lvwSearchPatient), QStringList{u"0001B"_s});
    }
}

TEST_P(PatientListTest, RowsShowTheProcedureResultInItsOrder)
{
    frmPatientList &list = listAllOutPatients();
    // The procedure is called directly with the same arguments the window sends, so the rows are
    // compared with the engine's own result and not with texts written down here.
    ado::Recordset result = connection().ExecuteProcedure(u"CLINICAL_AREA..sp_VEKU_Patientsearch"_s,
                                                          {u"2"_s, QString(), u"A"_s, QString()});

    controls::ListView &view = *list.lvwSearchPatient;
    ASSERT_EQ(view.ListItems().Count(), result.RecordCount());
    ASSERT_EQ(result.RecordCount(), 4);
    EXPECT_EQ(list.lblRecCount->text(), u"Total No. of Records: 4"_s);
    // The fields in the order of the list's columns. The column headed PatientType is filled from
    // roomid, so the header is no guide to the field behind it.
    const QStringList fields{u"IdNum"_s,      u"HospNum"_s, u"AdmDate"_s, u"LastName"_s, u"FirstName"_s,
                             u"MiddleName"_s, u"VEKUNum"_s, u"roomid"_s,  u"Address"_s};
    // Items count from 1 while the result moves by its cursor; both advance together, so a change
    // in the order of the rows fails at the first row that differs.
    for (int index = 1; !result.Eof(); ++index, result.MoveNext()) {
        const controls::ListItem &item = *view.ListItems().Item(index);
        SCOPED_TRACE(item.Text().toStdString());
        EXPECT_EQ(item.Text(), result.Fields(fields.at(0)).Value().toText());
        for (int column = 1; column < fields.size(); ++column)
            EXPECT_EQ(item.SubItems(column), result.Fields(fields.at(column)).Value().toText()) << column;
        // Guards against a comparison of two empty texts, which would pass without showing
        // anything.
        EXPECT_FALSE(item.SubItems(3).isEmpty());
    }

    // Asks the model for what it would draw, which goes one step further than the icon's key: the
    // key must also lead to a picture in the image list.
    const QModelIndex starred = view.model()->index(itemOf(view, u"0007B"_s)->Index() - 1, 0);
    EXPECT_FALSE(view.model()->data(starred, Qt::DecorationRole).value<QIcon>().isNull());
    const QModelIndex plain = view.model()->index(itemOf(view, u"0002B"_s)->Index() - 1, 0);
    EXPECT_TRUE(view.model()->data(plain, Qt::DecorationRole).value<QIcon>().isNull());
}

TEST_P(PatientListTest, OnlyRowsWithAVekuNumberGetTheStar)
{
    frmPatientList &list = listAllOutPatients();
    // Confirms that the procedure really gives null for this registration, so that the missing
    // star below is tested against a null and not against an empty text.
    ado::Recordset result = connection().ExecuteProcedure(u"CLINICAL_AREA..sp_VEKU_Patientsearch"_s,
                                                          {u"2"_s, u"H002"_s, u"0002B"_s, QString()});
    ASSERT_EQ(result.RecordCount(), 1);
    ASSERT_TRUE(result.Fields(u"VEKUNum"_s).Value().isNull());

    const QList<std::pair<QString, QString>> rows{
        {u"0001B"_s, u"Star"_s}, {u"0002B"_s, QString()}, {u"0007B"_s, u"Star"_s}, {u"0008B"_s, QString()}};
    for (const auto &[idNum, icon] : rows) {
        const controls::ListItem *item = itemOf(*list.lvwSearchPatient, idNum);
        ASSERT_NE(item, nullptr) << idNum.toStdString();
        EXPECT_EQ(item->SmallIcon(), icon) << idNum.toStdString();
    }
    // The null becomes an empty text in the VEKU Num column.
    EXPECT_TRUE(itemOf(*list.lvwSearchPatient, u"0002B"_s)->SubItems(6).isEmpty());
}

TEST_P(PatientListTest, NoRowsClearTheListAndDisableIt)
{
    frmPatientList &list = frmPatientList::instance();
    // The opening search has filled two rows, so the empty list below is the work of the next
    // search.
    ASSERT_EQ(list.lvwSearchPatient->ListItems().Count(), 2);

    search(QString(), QString(), u"ZZZ"_s);

    EXPECT_EQ(list.lvwSearchPatient->ListItems().Count(), 0);
    EXPECT_FALSE(list.lvwSearchPatient->isEnabled());
    EXPECT_EQ(list.lblRecCount->text(), u"Total No. of Records: 0"_s);

    // A search with rows has to enable the list again, or one empty search would leave it
    // unusable.
    search(QString(), QString(), u"abad"_s);
    EXPECT_TRUE(list.lvwSearchPatient->isEnabled());
    EXPECT_EQ(list.lblRecCount->text(), u"Total No. of Records: 1"_s);
}

TEST_P(PatientListTest, ClickRemembersThePatientAndRaisesTheLoadFlags)
{
    frmPatientList &list = listAllOutPatients();
    list.Show();
    // Lets the layout settle before the click, which is aimed at the position of a row on the
    // screen.
    QApplication::processEvents();

    clickRow(*list.lvwSearchPatient, u"0007B"_s);
    EXPECT_EQ(list.IdNum(), u"0007B"_s);
    EXPECT_EQ(list.HospNum(), u"H007"_s);
    EXPECT_EQ(list.VEKUNum(), u"V0007"_s);
    EXPECT_TRUE(allLoadFlags());

    // The first click raised the flags, so they are lowered to show that the second click raises
    // them by itself.
    gLoadUltrasound = gLoadCT = gLoadLab = gLoadXray = false;
    gLoadSpare = gLoadRequests = gLoadClinical = gLoadNuclear = false;
    clickRow(*list.lvwSearchPatient, u"0002B"_s);
    EXPECT_EQ(list.IdNum(), u"0002B"_s);
    EXPECT_EQ(list.HospNum(), u"H002"_s);
    // 0002B has no VEKU number; V0007 from the click before must not stay behind.
    EXPECT_TRUE(list.VEKUNum().isEmpty());
    EXPECT_TRUE(allLoadFlags());

    search(QString(), QString(), u"abad"_s);
    EXPECT_EQ(list.IdNum(), u"0002B"_s) << "a new search keeps the remembered patient";
}

TEST_P(PatientListTest, ColumnClicksFlipTheOrderAndMarkTheHeader)
{
    frmPatientList &list = listAllOutPatients();
    list.Show();
    QApplication::processEvents();
    controls::ListView &view = *list.lvwSearchPatient;
    // Builds the expected icons of the nine headers: an arrow on the sorted column and Blank on
    // the others.
    auto icons = [](int column, const QString &arrow) {
        QStringList all(9, u"Blank"_s);
        all[column] = arrow;
        return all;
    };

    // The first click sorts by last name downwards, from GARCIA to ABAD, and the second turns the
    // order round.
    clickHeader(view, 3);
    EXPECT_EQ(itemTexts(view), (QStringList{u"0007B"_s, u"0008B"_s, u"0002B"_s, u"0001B"_s}));
    EXPECT_EQ(headerIcons(view), icons(3, u"ArrowDown"_s));

    clickHeader(view, 3);
    EXPECT_EQ(itemTexts(view), (QStringList{u"0001B"_s, u"0002B"_s, u"0008B"_s, u"0007B"_s}));
    EXPECT_EQ(headerIcons(view), icons(3, u"ArrowUp"_s));

    // Another column goes back to the downward order, from H008 to H001. The arrow moves along and
    // column 3 returns to Blank.
    clickHeader(view, 1);
    EXPECT_EQ(itemTexts(view), (QStringList{u"0008B"_s, u"0007B"_s, u"0002B"_s, u"0001B"_s}));
    EXPECT_EQ(headerIcons(view), icons(1, u"ArrowDown"_s));
}

TEST_P(PatientListTest, AFailingValueIsPassedOverWhileTheRowsFill)
{
    // Set before the window loads, so the opening search already lacks the column as well.
    m_search->setResultFilter(
        [](const ado::Recordset &result) { return withoutColumn(result, u"Address"_s); });
    frmPatientList &list = listAllOutPatients();

    EXPECT_TRUE(forms::MsgBoxScript::shown().isEmpty());
    EXPECT_EQ(list.lblRecCount->text(), u"Total No. of Records: 4"_s);
    ASSERT_EQ(itemTexts(*list.lvwSearchPatient),
              (QStringList{u"0001B"_s, u"0002B"_s, u"0008B"_s, u"0007B"_s}));
    for (int index = 1; index <= 4; ++index) {
        const controls::ListItem &item = *list.lvwSearchPatient->ListItems().Item(index);
        EXPECT_FALSE(item.SubItems(1).isEmpty());
        // The column just before the missing one is still filled, the missing one is empty, and
        // the star further down is still set: one failing value costs neither the rest of its row
        // nor the rows after it.
        EXPECT_FALSE(item.SubItems(7).isEmpty());
        EXPECT_TRUE(item.SubItems(8).isEmpty());
    }
    EXPECT_EQ(itemOf(*list.lvwSearchPatient, u"0007B"_s)->SmallIcon(), u"Star"_s);
}

TEST_P(PatientListTest, AFailingSearchEndsInTheErrorReport)
{
    frmPatientList &list = frmPatientList::instance();
    // Touching the box loads the window while the connection is still open. Closed any earlier,
    // the connection would make the opening search fail instead of the one under test.
    list.txtLastName->setText(u"abad"_s);
    connection().Close();

    list.cmdSearch->click();

    ASSERT_EQ(forms::MsgBoxScript::shown().size(), 1);
    EXPECT_EQ(forms::MsgBoxScript::shown().first().style, forms::vbCritical);
    EXPECT_TRUE(forms::MsgBoxScript::shown().first().prompt.startsWith(u"Run-time error"_s));
    // The failed search leaves the list as it was, with the two rows of the opening search.
    EXPECT_EQ(itemTexts(*list.lvwSearchPatient), (QStringList{u"0001B"_s, u"0008B"_s}));
}

TEST_P(PatientListTest, DoubleClickLooksTheRowUpInTheListingOfItsType)
{
    struct Case
    {
        int option;
        QString idNum;
        QString inPatient;  // the admission the in-patient listing gave, if it was asked
        QString outPatient; // the same for the out-patient listing
        int pickerShown;    // the listing's picker opens when its listing lacks the number
    };
    // The third case shows that the option, not the patient, decides where to look: 1003 is an
    // in-patient, but under option 0 the in-patient listing is not asked. The picker opens and is
    // cancelled, so neither record gets a number.
    const QList<Case> cases{
        {2, u"1003"_s, u"1003"_s, QString(), 0},
        {1, u"0001B"_s, QString(), u"0001B"_s, 0},
        {0, u"1003"_s, QString(), QString(), 1},
    };
    const QString picker = u"frmRadiologyPatientListing"_s;
    frmPatientList &list = frmPatientList::instance();
    list.Show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.idNum.toStdString() + " with option " + std::to_string(c.option));
        // A new component in each round, since a number found in the round before would otherwise
        // still be there for the checks.
        gRadiologySearch = radiologySearch();
        forms::ModalRunner::clearScripts();
        forms::ModalRunner::setScript(
            picker, [](forms::Form &form) { dynamic_cast<his::PickerWindow &>(form).cmdCancel_Click(); });
        list.OptPatientType->setValue(c.option, true);
        search(QString(), u"A"_s, QString());
        // The rows must be laid out before the position of one of them is taken for the double
        // click.
        QApplication::processEvents();

        const controls::ListItem *item = itemOf(*list.lvwSearchPatient, c.idNum);
        ASSERT_NE(item, nullptr);
        const QRect row =
            list.lvwSearchPatient->visualRect(list.lvwSearchPatient->model()->index(item->Index() - 1, 1));
        QTest::mouseDClick(list.lvwSearchPatient->viewport(), Qt::LeftButton, {}, row.center());

        EXPECT_TRUE(forms::MsgBoxScript::shown().isEmpty());
        // The row is remembered even when the lookup ends in a cancelled picker.
        EXPECT_EQ(list.IdNum(), c.idNum);
        EXPECT_EQ(gRadiologySearch->Inpatient().IDNumber(), c.inPatient);
        EXPECT_EQ(gRadiologySearch->Outpatient().IDNumber(), c.outPatient);
        EXPECT_EQ(forms::ModalRunner::shownCount(picker), c.pickerShown);
    }
}

TEST_P(PatientListTest, DoubleClickRemembersThePatientAndLeavesTheFlags)
{
    frmPatientList &list = frmPatientList::instance();
    list.OptPatientType->setValue(2, true);
    search(QString(), u"A"_s, QString());
    list.lvwSearchPatient->setSelectedItem(itemOf(*list.lvwSearchPatient, u"1003"_s));

    list.lvwSearchPatient_DblClick();

    EXPECT_EQ(list.IdNum(), u"1003"_s);
    EXPECT_EQ(list.HospNum(), u"H003"_s);
    EXPECT_EQ(list.VEKUNum(), u"V0003"_s);
    // A double click sends no flags up, unlike the single click; the handler is called directly
    // here, so no click event comes before it.
    EXPECT_FALSE(anyLoadFlag());
    EXPECT_EQ(gRadiologySearch->Inpatient().RoomClassID(), u"WARD"_s);
}

TEST_P(PatientListTest, DoubleClickHandsThePatientOverToTheServicesWindow)
{
    struct Case
    {
        int option;
        QString idNum;
        QString hospNum;
        QString lastName;
        QString room;
        QString roomClassId; // as the window holds it afterwards
        QString vekuNum;
    };
    const QList<Case> cases{
        {2, u"1003"_s, u"H003"_s, u"CRUZ"_s, u"W1-01"_s, u"WARD"_s, u"V0003"_s},
        {0, u"0001B"_s, u"H001"_s, u"ABAD"_s, u"OPD"_s, u"WARD"_s, u"V0001"_s},
        {1, u"0002B"_s, u"H002"_s, u"BAUTISTA"_s, u"OPD"_s, u"WARD"_s, QString()},
    };
    testsupport::ProcedureSpy &requests = spyOn(u"STATION"_s, u"Nurse_GetRequests"_s);
    frmPatientList &list = frmPatientList::instance();
    list.Show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.idNum.toStdString());
        // Unloaded in each round, so that the fields are filled anew and no text of the patient
        // before can satisfy a check.
        frmFinal::instance().Unload();
        list.OptPatientType->setValue(c.option, true);
        // With the box off, option 1 also lists 0002B, whose registration is closed.
        list.chkCurrent->setChecked(false);
        search(QString(), u"A"_s, QString());
        list.lvwSearchPatient->setSelectedItem(itemOf(*list.lvwSearchPatient, c.idNum));
        // A real double click delivers a click first, so the handlers are called in that order.
        list.lvwSearchPatient_Click();

        list.lvwSearchPatient_DblClick();

        const frmFinal &w = frmFinal::instance();
        ASSERT_TRUE(w.isVisible());
        EXPECT_EQ(requests.callTexts().last().first(), c.idNum);
        // A second lookup, separate from the one the window uses, supplies the first name, age and
        // company, so these need not be written into the table. Code 205 fills the in-patient
        // record and 204 the out-patient record.
        auto lookUp = radiologySearch();
        ASSERT_TRUE(lookUp->FindRegistration(c.idNum, c.option == 2 ? 205 : 204));
        const his::PatientRecord &record = c.option == 2 ? lookUp->Inpatient() : lookUp->Outpatient();
        const QList<std::pair<QLineEdit *, QString>> header{
            {w.txtHospNum, c.hospNum},
            {w.txtIDNum, c.idNum},
            {w.txtLastName, c.lastName},
            {w.txtFirstName, record.FirstName()},
            {w.txtMiddleName, u"Santos"_s},
            {w.txtAge, record.Age()},
            {w.txtSex, u"F"_s},
            {w.txtRoomID, c.room},
            {w.txtCompany, record.AccountNum() + u" "_s + record.Company()},
            {w.txtVEKUNum, c.vekuNum},
            {w.txtPatClass, QString()},
        };
        for (const auto &[box, text] : header)
            EXPECT_EQ(box->text(), text) << box->objectName().toStdString();
        EXPECT_EQ(w.RoomClassID(), c.roomClassId);
        // The first tab is open for the first two cases and shut for 0002B, here without a message
        // box.
        EXPECT_EQ(w.tabSSTab1->TabEnabled(0), c.option != 1);
        EXPECT_TRUE(forms::MsgBoxScript::shown().isEmpty());
    }
}

TEST_P(PatientListTest, APatientPickedWhileTheServicesWindowIsOpenIsCheckedAgain)
{
    // Makes 0002B a unit patient, so that option 0 lists it beside 0001B. It has to be added
    // before the search; its registration stays closed.
    db().addVekuPatient(u"V0002"_s, u"H002"_s, u"0002B"_s);
    testsupport::ProcedureSpy &xray = spyOn(u"STATION"_s, u"Nurse_GetXray"_s);
    frmPatientList &list = frmPatientList::instance();
    list.Show();
    list.OptPatientType->setValue(0, true);
    list.chkCurrent->setChecked(false);
    search(QString(), u"A"_s, QString());
    auto pick = [&list](const QString &idNum) {
        list.lvwSearchPatient->setSelectedItem(itemOf(*list.lvwSearchPatient, idNum));
        list.lvwSearchPatient_Click();
        list.lvwSearchPatient_DblClick();
    };
    pick(u"0001B"_s);
    frmFinal &w = frmFinal::instance();
    // Opening this tab reads the X-rays of 0001B once, which gives the count that the second pick
    // is measured against.
    w.tabSSTab1->setTab(1);
    ASSERT_EQ(xray.calls().size(), 1);
    ASSERT_TRUE(w.tabSSTab1->TabEnabled(0));

    // The window stays open on the same tab, so the pick has to do what a fresh opening would:
    // fill in the new number, judge afresh whether charges may be posted, and read the X-rays
    // again for 0002B.
    pick(u"0002B"_s);

    ASSERT_EQ(forms::MsgBoxScript::shown().size(), 1);
    EXPECT_TRUE(forms::MsgBoxScript::shown().first().prompt.startsWith(u"Cannot post charges"_s));
    EXPECT_FALSE(w.tabSSTab1->TabEnabled(0));
    EXPECT_EQ(w.txtIDNum->text(), u"0002B"_s);
    ASSERT_EQ(xray.calls().size(), 2);
    EXPECT_EQ(xray.callTexts().last().first(), u"0002B"_s);
    // Both numbers were found by the lookup itself, so the picker never had to open.
    EXPECT_EQ(forms::ModalRunner::shownCount(u"frmRadiologyPatientListing"_s), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, PatientListTest, testsupport::allEngines(), testsupport::engineName);

} // namespace
