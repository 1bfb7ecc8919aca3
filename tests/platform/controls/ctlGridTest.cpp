/*
 * Checks a data entry grid whose fixed row and column act as headers, laid out by one shared
 * set-up routine. Plain tests cover the layout, the refusals and sums in whole cents. The
 * EntryGrid fixture shows the grid in an active window, sends keys to the widget with the focus
 * and records each CellChanged and CellConfirmed with the cursor's cell at that moment. Typed text
 * reaches the model when it is committed: Enter and the look-up key confirm it, while leaving the
 * cell in another way counts as a change.
 */
#include "platform/controls/ctlGrid.h"

#include "platform/base/Error.h"
#include "platform/controls/ControlError.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using controls::ctlGrid;
using controls::ctlGridModel;

namespace {

using namespace Qt::StringLiterals;

// A step that throws nothing gives 0, which matches none of the expected error numbers.
int errorNumber(const std::function<void()> &step)
{
    try {
        step();
    } catch (const base::Error &error) {
        return error.number();
    }
    return 0;
}

// The charge entry window's set-up, call for call in its order.
void initializeTableInput(ctlGrid &grid, QWidget *save)
{
    // 112 is the code for F1 and 27 the one for Escape; the tests below press those keys.
    grid.setLookupKey(112);
    grid.setNextControl(save);
    grid.setCancelKey(27);
    grid.setInitFlag(true);
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    grid.setCols(14);
    grid.setRows(1);
    // The row and column counts take effect at ApplyLayout. This first call shrinks the grid to
    // its title row, which drops the entry lines, and the second call adds one blank line. That is
    // why the tests can run the set-up again to clear a used grid.
    grid.ApplyLayout();
    grid.setFixedCols(1);
    grid.setRows(2);
    grid.ApplyLayout();
    // There is one width for each of the 14 columns, the fixed one included. A width of 0 hides
    // the column.
    grid.SetColumnWidths({100, 1000, 1000, 4000, 1500, 1000, 1000, 1000, 0, 0, 0, 0, 0, 0});
    const QStringList titles{u"Dept."_s,  u"Code"_s,      u"Examimantion Description"_s,
                             u"Type"_s,   u"Price"_s,     u"Quantity"_s,
                             u"Amount"_s, u"WithItems"_s, u"LocationID"_s};
    // Row 0 holds the titles. The nine texts go to columns 1 to 9, hence the index col - 1, and
    // column 10 is left without a title.
    for (int col = 1; col <= 9; ++col)
        grid.SetCellText(0, col, titles.at(col - 1));
    grid.SetCellText(0, 11, u"InventoryCode"_s);
    grid.SetCellText(0, 12, u"NetAmount"_s);
    grid.SetCellText(0, 13, u"Discount"_s);
    // The first argument must be 1. Style 3 makes a look-up cell, and style 2 a list cell whose
    // items are the lines of the last argument.
    grid.SetColumnEditor(1, 1, 3, QString());
    grid.SetColumnEditor(1, 2, 3, QString());
    grid.SetColumnEditor(1, 4, 2, u"ROUTINE\r\nSTAT\r\n"_s);
    // Format 4 makes column 6 a number cell, aligned to the right and limited to two decimals
    // while typing.
    grid.SetColumnFormat(6, 4);
    grid.SetColumnFormat(7, 4);
    // This leaves columns 1, 2, 4 and 6 open. Tab and Enter step through them in that order and
    // skip the locked ones.
    for (const int col : {3, 7, 8, 9, 5, 10, 11, 12, 13})
        grid.LockColumn(col);
}

// One event as its handler saw it: the name, the cursor's row and column, and the text of that
// cell at the time.
struct Raised
{
    QString event;
    int row;
    int col;
    QString text;
    bool operator==(const Raised &) const = default;
};

// GoogleTest finds this function through the namespace of Raised and uses it to print the lists
// when a comparison fails.
void PrintTo(const Raised &raised, std::ostream *out)
{
    *out << raised.event.toStdString() << " (" << raised.row << ", " << raised.col << ") \""
         << raised.text.toStdString() << '"';
}

// A window holding the grid laid out as the charge entry does, and the Save button after it.
class EntryGrid : public testing::Test
{
public:
    void SetUp() override
    {
        auto *layout = new QHBoxLayout(&m_window);
        layout->addWidget(&grid);
        layout->addWidget(&save);
        m_window.resize(1400, 400);
        initializeTableInput(grid, &save);
        QObject::connect(&grid, &ctlGrid::CellChanged, &grid, [this] { record(u"CellChanged"_s); });
        QObject::connect(&grid, &ctlGrid::CellConfirmed, &grid,
                         [this](int &) { record(u"CellConfirmed"_s); });
        m_window.show();
        m_window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
        grid.SetFocus();
        // The key helpers send to the focus widget, so no test may start before the grid has the
        // focus.
        ASSERT_TRUE(QTest::qWaitFor([this] { return grid.hasFocus(); }));
    }

