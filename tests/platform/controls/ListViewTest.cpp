/*
 * Checks a list whose items, sub-items and columns are reached by numbers from 1, while its Qt
 * model counts rows and columns from 0. Adding is cheap at first: the model shows one screen of
 * rows, and the rest, like the sorting of new items in a sorted list, follows when events run.
 * Reading the items or turning sorting on brings matters up to date at once. The tests therefore
 * differ in whether they run events, and in whether they read through the items or the model. The
 * others cover icons, clicks, selection and keys.
 */
#include "platform/controls/ListView.h"

#include "platform/base/Error.h"
#include "platform/controls/ControlError.h"
#include "platform/forms/KeyCodes.h"
#include "platform/forms/Twips.h"
#include "support/ModelTester.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using controls::ColumnHeader;
using controls::ListItem;
using controls::ListView;

namespace {

// Every call makes a new icon with a cache key of its own. The tests compare these keys, not the
// colours.
QIcon filled(Qt::GlobalColor colour)
{
    QPixmap picture(16, 16);
    picture.fill(colour);
    return QIcon(picture);
}

// Gives the texts in the items' current order. Reading this way also settles a sort still waiting,
// so a test about waiting sorts must read the model instead.
QStringList itemTexts(ListView &list)
{
    QStringList texts;
    for (int i = 1; i <= list.ListItems().Count(); ++i)
        texts.append(list.ListItems().Item(i)->Text());
    return texts;
}

// Gives the number of the base::Error the step throws, or 0 if it throws nothing.
int errorNumber(const std::function<void()> &step)
{
    try {
        step();
    } catch (const base::Error &error) {
        return error.number();
    }
    return 0;
}

// Every list is watched by Qt's model tester through what the test does to it.
class ListViewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        list.ColumnHeaders().Add({}, QStringLiteral(" Adm. No."), 1000);
        list.ColumnHeaders().Add({}, QStringLiteral(" Hosp.No."), 1050);
        list.ColumnHeaders().Add({}, QStringLiteral(" Last Name"), 1550);
    }

    // The item joins the list before its sub-items are set. In a list sorted by a sub-item, its
    // place must thus follow the later texts and not the empty ones it had on joining.
    ListItem *add(const QString &text, const QString &hospNum, const QString &lastName)
    {
        ListItem *item = list.ListItems().Add({}, text);
        item->setSubItems(1, hospNum);
        item->setSubItems(2, lastName);
        return item;
    }

    void show()
    {
        list.resize(600, 300);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }

    // Item numbers start at 1 and model rows at 0. The point is in viewport coordinates, which is
    // where the tests send their clicks.
    QPoint centreOf(const ListItem *item)
    {
        return list.visualRect(list.model()->index(item->Index() - 1, 0)).center();
    }

    ListView list;
    // Must stay below list, whose model it needs when built and until it is destroyed.
    testsupport::ModelTester tester{list.model()};
};

TEST_F(ListViewTest, ColumnsKeepTheirTwipsAndDrawAtTheScreensResolution)
{
    ASSERT_EQ(list.ColumnHeaders().Count(), 3);
    const ColumnHeader *second = list.ColumnHeaders().Item(2);
    EXPECT_EQ(second->Text(), QStringLiteral(" Hosp.No."));
    EXPECT_EQ(second->Width(), 1050);
    // The first column shows the item's own text, so column 2 shows sub-item 1.
    EXPECT_EQ(second->SubItemIndex(), 1);
    EXPECT_EQ(list.header()->sectionSize(1), forms::twips::toPixels(1050));

    list.ColumnHeaders().Item(3)->setWidth(2300);
    EXPECT_EQ(list.ColumnHeaders().Item(3)->Width(), 2300);
    EXPECT_EQ(list.header()->sectionSize(2), forms::twips::toPixels(2300));
    EXPECT_EQ(list.ColumnHeaders().Add()->Width(), ColumnHeader::DefaultWidth);
}

