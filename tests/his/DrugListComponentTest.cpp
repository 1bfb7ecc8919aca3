/*
 * Drives the drug list's picker on each database engine and checks what it offers, how typing
 * narrows it and what ShowList returns. A script is registered with ModalRunner before each call
 * to ShowList, and it runs while the picker is open: it reads the window, types, and ends it with
 * a pick or a cancel. What it saw is kept in the test's own variables and checked once ShowList
 * has returned. Lists share the connection of the last one connected, so the case without a
 * connection has a fixture of its own.
 */
#include "HisTest.h"

#include "his/DrugListComponent.h"
#include "his/DrugPicker.h"
#include "platform/ado/Connection.h"
#include "platform/base/Error.h"
#include "support/TempDatabase.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using his::DrugListComponent;
using his::DrugPicker;

namespace {

// Used both to register scripts and to count showings, so it has to be the name under which the
// picker is shown.
const QString pickerName = QStringLiteral("frmDrugList");

// The items are chosen to overlap: several names start with PD, some items are kept at one
// location and some at two, and one is inactive, so each filter has something to leave out.
class DrugListTest : public HisTest
{
protected:
    void SetUp() override
    {
        HisTest::SetUp();
        db().addItem({.code = QStringLiteral("D0001"),
                      .name = QStringLiteral("Paracetamol 500 mg tablet"),
                      .sellingPriceIn = 2.5,
                      .sellingPriceOut = 3});
        db().addItem({.code = QStringLiteral("D0003"),
                      .name = QStringLiteral("Heparin 5000 IU/mL vial"),
                      .sellingPriceIn = 120,
                      .sellingPriceOut = 140,
                      .locations = {QStringLiteral("10"), QStringLiteral("21")}});
        // This item begins with PD and is kept at 21, so only its inactive flag can keep it out of
        // the PD searches there.
        db().addItem({.code = QStringLiteral("D0005"),
                      .name = QStringLiteral("PD rinse, discontinued"),
                      .inactive = true,
                      .locations = {QStringLiteral("21")}});
        db().addItem({.code = QStringLiteral("S0001"),
                      .name = QStringLiteral("PD solution 1.5% 2 L bag"),
                      .itemType = QStringLiteral("S"),
                      .sellingPriceIn = 450,
                      .sellingPriceOut = 520,
                      .locations = {QStringLiteral("21")}});
        db().addItem({.code = QStringLiteral("S0003"),
                      .name = QStringLiteral("PD transfer set"),
                      .itemType = QStringLiteral("S"),
                      .sellingPriceIn = 1200,
                      .sellingPriceOut = 1350.5,
                      .locations = {QStringLiteral("21")}});
        db().addItem({.code = QStringLiteral("S0004"),
                      .name = QStringLiteral("Sterile gauze 4 x 4"),
                      .itemType = QStringLiteral("S"),
                      .locations = {QStringLiteral("10")}});
        // Besides connecting this list, the call provides the connection that an unconnected list
        // falls back on.
        ASSERT_TRUE(list.InitConnection(db().connection()));
    }

    // A record of the picker as the script found it, so that the checks can be made after ShowList
    // has returned.
    struct Seen
    {
        QString caption;
        QString startedWith;
        QStringList listed;
        QStringList prices; // the price column, when there is one
        // Stays 0 if the script never runs, which no expected count of 2 or 3 can match.
        int columns = 0;
    };

    // Registers the picker's script: records what it shows, then picks `key` (empty: cancels).
    static void onPicker(Seen &seen, const QString &key)
    {
        // The script runs later, inside ShowList, so key is copied while seen is held by reference
        // and must outlive that call.
        forms::ModalRunner::setScript(pickerName, [&seen, key](forms::Form &form) {
            auto &picker = dynamic_cast<DrugPicker &>(form);
            seen.caption = picker.Caption();
            seen.startedWith = picker.txtSearch->text();
            seen.listed = listedKeys(picker);
            seen.columns = picker.lvwList->ColumnHeaders().Count();
            controls::ListItems &items = picker.lvwList->ListItems();
            // The third column is there only when prices were asked for. List items count from 1,
            // and SubItems(2) is the third column because the first is the item's own text.
            if (seen.columns == 3) {
                for (int i = 1; i <= items.Count(); ++i)
                    seen.prices << items.Item(i)->SubItems(2);
            }
            // Either branch ends the picker, without which ShowList would not return.
            if (key.isEmpty())
                picker.cmdCancel->click();
            else
                pick(picker, key);
        });
    }