    void record(const QString &event)
    {
        // The event is recorded before onEvent runs, so the entry shows the cell it was raised for
        // even if the hook then moves the cursor.
        raised.append({event, grid.Row(), grid.Col(), grid.CellText(grid.Row(), grid.Col())});
        if (onEvent)
            onEvent();
    }

    // Keys go where the user's would: to the widget with the focus (an open editor).
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    static void type(const QString &text)
    {
        // The first character opens an editor that takes the focus, so the focus widget is looked
        // up again for each character.
        for (const QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    void click(int row, int col)
    {
        // cellIndex takes row and column as the grid counts them, fixed ones included, and gives
        // the matching index in the model, which leaves them out.
        const QModelIndex cell = grid.lines().cellIndex(row, col);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(cell).center());
    }
    // Moves by a mouse click within the current row. A failed assertion here ends this helper, not
    // the test that called it.
    void goTo(int col)
    {
        click(grid.Row(), col);
        ASSERT_EQ(grid.Col(), col);
    }

    // The layout makes the grid and the button children of this window. Declared after it, they
    // are destroyed before it and so leave its list of children, which keeps the window from
    // deleting its own fellow members.
    QWidget m_window;
    ctlGrid grid;
    QPushButton save{u"&Save"_s};
    QList<Raised> raised;
    std::function<void()> onEvent;
};

TEST(ctlGridLayout, TheChargeEntrySetUpLeavesTitlesOneBlankLineAndTheColumnKinds)
{
    ctlGrid grid;
    QPushButton save;
    initializeTableInput(grid, &save);

    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.Cols(), 14);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.FixedCols(), 1);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.NextControl(), &save);
    EXPECT_EQ(grid.LookupKey(), 112);
    EXPECT_EQ(grid.CancelKey(), 27);

    const ctlGridModel &lines = grid.lines();
    // The fixed row and column are headers and not cells, so 2 rows by 14 columns become 1 line by
    // 13 columns in the model.
    EXPECT_EQ(lines.rowCount(), 1);
    EXPECT_EQ(lines.columnCount(), 13);
    // Header sections count from 0 without the fixed column: section 2 is grid column 3, and
    // section 9 is column 10, which has no title.
    EXPECT_EQ(lines.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), u"Examimantion Description"_s);
    EXPECT_EQ(lines.headerData(9, Qt::Horizontal, Qt::DisplayRole).toString(), QString());
    EXPECT_EQ(grid.CellText(0, 13), u"Discount"_s);
    for (int col = 1; col < 14; ++col)
        EXPECT_EQ(grid.CellText(1, col), QString()) << col;

    const QList<int> widths{100, 1000, 1000, 4000, 1500, 1000, 1000, 1000, 0, 0, 0, 0, 0, 0};
    for (int col = 0; col < 14; ++col) {
        EXPECT_EQ(grid.ColumnWidth(col), widths.at(col)) << col;
        if (col > 0) {
            // The view's columns are one lower than the grid's, as grid column 0 is the vertical
            // header.
            EXPECT_EQ(grid.isColumnHidden(col - 1), widths.at(col) == 0) << col;
        }
    }
    EXPECT_FALSE(grid.horizontalHeader()->isHidden());
    EXPECT_FALSE(grid.verticalHeader()->isHidden());

    struct Kind
    {
        int col;
        ctlGridModel::EditorStyle style;
        int format;
        bool locked;
    };
    const Kind kinds[] = {
        {1, ctlGridModel::LookupCell, 0, false}, {2, ctlGridModel::LookupCell, 0, false},
        {3, ctlGridModel::TextCell, 0, true},    {4, ctlGridModel::ListCell, 0, false},
        {5, ctlGridModel::TextCell, 0, true},    {6, ctlGridModel::TextCell, 4, false},
        {7, ctlGridModel::TextCell, 4, true},    {13, ctlGridModel::TextCell, 0, true},
    };
    for (const Kind &kind : kinds) {
        EXPECT_EQ(lines.editorStyle(kind.col), kind.style) << kind.col;
        EXPECT_EQ(lines.format(kind.col), kind.format) << kind.col;
        EXPECT_EQ(lines.isLocked(kind.col), kind.locked) << kind.col;
    }
    // The line end after STAT does not add an empty third item.
    EXPECT_EQ(lines.listItems(4), (QStringList{u"ROUTINE"_s, u"STAT"_s}));
    EXPECT_EQ(lines.data(lines.cellIndex(1, 6), Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignVCenter);
}