TEST_F(ListViewTest, ItemsHoldTextSubItemsAndIconByIndexFromOne)
{
    add(QStringLiteral("A-100"), QStringLiteral("H1"), QStringLiteral("Cruz"));
    ListItem *second =
        list.ListItems().Add(QStringLiteral("k2"), QStringLiteral("A-200"), QStringLiteral("Star"));
    second->setSubItems(2, QStringLiteral("Reyes"));

    ASSERT_EQ(list.ListItems().Count(), 2);
    EXPECT_EQ(list.ListItems().Item(1)->SubItems(1), QStringLiteral("H1"));
    EXPECT_EQ(second->Index(), 2);
    EXPECT_EQ(second->Key(), QStringLiteral("k2"));
    EXPECT_EQ(second->SmallIcon(), QStringLiteral("Star"));
    EXPECT_EQ(second->SubItems(1), QString()); // never set
    EXPECT_EQ(second->SubItems(2), QStringLiteral("Reyes"));
    // Model row 1, column 2 is sub-item 2 of the second item.
    EXPECT_EQ(list.model()->index(1, 2).data().toString(), QStringLiteral("Reyes"));

    // With two items, 0 and 3 are the nearest numbers out of range.
    EXPECT_EQ(errorNumber([&] { list.ListItems().Item(0); }), controls::ErrIndexOutOfBounds);
    EXPECT_EQ(errorNumber([&] { list.ListItems().Item(3); }), controls::ErrIndexOutOfBounds);
    // Three columns allow sub-items 1 and 2. Number 0 would be the item's own text, which is not a
    // sub-item.
    EXPECT_EQ(errorNumber([&] { second->SubItems(0); }), controls::ErrInvalidPropertyValue);
    EXPECT_EQ(errorNumber([&] { second->setSubItems(3, {}); }), controls::ErrInvalidPropertyValue);

    list.ListItems().Clear();
    EXPECT_EQ(list.ListItems().Count(), 0);
    EXPECT_EQ(list.model()->rowCount(), 0);
}

TEST_F(ListViewTest, SmallIconComesFromTheImageListByKey)
{
    controls::ImageList images;
    list.setSmallIcons(&images);
    list.ListItems().Add({}, QStringLiteral("with"), QStringLiteral("Star"));
    list.ListItems().Add({}, QStringLiteral("without"));
    EXPECT_FALSE(list.model()->index(0, 0).data(Qt::DecorationRole).isValid()); // no such picture yet
    // The picture is looked up when the model is asked, not when the item is added, so an icon
    // added to the image list later still appears.
    images.Add(QStringLiteral("Star"), filled(Qt::yellow));

    const QIcon star = qvariant_cast<QIcon>(list.model()->index(0, 0).data(Qt::DecorationRole));
    EXPECT_EQ(star.cacheKey(), images.Picture(QStringLiteral("Star")).cacheKey());
    EXPECT_FALSE(list.model()->index(1, 0).data(Qt::DecorationRole).isValid());
    // Column 1 of the item that has an icon: only its first column shows it.
    EXPECT_FALSE(list.model()->index(0, 1).data(Qt::DecorationRole).isValid());
}

// The key counts columns from 0: 0 sorts by the item's text, 1 and 2 by that sub-item.
struct SortCase
{
    int sortKey;
    controls::ListSortOrder order;
    QStringList expected; // item texts, top to bottom
};

// GoogleTest finds this overload by the argument's type and prints it for a failing case.
void PrintTo(const SortCase &sort, std::ostream *out)
{
    *out << "key " << sort.sortKey << (sort.order == controls::lvwAscending ? " ascending" : " descending");
}

// Takes the parameter interface alone, since ListViewTest already brings in testing::Test.
class ListViewSortTest : public ListViewTest, public testing::WithParamInterface<SortCase>
{
};

TEST_P(ListViewSortTest, SortsByTheColumnsTextWithLetterCaseIgnored)
{
    // Numbers compare as text ("10" before "9"); "cruz" and "Cruz" are equal and keep their order.
    add(QStringLiteral("9"), QStringLiteral("b"), QStringLiteral("cruz"));
    add(QStringLiteral("10"), QStringLiteral("C"), QStringLiteral("Abad"));
    add(QStringLiteral("100"), QStringLiteral("a"), QStringLiteral("Cruz"));
    const SortCase &sort = GetParam();
    list.setSortKey(sort.sortKey);
    list.setSortOrder(sort.order);
    list.setSorted(true);
    EXPECT_EQ(itemTexts(list), sort.expected);
    // Index() tells the item's place after the sort, not the order in which it was added.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(list.ListItems().Item(i)->Index(), i);
}