    DrugListComponent list;
};

TEST_P(DrugListTest, CentralSupplyFormListsTheLocationsItemsAndReturnsThePick)
{
    Seen seen;
    onPicker(seen, QStringLiteral("S0003"));

    // Lower-case pd finds names written with PD, so case does not matter in the search.
    EXPECT_EQ(list.ShowList(QStringLiteral("pd"), false, QStringLiteral("21")), QStringLiteral("S0003"));

    EXPECT_EQ(seen.startedWith, QStringLiteral("pd"));
    EXPECT_EQ(seen.listed, (QStringList{QStringLiteral("S0001"), QStringLiteral("S0003")}))
        << "active items at 21 whose name starts with the text; the inactive one is not offered";
    EXPECT_EQ(seen.columns, 2);
    EXPECT_EQ(seen.caption, QStringLiteral("Medicines/Supplies")) << "no title set";
    EXPECT_EQ(forms::ModalRunner::shownCount(pickerName), 1);
}

TEST_P(DrugListTest, CancelReturnsEmptyText)
{
    Seen seen;
    onPicker(seen, QString());

    // No location is given, so items of every location qualify. Heparin is kept at both 10 and 21
    // and still appears only once.
    EXPECT_EQ(list.ShowList(QStringLiteral("Hep"), false), QString());
    EXPECT_EQ(seen.listed, QStringList{QStringLiteral("D0003")});
}

TEST_P(DrugListTest, EntryBoxFormStartsWithTheBoxTextAndLeavesTheBox)
{
    QLineEdit box;
    box.setText(QStringLiteral("PARA"));
    list.setListTitle(QStringLiteral("List of Medicines"));
    Seen seen;
    onPicker(seen, QStringLiteral("D0001"));

    // The box only supplies the starting text. The pick comes back as the return value, and the
    // box keeps PARA.
    EXPECT_EQ(list.ShowList(&box, false), QStringLiteral("D0001"));

    EXPECT_EQ(box.text(), QStringLiteral("PARA"));
    EXPECT_EQ(seen.startedWith, QStringLiteral("PARA"));
    EXPECT_EQ(seen.caption, QStringLiteral("List of Medicines"));
}

TEST_P(DrugListTest, ByReferenceFormShowsPricesAndLeavesTheVariables)
{
    QString code = QStringLiteral("PD");
    QString location = QStringLiteral("21");
    // False does not hide supplies: both items listed below are of type S. It only lifts the
    // restriction to them.
    list.setDrugsORCSR(false);
    Seen seen;
    onPicker(seen, QStringLiteral("S0001"));

    // The second argument asks for the price column.
    EXPECT_EQ(list.ShowList(code, true, location), QStringLiteral("S0001"));

    EXPECT_EQ(code, QStringLiteral("PD"));
    EXPECT_EQ(location, QStringLiteral("21"));
    EXPECT_EQ(seen.columns, 3);
    // The prices are the sellingPriceOut values with two decimals, so 1350.5 shows as 1350.50. The
    // sellingPriceIn values, 450 and 1200, do not appear.
    EXPECT_EQ(seen.prices, (QStringList{QStringLiteral("520.00"), QStringLiteral("1350.50")}));
}

TEST_P(DrugListTest, SelectionOfDrugsAndSupplies)
{
    struct Case
    {
        bool suppliesOnly;
        QString location;
        QStringList expected;
    };
    // Items come in order of name without regard to case: Paracetamol stands before PD solution,
    // while an order by character code would put the capital D first. D0005 is missing throughout
    // because it is inactive.
    const QList<Case> cases{
        {false,
         QString(),
         {QStringLiteral("D0003"), QStringLiteral("D0001"), QStringLiteral("S0001"), QStringLiteral("S0003"),
          QStringLiteral("S0004")}},
        {true, QString(), {QStringLiteral("S0001"), QStringLiteral("S0003"), QStringLiteral("S0004")}},
        {false,
         QStringLiteral("10"),
         {QStringLiteral("D0003"), QStringLiteral("D0001"), QStringLiteral("S0004")}},
        {true, QStringLiteral("21"), {QStringLiteral("S0001"), QStringLiteral("S0003")}},
    };
    for (const Case &c : cases) {
        // The setting stays with the list between calls, so each case sets it anew.
        list.setDrugsORCSR(c.suppliesOnly);
        Seen seen;
        onPicker(seen, QString());
        // Empty starting text lists all that the two filters let through. The script cancels, so
        // the return value tells nothing here.
        list.ShowList(QString(), false, c.location);
        EXPECT_EQ(seen.listed, c.expected)
            << "supplies only " << c.suppliesOnly << ", location \"" << c.location.toStdString() << '"';
    }
}

TEST_P(DrugListTest, SearchFollowsTheTyping)
{
    QList<QStringList> seen;
    forms::ModalRunner::setScript(pickerName, [&seen](forms::Form &form) {
        auto &picker = dynamic_cast<DrugPicker &>(form);
        // The text must begin the code or the name: x finds nothing although the gauze has an x
        // inside its name. S000 matches by code alone and st by name alone. As LIKE wildcards, the
        // underscore in PD_ would match the blank after PD, so the empty result shows that it is
        // taken literally.
        for (const QString &typed :
             {QStringLiteral("s"), QStringLiteral("st"), QStringLiteral("S000"), QStringLiteral("PD T"),
              QStringLiteral("x"), QStringLiteral("PD_"), QStringLiteral("pd solution 1.5%")}) {
            // Setting the text runs the search at once, so the list can be read on the next line.
            picker.txtSearch->setText(typed);
            seen << listedKeys(picker);
        }
        picker.cmdCancel_Click();
    });

    list.ShowList(QString(), false);

    const QList<QStringList> expected{
        {QStringLiteral("S0001"), QStringLiteral("S0003"), QStringLiteral("S0004")}, // code or name
        {QStringLiteral("S0004")},
        {QStringLiteral("S0001"), QStringLiteral("S0003"), QStringLiteral("S0004")},
        {QStringLiteral("S0003")},
        {},
        {}, // '_' matches itself only
        {QStringLiteral("S0001")},
    };
    EXPECT_EQ(seen, expected);
}

TEST_P(DrugListTest, KeysPickAndCancel)
{
    // Registers a script that sends real key events to the search box, so the picker's own key
    // handling is tested. The key is captured by value because this helper has returned before the
    // picker opens.
    auto typeThen = [](Qt::Key key) {
        forms::ModalRunner::setScript(pickerName, [key](forms::Form &form) {
            auto &picker = dynamic_cast<DrugPicker &>(form);
            QTest::keyClicks(picker.txtSearch.get(), QStringLiteral("hep"));
            QTest::keyClick(picker.txtSearch.get(), key);
        });
    };

    typeThen(Qt::Key_Return);
    EXPECT_EQ(list.ShowList(QString(), false), QStringLiteral("D0003"))
        << "Enter picks the first item listed";
    // Replaces the script for Enter. Heparin is listed just as before, yet Escape must return
    // empty text.
    typeThen(Qt::Key_Escape);
    EXPECT_EQ(list.ShowList(QString(), false), QString());
}

TEST_P(DrugListTest, UnconnectedListWorksOnTheLastConnectedListsConnection)
{
    // This list never gets an InitConnection call. It finds its items through the connection that
    // SetUp gave to the other list.
    DrugListComponent supplyList;
    Seen seen;
    onPicker(seen, QStringLiteral("S0001"));

    EXPECT_EQ(supplyList.ShowList(QStringLiteral("PD"), false, QStringLiteral("21")),
              QStringLiteral("S0001"));
    EXPECT_EQ(seen.listed, (QStringList{QStringLiteral("S0001"), QStringLiteral("S0003")}));
}

TEST_P(DrugListTest, InitConnectionAnswersFalseWithoutAnItemMaster)
{
    // Can be reached but holds no tables, so the answer depends on the missing item master and not
    // on the connection.
    testsupport::TempDatabase empty(GetParam());
    DrugListComponent other;

    EXPECT_FALSE(other.InitConnection(empty.connect()));
    EXPECT_FALSE(other.InitConnection(nullptr));
}

TEST_P(DrugListTest, LongListShowsItsFirstRowsAndSaysSo)
{
    // With MaxRows at 300 this adds 305 items, five too many for the list. The numbers are padded
    // to four digits, so the prefix 030 used below fits exactly 0300 to 0305. The items have no
    // location and are found because ShowList is given none.
    for (int i = 1; i <= his::PickerWindow::MaxRows + 5; ++i)
        db().addItem({.code = QStringLiteral("B%1").arg(i, 4, 10, QLatin1Char('0')),
                      .name = QStringLiteral("Bulk item %1").arg(i, 4, 10, QLatin1Char('0')),
                      .locations = {}});
    int shown = 0;
    QString count;
    QString narrowed;
    forms::ModalRunner::setScript(pickerName, [&](forms::Form &form) {
        auto &picker = dynamic_cast<DrugPicker &>(form);
        shown = picker.lvwList->ListItems().Count();
        count = picker.lblCount->text();
        // Six matches are below the limit, so the label changes from the notice about the first
        // rows to a plain count.
        picker.txtSearch->setText(QStringLiteral("bulk item 030"));
        narrowed = picker.lblCount->text();
        picker.cmdCancel_Click();
    });

    list.ShowList(QStringLiteral("Bulk"), false);

    EXPECT_EQ(shown, his::PickerWindow::MaxRows);
    // The 300 here and the 030 typed above are fixed texts, so a change of MaxRows means changing
    // both.
    EXPECT_EQ(count, QStringLiteral("The first 300 shown; type more to narrow the list."));
    EXPECT_EQ(narrowed, QStringLiteral("6 found.")) << "0300 to 0305";
}

INSTANTIATE_TEST_SUITE_P(Engines, DrugListTest, testsupport::allEngines(), testsupport::engineName);

} // namespace

namespace {

// Kept apart from DrugListTest, whose SetUp connects a list and would thereby give every
// unconnected list a connection to use.
class DrugListWithoutConnection : public HisTest
{
};

TEST_P(DrugListWithoutConnection, ShowListIsAnErrorWhenNoListWasConnected)
{
    DrugListComponent unconnected;

    // Holds only if no connection from an earlier test in the same run is still in use by the
    // lists.
    EXPECT_THROW(unconnected.ShowList(QStringLiteral("PD"), false), base::Error);
    // The error is raised before the picker opens, so the user never sees an empty window.
    EXPECT_EQ(forms::ModalRunner::shownCount(pickerName), 0);
}

// The prefix Engines can be used again because the suite name differs.
INSTANTIATE_TEST_SUITE_P(Engines, DrugListWithoutConnection, testsupport::allEngines(),
                         testsupport::engineName);

} // namespace