TEST(ctlGridLayout, LayoutTakesEffectAtApplyLayoutAndKeepsTheCellsThatStay)
{
    ctlGrid grid;
    QPushButton save;
    initializeTableInput(grid, &save);
    grid.SetCellText(1, 2, u"123"_s);
    grid.setRows(4);
    grid.setCols(12);
    // setRows and setCols have only noted the wanted size; the grid keeps its 2 by 14 until
    // ApplyLayout.
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.Cols(), 14);
    grid.ApplyLayout();
    EXPECT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.Cols(), 12);
    EXPECT_EQ(grid.CellText(1, 2), u"123"_s);
    EXPECT_EQ(grid.CellText(0, 1), u"Dept."_s);
    EXPECT_TRUE(grid.lines().isLocked(3));
    EXPECT_EQ(grid.ColumnWidth(3), 4000);
}

TEST(ctlGridLayout, RefusesBadValuesWithTheRuntimesNumbers)
{
    ctlGrid grid;
    QPushButton save;
    initializeTableInput(grid, &save);
    // The grid is 2 by 14, so row 2 and column 14 are the first past the end. Column 0 exists, but
    // being fixed it can't hold the cursor.
    const struct
    {
        const char *what;
        std::function<void()> step;
        int number;
    } cases[] = {
        {"two fixed rows", [&] { grid.setFixedRows(2); }, controls::ErrInvalidPropertyValue},
        {"negative rows", [&] { grid.setRows(-1); }, controls::ErrInvalidPropertyValue},
        {"more fixed rows than rows",
         [&] {
             // setRows accepts 0. The refusal comes from ApplyLayout, because one fixed row would
             // then be more than the rows there are.
             grid.setRows(0);
             grid.ApplyLayout();
         },
         controls::ErrInvalidPropertyValue},
        {"a column past the end", [&] { grid.setCol(14); }, controls::ErrInvalidCol},
        {"the fixed column", [&] { grid.setCol(0); }, controls::ErrInvalidCol},
        {"a cell past the end", [&] { grid.CellText(2, 1); }, controls::ErrSubscriptOutOfRange},
        {"an editor target other than 1", [&] { grid.SetColumnEditor(2, 1, 3, {}); },
         controls::ErrInvalidPropertyValue},
        {"an unknown editor style", [&] { grid.SetColumnEditor(1, 1, 4, {}); },
         controls::ErrInvalidPropertyValue},
        {"an unknown format", [&] { grid.SetColumnFormat(6, 3); }, controls::ErrInvalidPropertyValue},
        {"more widths than columns", [&] { grid.SetColumnWidths(QList<int>(15, 10)); },
         controls::ErrSubscriptOutOfRange},
        {"a negative width", [&] { grid.SetColumnWidths({-1}); }, controls::ErrInvalidPropertyValue},
        {"a sum over missing rows", [&] { grid.ColumnSum(7, 1, 5); }, controls::ErrSubscriptOutOfRange},
    };
    for (const auto &c : cases) {
        // A case may leave a row count of 0 waiting for the next ApplyLayout, so the count is put
        // back before each step.
        grid.setRows(2);
        EXPECT_EQ(errorNumber(c.step), c.number) << c.what;
    }
}