// Key 1 holds b, C and a for the items 9, 10 and 100. Ascending gives a, b, C, so 100, 9, 10; by
// character code C would come first. On key 2 the items 9 and 100 tie and 9 stays ahead in both
// directions, so descending is not simply ascending reversed.
INSTANTIATE_TEST_SUITE_P(
    Orders, ListViewSortTest,
    testing::Values(
        SortCase{
            0, controls::lvwAscending, {QStringLiteral("10"), QStringLiteral("100"), QStringLiteral("9")}},
        SortCase{
            0, controls::lvwDescending, {QStringLiteral("9"), QStringLiteral("100"), QStringLiteral("10")}},
        SortCase{
            1, controls::lvwAscending, {QStringLiteral("100"), QStringLiteral("9"), QStringLiteral("10")}},
        SortCase{
            1, controls::lvwDescending, {QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("100")}},
        SortCase{
            2, controls::lvwAscending, {QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("100")}},
        SortCase{
            2, controls::lvwDescending, {QStringLiteral("9"), QStringLiteral("100"), QStringLiteral("10")}}));

TEST_F(ListViewTest, ColumnClicksFlipTheOrderAndMoveTheArrowIcon)
{
    // The patient list's header handling: flip the order, sort on the clicked column, arrow on
    // it and a blank icon on every other header.
    controls::ImageList icons;
    icons.Add(QStringLiteral("ArrowUp"), filled(Qt::green));
    icons.Add(QStringLiteral("ArrowDown"), filled(Qt::red));
    icons.Add(QStringLiteral("Blank"), filled(Qt::white));
    list.setColumnHeaderIcons(&icons);
    // The order is flipped before the icons are set, because the arrow is chosen from the new
    // order. The header clicked last is the one with an arrow.
    QObject::connect(&list, &ListView::ColumnClick, [this](ColumnHeader *clicked) {
        list.setSortOrder(list.SortOrder() == controls::lvwAscending ? controls::lvwDescending
                                                                     : controls::lvwAscending);
        list.setSortKey(clicked->SubItemIndex());
        list.setSorted(true);
        for (int i = 1; i <= list.ColumnHeaders().Count(); ++i) {
            ColumnHeader *header = list.ColumnHeaders().Item(i);
            if (header != clicked)
                header->setIcon(QStringLiteral("Blank"));
            else
                header->setIcon(
                    QLatin1String(list.SortOrder() == controls::lvwAscending ? "ArrowUp" : "ArrowDown"));
        }
    });
    // Each column puts these items in a different order, so sorting by the wrong one would show.
    // The lower-case "abad" also needs letter case to be ignored.
    add(QStringLiteral("A-2"), QStringLiteral("H1"), QStringLiteral("Cruz"));
    add(QStringLiteral("A-1"), QStringLiteral("H3"), QStringLiteral("abad"));
    add(QStringLiteral("A-3"), QStringLiteral("H2"), QStringLiteral("Bautista"));
    show();

    // Clicks 5 pixels inside the section's left edge, at half the header's height.
    const auto clickHeader = [this](int section) {
        QHeaderView *header = list.header();
        const QPoint at(header->sectionViewportPosition(section) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    };
    const auto headerIcon = [this](int section) {
        return qvariant_cast<QIcon>(list.model()->headerData(section, Qt::Horizontal, Qt::DecorationRole))
            .cacheKey();
    };
    const qint64 up = icons.Picture(QStringLiteral("ArrowUp")).cacheKey();
    const qint64 down = icons.Picture(QStringLiteral("ArrowDown")).cacheKey();
    const qint64 blank = icons.Picture(QStringLiteral("Blank")).cacheKey();

    // The list starts ascending, so the first click already turns it to descending.
    clickHeader(0);
    EXPECT_EQ(list.SortOrder(), controls::lvwDescending);
    EXPECT_EQ(itemTexts(list),
              (QStringList{QStringLiteral("A-3"), QStringLiteral("A-2"), QStringLiteral("A-1")}));
    EXPECT_EQ(headerIcon(0), down);
    EXPECT_EQ(headerIcon(1), blank);

    clickHeader(0);
    EXPECT_EQ(itemTexts(list),
              (QStringList{QStringLiteral("A-1"), QStringLiteral("A-2"), QStringLiteral("A-3")}));
    EXPECT_EQ(headerIcon(0), up);

    // The order flips on a new column too, from ascending to descending. By last name that is
    // Cruz, Bautista, abad: A-2, A-3, A-1.
    clickHeader(2);
    EXPECT_EQ(list.SortKey(), 2);
    EXPECT_EQ(list.SortOrder(), controls::lvwDescending);
    EXPECT_EQ(itemTexts(list),
              (QStringList{QStringLiteral("A-2"), QStringLiteral("A-3"), QStringLiteral("A-1")}));
    EXPECT_EQ(headerIcon(0), blank);
    EXPECT_EQ(headerIcon(2), down);
}

TEST_F(ListViewTest, ASortedListPutsNewItemsInTheirPlace)
{
    list.setSortKey(2);
    list.setSorted(true);
    add(QStringLiteral("1"), {}, QStringLiteral("Reyes"));
    add(QStringLiteral("2"), {}, QStringLiteral("abad"));
    add(QStringLiteral("3"), {}, QStringLiteral("Mendoza"));
    // No events have run since the items were added; reading them is enough to get abad, Mendoza,
    // Reyes. The model agrees afterwards.
    EXPECT_EQ(itemTexts(list), (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1")}));
    EXPECT_EQ(list.model()->index(0, 2).data().toString(), QStringLiteral("abad"));
}

TEST_F(ListViewTest, ASortedListSortsNewItemsOnceTheEventsRunWithoutARead)
{
    list.setSortKey(2);
    list.setSorted(true);
    add(QStringLiteral("1"), {}, QStringLiteral("Reyes"));
    add(QStringLiteral("2"), {}, QStringLiteral("abad"));
    add(QStringLiteral("3"), {}, QStringLiteral("Mendoza"));
    // Nothing has read the items so far, so the waiting sort has to be done by the events alone.
    QCoreApplication::processEvents();

    // Read through the model, as the view draws, never through the items.
    const QAbstractItemModel &model = *list.model();
    QStringList shown;
    for (int row = 0; row < model.rowCount(); ++row)
        shown << model.index(row, 0).data().toString();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1")}));
}

// More items than the first screen and two batches hold.
constexpr int longList =
    controls::ListViewModel::firstScreenRows + 2 * controls::ListViewModel::batchRows + 5;

// Padded with zeros to five digits so that text order equals number order: 7 gives "R00007".
QString numbered(int i)
{
    return QStringLiteral("R%1").arg(i, 5, 10, QLatin1Char('0'));
}

// The remaining rows arrive in batches as events run. The number of rounds is limited to the
// number of rows, so a list that stops growing fails the caller's check instead of hanging the
// test.
void runEventsUntilShown(ListView &list, int rows)
{
    for (int round = 0; round < rows && list.model()->rowCount() < rows; ++round)
        QCoreApplication::processEvents();
}

TEST_F(ListViewTest, ALongListShowsItsFirstScreenAtOnceAndEveryRowOnceTheEventsRun)
{
    for (int i = 0; i < longList; ++i)
        add(numbered(i), {}, {});
    // No events have run yet: the model has the first screen, while the item count already covers
    // the whole list.
    EXPECT_EQ(list.model()->rowCount(), controls::ListViewModel::firstScreenRows);
    EXPECT_EQ(list.ListItems().Count(), longList);

    runEventsUntilShown(list, longList);
    ASSERT_EQ(list.model()->rowCount(), longList);
    // ASSERT ends the test at the first wrong row, which keeps a shifted list from reporting
    // thousands of failures.
    for (int row = 0; row < longList; ++row)
        ASSERT_EQ(list.model()->index(row, 0).data().toString(), numbered(row)) << row;
}

TEST_F(ListViewTest, SortingALongListOrdersTheRowsNotShownYet)
{
    // Added from the highest number down, so the lowest ones are among the rows not shown yet and
    // the sort has to bring them to the top.
    for (int i = longList; i > 0; --i)
        add(numbered(i), {}, {});
    ASSERT_LT(list.model()->rowCount(), longList);

    // Turning sorting on puts the missing rows into the model at once, without running events.
    list.setSorted(true);
    ASSERT_EQ(list.model()->rowCount(), longList);
    EXPECT_EQ(list.model()->index(0, 0).data().toString(), numbered(1));
    EXPECT_EQ(list.model()->index(longList - 1, 0).data().toString(), numbered(longList));
}

TEST_F(ListViewTest, AListClearedWhileItsRowsAreComingShowsOnlyTheNewOnes)
{
    for (int i = 0; i < longList; ++i)
        add(numbered(i), {}, {});
    // Clears the list while batches are still due. One of them arriving late would add rows beyond
    // the new item.
    list.ListItems().Clear();
    add(QStringLiteral("new"), {}, {});
    // One row can never reach longList, so this runs the full number of rounds and gives leftover
    // work its chance to appear.
    runEventsUntilShown(list, longList);

    ASSERT_EQ(list.model()->rowCount(), 1);
    EXPECT_EQ(list.model()->index(0, 0).data().toString(), QStringLiteral("new"));
}

TEST_F(ListViewTest, AnItemNotShownYetCanBeSelected)
{
    for (int i = 0; i < longList; ++i)
        add(numbered(i), {}, {});
    // No events have run, so the last item has no row in the model when it is selected.
    ListItem *last = list.ListItems().Item(longList);
    list.setSelectedItem(last);
    EXPECT_EQ(list.SelectedItem(), last);
}

TEST_F(ListViewTest, ColumnsClearedAndAddedAgainShowTheItemsTexts)
{
    add(QStringLiteral("A-1"), QStringLiteral("H1"), QStringLiteral("Cruz"));
    // Clearing the columns removes what the model shows but leaves the items and their sub-item
    // texts in place.
    list.ColumnHeaders().Clear();
    EXPECT_EQ(list.model()->columnCount(), 0);
    EXPECT_EQ(list.ListItems().Count(), 1);

    list.ColumnHeaders().Add({}, QStringLiteral(" Adm. No."), 1000);
    list.ColumnHeaders().Add({}, QStringLiteral(" Hosp.No."), 1050);
    EXPECT_EQ(list.model()->index(0, 0).data().toString(), QStringLiteral("A-1"));
    EXPECT_EQ(list.model()->index(0, 1).data().toString(), QStringLiteral("H1"));
    EXPECT_EQ(list.ListItems().Item(1)->SubItems(1), QStringLiteral("H1"));
    // Two columns are back, so sub-item 2 is refused although it was set while there were three.
    EXPECT_EQ(errorNumber([this] { list.ListItems().Item(1)->SubItems(2); }),
              controls::ErrInvalidPropertyValue);
}

TEST_F(ListViewTest, ClickOnAnItemSelectsItAndRaisesItemClickThenClick)
{
    add(QStringLiteral("A-1"), QStringLiteral("H1"), QStringLiteral("Cruz"));
    ListItem *second = add(QStringLiteral("A-2"), QStringLiteral("H2"), QStringLiteral("Reyes"));
    show();
    QStringList events;
    QObject::connect(&list, &ListView::ItemClick,
                     [&](ListItem *item) { events << QStringLiteral("ItemClick ") + item->Text(); });
    QObject::connect(&list, &ListView::Click, [&] { events << QStringLiteral("Click"); });
    QObject::connect(&list, &ListView::DblClick, [&] { events << QStringLiteral("DblClick"); });

    EXPECT_EQ(list.SelectedItem(), nullptr);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centreOf(second));
    EXPECT_EQ(events, (QStringList{QStringLiteral("ItemClick A-2"), QStringLiteral("Click")}));
    EXPECT_EQ(list.SelectedItem(), second);

    events.clear();
    // Near the bottom of the viewport, below both rows: a click on empty space raises Click
    // without ItemClick.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(10, list.viewport()->height() - 5));
    EXPECT_EQ(events, QStringList{QStringLiteral("Click")});

    events.clear();
    // A simulated double click also sends ordinary presses and releases, so only the DblClick
    // entries are counted.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, centreOf(second));
    EXPECT_EQ(events.count(QStringLiteral("DblClick")), 1);
    EXPECT_EQ(list.SelectedItem(), second);
}

TEST_F(ListViewTest, TheSelectedItemStaysSelectedThroughASort)
{
    add(QStringLiteral("b"), {}, {});
    ListItem *last = add(QStringLiteral("a"), {}, {});
    list.setSelectedItem(last);
    // The sort moves "a" from place 2 to place 1. The selection follows the item and not the row,
    // and the pointer to the item stays valid.
    list.setSorted(true);
    EXPECT_EQ(last->Index(), 1);
    EXPECT_EQ(list.SelectedItem(), last);
    // A null item takes the selection away.
    list.setSelectedItem(nullptr);
    EXPECT_EQ(list.SelectedItem(), nullptr);
}

TEST_F(ListViewTest, KeysReachKeyDownAsTheRuntimesCodes)
{
    add(QStringLiteral("A-1"), {}, {});
    show();
    list.setFocus();
    QList<int> codes;
    // The handler gets the key code by reference and already translated: Qt's own values for
    // Return and F3 are different numbers.
    forms::onKeyDown(&list, [&](int &keyCode, int) { codes << keyCode; });
    QTest::keyClick(&list, Qt::Key_Return);
    QTest::keyClick(&list, Qt::Key_F3);
    EXPECT_EQ(codes, (QList<int>{forms::vbKeyReturn, forms::vbKeyF3}));
}

} // namespace