TEST(ctlGridSum, AddsTheColumnInExactCents)
{
    ctlGrid grid;
    QPushButton save;
    initializeTableInput(grid, &save);
    // One title row and 1000 entry lines, numbered 1 to 1000.
    grid.setRows(1001);
    grid.ApplyLayout();
    for (int row = 1; row <= 3; ++row)
        grid.SetCellText(row, 7, u"0.10"_s);
    // The arguments are the column and its first and last row, and the result is in cents: 3 times
    // 10 is 30.
    EXPECT_EQ(grid.ColumnSum(7, 1, 3), 30);
    // A thousand cents, where adding doubles ends at 9.999999999999831.
    for (int row = 1; row <= 1000; ++row)
        grid.SetCellText(row, 12, u"0.01"_s);
    EXPECT_EQ(grid.ColumnSum(12, 1, 1000), 1000);
    // A last row just before the first is an empty range and sums to 0 instead of raising an
    // error.
    EXPECT_EQ(grid.ColumnSum(7, 1, 0), 0);
    grid.SetCellText(1, 6, 2.0);
    grid.SetCellText(2, 6, 12.5);
    // A number is stored as its shortest text; the column's format adds no decimals to it.
    EXPECT_EQ(grid.CellText(1, 6), u"2"_s);
    EXPECT_EQ(grid.CellText(2, 6), u"12.5"_s);
}

TEST(ctlGridSum, ReadsTheLeadingNumberOfATextInCents)
{
    // Leading blanks and a sign are accepted, and reading stops at the first character that can't
    // belong to the number: 12.5kg gives 1250, and 1,234.50 gives 100 because the comma ends it
    // after the 1. The third decimal rounds half away from zero, so 1.995 gives 200 and -1.005
    // gives -101. A text without a leading number counts as 0.
    const struct
    {
        QString text;
        qint64 cents;
    } cases[] = {
        {u"0.10"_s, 10},    {u"150.00"_s, 15000}, {u"3"_s, 300},       {u" 3"_s, 300},   {u".5"_s, 50},
        {u"-2.50"_s, -250}, {u"+1.2"_s, 120},     {u"12.5kg"_s, 1250}, {u"abc"_s, 0},    {u""_s, 0},
        {u"1.994"_s, 199},  {u"1.995"_s, 200},    {u"-1.005"_s, -101}, {u"0.0049"_s, 0}, {u"1,234.50"_s, 100},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ctlGridModel::cents(c.text), c.cents) << c.text.toStdString();
    // Twenty nines are more than 64 bits can hold, which must raise an error and not wrap around.
    EXPECT_EQ(errorNumber([] { ctlGridModel::cents(u"99999999999999999999"_s); }), base::Error::Overflow);
}

// One event per commit, seen with Row, Col and the committed text, for each way of committing.
TEST_F(EntryGrid, RaisesOneEventPerCommitOnTheCommittedCell)
{
    // Each case names the starting column, the keys, the expected events and the column where the
    // cursor ends. The look-up key confirms without moving, whereas Enter moves on after typing:
    // from 1 to 2, or from locked column 5 to 6. Tab from column 4 also lands on 6. In typed,
    // Enter, then Tab the cursor goes from 1 to 2 to 4 with a single event, as the Tab leaves an
    // untouched cell.
    const struct
    {
        const char *what;
        int col;
        std::function<void(EntryGrid &)> keys;
        QList<Raised> expected;
        int colAfter;
    } cases[] = {
        {"typed and Tab",
         1,
         [](EntryGrid &) { type(u"CY"_s), press(Qt::Key_Tab); },
         {{u"CellChanged"_s, 1, 1, u"CY"_s}},
         2},
        {"typed and Enter",
         1,
         [](EntryGrid &) { type(u"CY"_s), press(Qt::Key_Return); },
         {{u"CellConfirmed"_s, 1, 1, u"CY"_s}},
         2},
        {"typed and the look-up key",
         2,
         [](EntryGrid &) { type(u"12"_s), press(Qt::Key_F1); },
         {{u"CellConfirmed"_s, 1, 2, u"12"_s}},
         2},
        {"the look-up key untyped",
         1,
         [](EntryGrid &) { press(Qt::Key_F1); },
         {{u"CellConfirmed"_s, 1, 1, QString()}},
         1},
        {"Enter untyped",
         6,
         [](EntryGrid &) { press(Qt::Key_Return); },
         {{u"CellConfirmed"_s, 1, 6, QString()}},
         6},
        {"typed, the cancel key, then Tab",
         1,
         [](EntryGrid &) { type(u"CY"_s), press(Qt::Key_Escape), press(Qt::Key_Tab); },
         {},
         2},
        {"Tab untyped", 1, [](EntryGrid &) { press(Qt::Key_Tab); }, {}, 2},
        {"typed and Backtab",
         2,
         [](EntryGrid &) { type(u"7"_s), press(Qt::Key_Backtab); },
         {{u"CellChanged"_s, 1, 2, u"7"_s}},
         1},
        {"chosen from the list and Tab",
         4,
         [](EntryGrid &) { type(u"S"_s), press(Qt::Key_Tab); },
         {{u"CellChanged"_s, 1, 4, u"STAT"_s}},
         6},
        {"typed and arrow down",
         2,
         [](EntryGrid &) { type(u"5"_s), press(Qt::Key_Down); },
         {{u"CellChanged"_s, 1, 2, u"5"_s}},
         2},
        {"typed, Enter, then Tab",
         1,
         [](EntryGrid &) { type(u"CY"_s), press(Qt::Key_Return), press(Qt::Key_Tab); },
         {{u"CellConfirmed"_s, 1, 1, u"CY"_s}},
         4},
        {"typed and a click on another cell",
         6,
         [](EntryGrid &g) { type(u"3"_s), g.click(1, 2); },
         {{u"CellChanged"_s, 1, 6, u"3"_s}},
         2},
        {"typed and a click on Save",
         6,
         [](EntryGrid &g) { type(u"4"_s), QTest::mouseClick(&g.save, Qt::LeftButton); },
         {{u"CellChanged"_s, 1, 6, u"4"_s}},
         6},
        {"the look-up key in a number cell", 6, [](EntryGrid &) { press(Qt::Key_F1); }, {}, 6},
        {"typed into a locked cell and Enter",
         5,
         [](EntryGrid &) { type(u"9"_s), press(Qt::Key_Return); },
         {},
         6},
        {"the look-up key in a locked cell", 3, [](EntryGrid &) { press(Qt::Key_F1); }, {}, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        initializeTableInput(grid, &save);
        grid.SetFocus();
        goTo(c.col);
        // Clicking to the starting cell is not part of the case, so whatever was recorded up to
        // here is dropped.
        raised.clear();
        c.keys(*this);
        EXPECT_EQ(raised, c.expected);
        EXPECT_EQ(grid.Col(), c.colAfter);
        // What the window saves is in the model: only what was committed.
        const QString committed = c.expected.isEmpty() ? QString() : c.expected.first().text;
        EXPECT_EQ(grid.lines().text(1, c.col), committed);
    }
}

TEST_F(EntryGrid, TypingReplacesTheCellAndTheSameTextAgainIsNoChange)
{
    // With XX already in the cell, the typed CY must replace it and not be added to it.
    grid.SetCellText(1, 1, u"XX"_s);
    type(u"CY"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(grid.lines().text(1, 1), u"CY"_s);
    goTo(1);
    type(u"CY"_s);
    press(Qt::Key_Tab);
    // The second CY equals what the cell holds, so committing it raises no second event.
    EXPECT_EQ(raised, (QList<Raised>{{u"CellChanged"_s, 1, 1, u"CY"_s}}));
}

TEST_F(EntryGrid, WritesOfTheWindowRaiseNothing)
{
    grid.SetCellText(1, 1, u"CY"_s);
    // Tab leaves a cell whose text came from code and not from typing, so this is no commit
    // either.
    press(Qt::Key_Tab);
    grid.setCol(6);
    EXPECT_EQ(grid.Col(), 6);
    EXPECT_TRUE(raised.isEmpty());
}

TEST_F(EntryGrid, ConfirmsWithTheKeyThatConfirmed)
{
    QList<int> codes;
    QObject::connect(&grid, &ctlGrid::CellConfirmed, &grid,
                     [&codes](int &keyCode) { codes.append(keyCode); });
    press(Qt::Key_F1);
    press(Qt::Key_Return);
    // Return is reported as 13, not as Qt's own number for the key. Both keys confirm the empty
    // cell and leave the cursor on it.
    EXPECT_EQ(codes, (QList<int>{112, 13}));
}

TEST_F(EntryGrid, WhereTheHandlerPutsTheCursorItStays)
{
    const struct
    {
        const char *what;
        Qt::Key key;
        int placed;
    } cases[] = {
        {"put back after a change", Qt::Key_Tab, 1},
        {"put back after a confirm", Qt::Key_Return, 1},
        {"moved on after a confirm", Qt::Key_Return, 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        initializeTableInput(grid, &save);
        grid.SetFocus();
        // The handler moves the cursor while the grid is still dealing with the key. Left alone,
        // Tab and Return would go on to column 2, so ending on 1 or 4 shows that the handler's
        // choice wins, even when it names the column the cursor is already in.
        onEvent = [this, &c] { grid.setCol(c.placed); };
        type(u"CY"_s);
        press(c.key);
        EXPECT_EQ(grid.Col(), c.placed);
        EXPECT_EQ(grid.Row(), 1);
    }
}

TEST_F(EntryGrid, EnterAddsALineAfterAFilledOneAndLeavesTheGridFromABlankOne)
{
    type(u"CY"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(grid.Col(), 2);
    type(u"123"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(grid.Col(), 4);
    press(Qt::Key_Return);
    EXPECT_EQ(grid.Col(), 6);
    type(u"2"_s);
    press(Qt::Key_Return);
    // Column 6 is the last open one. Enter there on a filled line adds a row and puts the cursor
    // in that row's first open column.
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.lines().rowCount(), 2);
    EXPECT_EQ(grid.lines().text(1, 6), u"2"_s);

    // Four Enters pass the open columns 1, 2, 4 and 6 of the blank line. The last one hands the
    // focus to Save instead of adding a line.
    for (int cell = 0; cell < 4; ++cell)
        press(Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([this] { return save.hasFocus(); }));
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(raised.size(), 8);
}

TEST_F(EntryGrid, TabPastTheLastCellCommitsAndGivesTheFocusToTheNextControl)
{
    type(u"CY"_s);
    press(Qt::Key_Return);
    goTo(6);
    type(u"5"_s);
    press(Qt::Key_Tab);
    EXPECT_TRUE(QTest::qWaitFor([this] { return save.hasFocus(); }));
    EXPECT_EQ(raised.last(), (Raised{u"CellChanged"_s, 1, 6, u"5"_s}));
    // One event is the confirm in column 1, the other the change in column 6; the click in between
    // committed nothing.
    EXPECT_EQ(raised.size(), 2);
    // Unlike Enter, Tab at the end of a filled last line adds no row.
    EXPECT_EQ(grid.Rows(), 2);
}

TEST_F(EntryGrid, ArrowDownOpensALineOnlyBelowAFilledOne)
{
    press(Qt::Key_Down);
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.Row(), 1);
    type(u"CY"_s);
    press(Qt::Key_Down);
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.Row(), 2);
    press(Qt::Key_Up);
    EXPECT_EQ(grid.Row(), 1);
    // The one event is the commit of CY. Opening the new line and going back up raise nothing.
    EXPECT_EQ(raised.size(), 1);
}

TEST_F(EntryGrid, AListCellTakesOnlyItsItemsAndKeepsATextNotAmongThem)
{
    goTo(4);
    type(u"S"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(raised, (QList<Raised>{{u"CellConfirmed"_s, 1, 4, u"STAT"_s}}));

    raised.clear();
    // This text is not in the column's list. Opening the editor with F2 and leaving it must not
    // swap it for one of the items.
    grid.SetCellText(1, 4, u"URGENT"_s);
    goTo(4);
    press(Qt::Key_F2);
    press(Qt::Key_Tab);
    EXPECT_EQ(grid.CellText(1, 4), u"URGENT"_s);
    EXPECT_TRUE(raised.isEmpty());
}

TEST_F(EntryGrid, ANumberCellTakesANumberWithAtMostTwoDecimals)
{
    goTo(6);
    // The letter is dropped, and the 5 is refused as a third decimal, which leaves 12.34.
    type(u"12a.345"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(grid.CellText(1, 6), u"12.34"_s);
}

TEST_F(EntryGrid, WithoutInitFlagTheGridTakesNoEntry)
{
    // With the flag off, typing, Enter, the look-up key and Tab must neither fill the cell nor
    // raise an event.
    grid.setInitFlag(false);
    type(u"CY"_s);
    press(Qt::Key_Return);
    press(Qt::Key_F1);
    press(Qt::Key_Tab);
    EXPECT_EQ(grid.CellText(1, 1), QString());
    EXPECT_TRUE(raised.isEmpty());
}

TEST_F(EntryGrid, TheLinesModelPassesQtsModelTester)
{
    // The tester listens to the model's signals and aborts at the first breach, so the steps below
    // are chosen to add and remove rows and columns and to change cells and headers while it
    // watches.
    QAbstractItemModelTester tester(grid.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    initializeTableInput(grid, &save);
    grid.SetFocus();
    type(u"CY"_s);
    press(Qt::Key_Return);
    type(u"123"_s);
    press(Qt::Key_Down);
    type(u"MD"_s);
    press(Qt::Key_Down);
    // Column 0 and row 0 are headers, so these two writes change header texts and not cells of the
    // model.
    grid.SetCellText(2, 0, u"Y"_s);
    grid.SetCellText(0, 3, u"Description"_s);
    grid.setRows(5);
    grid.setCols(12);
    grid.ApplyLayout();
    // Five rows less the title row leave four lines.
    EXPECT_EQ(grid.lines().rowCount(), 4);
    // Return moved the cursor to column 2, and Down kept that column on the new line, so MD was
    // typed into row 2, column 2.
    EXPECT_EQ(grid.lines().text(2, 2), u"MD"_s);
    // Vertical section 1 is grid row 2, since the title row is not counted.
    EXPECT_EQ(grid.lines().headerData(1, Qt::Vertical, Qt::DisplayRole).toString(), u"Y"_s);
}

} // namespace
