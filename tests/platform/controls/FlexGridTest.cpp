/*
 * Checks a grid whose cells are addressed by row and column numbers that include the fixed title
 * row and side column, while its Qt model holds just the scrolling cells and gives the fixed ones
 * as header data. With one fixed row and column, grid cell 2,2 is therefore model index 1,1. The
 * tests change the grid through its size, format string, texts, widths or a recordset, then
 * compare both sides. Widths and positions are given in twips and converted to pixels for
 * comparison with what Qt draws. A second fixture records the events of cell moves and clicks in
 * order.
 */
#include "platform/controls/FlexGrid.h"

#include "platform/ado/Recordset.h"
#include "platform/base/Error.h"
#include "platform/controls/ControlError.h"
#include "platform/forms/Twips.h"
#include "support/ModelTester.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using controls::FlexGrid;

namespace {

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

// Two records with an empty value in a different field each, a fraction and a whole number. In the
// grid an empty value becomes an empty text, 61.5 becomes "61.5" and 60 becomes "60".
ado::Recordset visits()
{
    return ado::Recordset({QStringLiteral("VisitDate"), QStringLiteral("Diagnosis"), QStringLiteral("Weight"),
                           QStringLiteral("Remarks")},
                          {{QStringLiteral("01/15/2024"), QStringLiteral("ESRD"), 61.5, ado::Variant()},
                           {QStringLiteral("02/12/2024"), ado::Variant(), 60, QStringLiteral("stable")}});
}

// Every grid is watched by Qt's model tester through what the test does to it.
class FlexGridTest : public testing::Test
{
protected:
    FlexGrid grid;
    // Must stay below grid: members are built in this order, and this one needs the grid's model.
    // It is also destroyed first, while the model still exists.
    testsupport::ModelTester tester{grid.model()};
};

TEST_F(FlexGridTest, StartsAsTheGridDoes)
{
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.Cols(), 2);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.FixedCols(), 1);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.ColWidth(1), FlexGrid::DefaultColWidth);
}

// Titles and alignments have one entry per grid column, the fixed column included, so both lists
// must be of the same length.
struct FormatCase
{
    QString format;
    QStringList titles;
    QList<int> alignments;
};

void PrintTo(const FormatCase &layout, std::ostream *out)
{
    *out << '"' << layout.format.toStdString() << '"';
}

class FlexGridFormatTest : public testing::TestWithParam<FormatCase>
{
};

TEST_P(FlexGridFormatTest, SetsColumnsTitlesAndAlignments)
{
    const FormatCase &layout = GetParam();
    FlexGrid grid;
    const testsupport::ModelTester tester(grid.model());
    grid.setFormatString(layout.format);
    // Stops here on a wrong count, since the loop below uses the column number as an index into
    // both lists.
    ASSERT_EQ(grid.Cols(), layout.titles.size());
    EXPECT_EQ(grid.FormatString(), layout.format);
    for (int col = 0; col < grid.Cols(); ++col) {
        SCOPED_TRACE(col);
        EXPECT_EQ(grid.TextMatrix(0, col), layout.titles.at(col));
        EXPECT_EQ(grid.ColAlignment(col), layout.alignments.at(col));
        // Wide enough to show the title whole.
        EXPECT_GE(forms::twips::toPixels(grid.ColWidth(col)),
                  grid.horizontalHeader()->fontMetrics().horizontalAdvance(layout.titles.at(col)));
    }
    // The fixed row shows the titles, in the column's alignment.
    const QAbstractItemModel &model = *grid.model();
    // Grid column 0 is the fixed one, so section 0 of the header is grid column 1.
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), layout.titles.at(1));
    const auto shown = model.headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>();
    const int expected = layout.alignments.at(1);
    // The mask drops the vertical part of the alignment. Whatever is neither centred nor
    // right-aligned is expected at the left.
    EXPECT_EQ(shown & Qt::AlignHorizontal_Mask, expected == FlexGrid::flexAlignCenterCenter ? Qt::AlignHCenter
                                                : expected == FlexGrid::flexAlignRightCenter ? Qt::AlignRight
                                                                                             : Qt::AlignLeft);
}

// One letter per column keeps the alignment lists below readable beside their titles.
constexpr int L = FlexGrid::flexAlignLeftCenter;
constexpr int C = FlexGrid::flexAlignCenterCenter;
constexpr int R = FlexGrid::flexAlignRightCenter;
constexpr int G = FlexGrid::flexAlignGeneral;

// A bar separates two columns, and the sign before a title sets the alignment: < left, ^ centre, >
// right, no sign general. The sign is cut off but blanks stay, so "<# |<Code |" would start with
// the titles "# " and "Code ".
INSTANTIATE_TEST_SUITE_P(
    Layouts, FlexGridFormatTest,
    testing::Values(
        FormatCase{
            QStringLiteral(" |<Admision No. |<Admision Date/Time     |<Discharged Date/Time |<Room No."),
            {QStringLiteral(" "), QStringLiteral("Admision No. "), QStringLiteral("Admision Date/Time     "),
             QStringLiteral("Discharged Date/Time "), QStringLiteral("Room No.")},
            {G, L, L, L, L}},
        // A trailing bar leaves one more, untitled column.
        FormatCase{QStringLiteral("<# |<Code |<Remarks    |"),
                   {QStringLiteral("# "), QStringLiteral("Code "), QStringLiteral("Remarks    "), QString()},
                   {L, L, L, G}},
        FormatCase{QStringLiteral(" |^Centre|>Amount|Plain"),
                   {QStringLiteral(" "), QStringLiteral("Centre"), QStringLiteral("Amount"),
                    QStringLiteral("Plain")},
                   {G, C, R, G}},
        FormatCase{QStringLiteral(" |>QTY|DEPT"),
                   {QStringLiteral(" "), QStringLiteral("QTY"), QStringLiteral("DEPT")},
                   {G, R, G}}));

// Columns 1 and 2 hold the same words, so only the trailing blanks can make column 2 the wider
// one.
TEST_F(FlexGridTest, FormatStringWidthsFollowTheTitlesBlanksIncluded)
{
    grid.setFormatString(QStringLiteral(" |<ITEM DESCRIPTION|<ITEM DESCRIPTION          |QTY"));
    EXPECT_GT(grid.ColWidth(2), grid.ColWidth(1));
    EXPECT_GT(grid.ColWidth(1), grid.ColWidth(3));
}

TEST_F(FlexGridTest, TextMatrixReachesFixedAndScrollingCells)
{
    grid.setRows(3);
    grid.setCols(3);
    grid.setTextMatrix(0, 1, QStringLiteral("Title"));
    grid.setTextMatrix(1, 0, QStringLiteral(" 1"));
    grid.setTextMatrix(2, 2, QStringLiteral("cell"));
    EXPECT_EQ(grid.TextMatrix(2, 2), QStringLiteral("cell"));
    // Title 0,1 is horizontal section 0, side cell 1,0 is vertical section 0, and cell 2,2 is
    // model index 1,1.
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Title"));
    EXPECT_EQ(grid.model()->headerData(0, Qt::Vertical).toString(), QStringLiteral(" 1"));
    EXPECT_EQ(grid.model()->index(1, 1).data().toString(), QStringLiteral("cell"));

    // With three rows and three columns, 3 is the first number out of range both ways. A grid
    // cannot have zero rows, and two fixed rows are refused although the grid has three.
    EXPECT_EQ(errorNumber([&] { grid.TextMatrix(3, 0); }), controls::ErrSubscriptOutOfRange);
    EXPECT_EQ(errorNumber([&] { grid.setTextMatrix(0, 3, {}); }), controls::ErrSubscriptOutOfRange);
    EXPECT_EQ(errorNumber([&] { grid.setRows(0); }), controls::ErrInvalidPropertyValue);
    EXPECT_EQ(errorNumber([&] { grid.setFixedRows(2); }), controls::ErrInvalidPropertyValue);

    // Clear empties the fixed cells along with the others but keeps the size and the widths.
    grid.setColWidth(2, 1500);
    grid.Clear();
    EXPECT_EQ(grid.TextMatrix(0, 1), QString());
    EXPECT_EQ(grid.TextMatrix(1, 0), QString());
    EXPECT_EQ(grid.TextMatrix(2, 2), QString());
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.ColWidth(2), 1500);
}

TEST_F(FlexGridTest, ShrinkingThenGrowingBringsBackEmptyCells)
{
    grid.setRows(4);
    grid.setCols(4);
    // Each text names its own cell, so one that survives or turns up in the wrong place is easy to
    // tell.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            grid.setTextMatrix(row, col, QStringLiteral("%1,%2").arg(row).arg(col));

    // Drops rows 2 and 3 and column 3. The model is left with one row and two columns, the fixed
    // ones not counted.
    grid.setRows(2);
    grid.setCols(3);
    EXPECT_EQ(grid.model()->rowCount(), 1);
    EXPECT_EQ(grid.model()->columnCount(), 2);
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("1,2"));

    // Row 2 and column 3 come back as new cells: the old "2,3" and "1,3" must be gone from the
    // grid, the model and the header alike.
    grid.setRows(3);
    grid.setCols(4);
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("1,1"));
    EXPECT_EQ(grid.TextMatrix(2, 3), QString());
    EXPECT_EQ(grid.TextMatrix(1, 3), QString());
    EXPECT_EQ(grid.model()->index(1, 2).data().toString(), QString());
    EXPECT_EQ(grid.model()->headerData(2, Qt::Horizontal).toString(), QString());
}

TEST_F(FlexGridTest, WithoutAFixedRowAndColumnEveryCellScrolls)
{
    grid.setRows(3);
    grid.setCols(3);
    grid.setTextMatrix(0, 0, QStringLiteral("corner"));
    grid.setTextMatrix(0, 1, QStringLiteral("title"));
    grid.setTextMatrix(1, 0, QStringLiteral("side"));
    grid.setTextMatrix(2, 2, QStringLiteral("cell"));
    const QAbstractItemModel &model = *grid.model();

    // Row 0 now scrolls while column 0 is still fixed, so model index 0,0 is grid cell 0,1, the
    // "title".
    grid.setFixedRows(0);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("title"));
    EXPECT_TRUE(grid.horizontalHeader()->isHidden());

    // With nothing fixed, model and grid indexes are the same.
    grid.setFixedCols(0);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("corner"));
    EXPECT_EQ(model.index(2, 2).data().toString(), QStringLiteral("cell"));

    // Fixing them again turns the same texts back into headers, and model index 1,1 is grid cell
    // 2,2 once more.
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("title"));
    EXPECT_EQ(model.headerData(0, Qt::Vertical).toString(), QStringLiteral("side"));
    EXPECT_EQ(model.index(1, 1).data().toString(), QStringLiteral("cell"));
    EXPECT_FALSE(grid.horizontalHeader()->isHidden());
}

TEST_F(FlexGridTest, ColumnWidthsKeepTheirTwips)
{
    grid.setCols(5);
    grid.setColWidths({100, 1100, 2100, 1000, 3000});
    EXPECT_EQ(grid.ColWidth(0), 100);
    EXPECT_EQ(grid.ColWidth(2), 2100);
    EXPECT_EQ(grid.ColWidth(4), 3000);
    // The fixed column is drawn as the vertical header, so its width is the header's. Grid column
    // 4 is section 3.
    EXPECT_EQ(grid.verticalHeader()->width(), forms::twips::toPixels(100));
    EXPECT_EQ(grid.horizontalHeader()->sectionSize(3), forms::twips::toPixels(3000));
    grid.setColWidth(1, 1); // a hidden column
    // The twips are given back as they were set, not worked out from pixels: at 96 dots per inch a
    // pixel is 15 twips, and a width of 1 would be lost.
    EXPECT_EQ(grid.ColWidth(1), 1);
    EXPECT_EQ(errorNumber([&] { grid.setColWidth(5, 100); }), controls::ErrSubscriptOutOfRange);
}

TEST_F(FlexGridTest, BindingARecordsetCopiesItsRowsUnderItsFieldNames)
{
    grid.setCols(5);
    grid.setColWidths({100, 1100, 2100, 1000, 3000});
    ado::Recordset records = visits();
    // The fields go into columns 1 to 4 in their own order and the fixed column stays blank, which
    // makes five columns.
    grid.setDataSource(records);
    // The grid is read after the recordset is closed, so it must hold its own copies.
    records.Close();

    ASSERT_EQ(grid.Rows(), 3);
    ASSERT_EQ(grid.Cols(), 5);
    const QStringList titles{QString(), QStringLiteral("VisitDate"), QStringLiteral("Diagnosis"),
                             QStringLiteral("Weight"), QStringLiteral("Remarks")};
    const QStringList first{QString(), QStringLiteral("01/15/2024"), QStringLiteral("ESRD"),
                            QStringLiteral("61.5"), QString()};
    const QStringList second{QString(), QStringLiteral("02/12/2024"), QString(), QStringLiteral("60"),
                             QStringLiteral("stable")};
    for (int col = 0; col < 5; ++col) {
        EXPECT_EQ(grid.TextMatrix(0, col), titles.at(col));
        EXPECT_EQ(grid.TextMatrix(1, col), first.at(col));
        EXPECT_EQ(grid.TextMatrix(2, col), second.at(col));
    }
    // Binding keeps the widths set before it.
    EXPECT_EQ(grid.ColWidth(2), 2100);
    EXPECT_EQ(grid.horizontalHeader()->sectionSize(1), forms::twips::toPixels(2100));
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
}

TEST_F(FlexGridTest, BindingAnEmptyRecordsetLeavesTheTitleRowOnly)
{
    // Two fields and the fixed column make three columns; without records only row 0 remains.
    grid.setDataSource(ado::Recordset({QStringLiteral("Code"), QStringLiteral("Name")}, {}));
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_EQ(grid.Cols(), 3);
    EXPECT_EQ(grid.TextMatrix(0, 2), QStringLiteral("Name"));

    // A default-constructed recordset is not open, and binding it is an error, unlike an open one
    // without records.
    ado::Recordset closed;
    EXPECT_EQ(errorNumber([&] { grid.setDataSource(closed); }), base::Error::ObjectClosed);
}

TEST_F(FlexGridTest, AddRecordsFillsTheEmptyRowThenAppends)
{
    grid.setRows(2);
    grid.setFormatString(QStringLiteral(" |<Remarks|<Date|<Weight"));
    ado::Recordset records = visits();
    // The callback runs once per record while that record is current, so it can read the position:
    // 1, then 2. Afterwards the recordset stands at its end.
    QList<int> positions;
    // The order of this list decides the columns, not the order in the recordset: Remarks goes to
    // column 1, VisitDate to 2 and Weight to 3.
    grid.AddRecords(records,
                    {QStringLiteral("Remarks"), QStringLiteral("VisitDate"), QStringLiteral("Weight")}, 1,
                    [&] { positions << records.AbsolutePosition(); });
    EXPECT_EQ(positions, (QList<int>{1, 2}));
    EXPECT_TRUE(records.Eof());
    // The first record uses the empty row 1 and the second adds row 2. The title row keeps the
    // texts of the format string.
    ASSERT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("Remarks"));
    EXPECT_EQ(grid.TextMatrix(1, 1), QString());
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("01/15/2024"));
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("stable"));
    EXPECT_EQ(grid.TextMatrix(2, 3), QStringLiteral("60"));

    FlexGrid empty;
    const testsupport::ModelTester emptyTester(empty.model());
    ado::Recordset none({QStringLiteral("Remarks")}, {});
    // Without records the empty row 1 stays, so there are still two rows.
    empty.AddRecords(none, {QStringLiteral("Remarks")}, 1);
    EXPECT_EQ(empty.Rows(), 2);
    // Two fields starting at column 1 need column 2, but a new grid has just columns 0 and 1. It
    // is refused even with no record to write.
    EXPECT_EQ(errorNumber([&] {
                  empty.AddRecords(none, {QStringLiteral("a"), QStringLiteral("b")}, 1);
              }),
              controls::ErrSubscriptOutOfRange);
}

// Writes each event down as it arrives. The Leave and Enter texts read the current cell at that
// moment, so they prove that Leave comes while the old cell is current and Enter once the new one
// is.
class FlexGridCellTest : public testing::Test
{
protected:
    void SetUp() override
    {
        grid.setRows(4);
        grid.setCols(4);
        grid.setColWidths({300, 1000, 2000, 1500});
        // Connected after the sizing calls, so the list starts with the test's own moves.
        QObject::connect(&grid, &FlexGrid::LeaveCell,
                         [this] { events << QStringLiteral("Leave %1,%2").arg(grid.Row()).arg(grid.Col()); });
        QObject::connect(&grid, &FlexGrid::EnterCell,
                         [this] { events << QStringLiteral("Enter %1,%2").arg(grid.Row()).arg(grid.Col()); });
        QObject::connect(&grid, &FlexGrid::RowColChange,
                         [this] { events << QStringLiteral("RowColChange"); });
        QObject::connect(&grid, &FlexGrid::Click, [this] { events << QStringLiteral("Click"); });
        QObject::connect(&grid, &FlexGrid::DblClick, [this] { events << QStringLiteral("DblClick"); });
    }

    void show(QSize size = {500, 200})
    {
        grid.resize(size);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    FlexGrid grid;
    testsupport::ModelTester tester{grid.model()};
    QStringList events;
};

TEST_F(FlexGridCellTest, MovingTheCurrentCellFromCodeLeavesThenEnters)
{
    // Row and column move in separate steps, each with its own Leave, Enter and RowColChange. The
    // second setCol(3) changes nothing and raises nothing.
    grid.setRow(2);
    grid.setCol(3);
    grid.setCol(3);
    EXPECT_EQ(events, (QStringList{QStringLiteral("Leave 1,1"), QStringLiteral("Enter 2,1"),
                                   QStringLiteral("RowColChange"), QStringLiteral("Leave 2,1"),
                                   QStringLiteral("Enter 2,3"), QStringLiteral("RowColChange")}));
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(1, 2));
    // Four rows and columns allow 0 to 3. A bad current row or column has its own error number,
    // not the one for cell texts.
    EXPECT_EQ(errorNumber([&] { grid.setRow(4); }), controls::ErrInvalidRow);
    EXPECT_EQ(errorNumber([&] { grid.setCol(-1); }), controls::ErrInvalidCol);
}

TEST_F(FlexGridCellTest, AClickMakesTheCellCurrentBeforeClick)
{
    show();
    // Model index 1,1 is grid cell 2,2, the cell named in the events below.
    const QRect cell = grid.visualRect(grid.model()->index(1, 1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(events, (QStringList{QStringLiteral("Leave 1,1"), QStringLiteral("Enter 2,2"),
                                   QStringLiteral("RowColChange"), QStringLiteral("Click")}));
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 2);

    // A simulated double click also sends ordinary presses and releases, so only the DblClick
    // entries are counted.
    events.clear();
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(events.count(QStringLiteral("DblClick")), 1);
}

TEST_F(FlexGridCellTest, CellGeometryInTwipsMatchesWhatIsDrawn)
{
    show();
    grid.setRow(2);
    grid.setCol(2);
    // Columns 0 and 1 lie to the left, 300 + 1000 = 1300 twips. Rows 0 and 1 lie above and are
    // equally high here.
    EXPECT_EQ(grid.CellLeft(), 300 + 1000);
    EXPECT_EQ(grid.CellTop(), 2 * grid.RowHeight(0));
    EXPECT_EQ(grid.CellWidth(), 2000);
    EXPECT_EQ(grid.CellHeight(), grid.RowHeight(2));
    EXPECT_EQ(grid.ColPos(0), 0);
    EXPECT_EQ(grid.RowPos(0), 0);

    // The same place as drawn, within a pixel's rounding per column.
    const QRect cell = grid.visualRect(grid.model()->index(1, 1));
    // visualRect counts from the viewport, which begins after the headers, while CellLeft and
    // CellTop count from the grid's edge; the header sizes make up the difference.
    const int left = grid.verticalHeader()->width() + cell.left();
    const int top = grid.horizontalHeader()->height() + cell.top();
    EXPECT_NEAR(forms::twips::toPixels(grid.CellLeft()), left, 2);
    EXPECT_NEAR(forms::twips::toPixels(grid.CellTop()), top, 2);
}

TEST_F(FlexGridCellTest, ColumnPositionsFollowTheScroll)
{
    // Narrow enough that the scrolling columns, 4500 twips together, do not fit and the grid can
    // scroll sideways.
    show({250, 150});
    grid.horizontalScrollBar()->setValue(1);
    // Confirms that one step scrolled a whole column away: section 1, grid column 2, is now the
    // first one shown.
    ASSERT_EQ(grid.horizontalHeader()->logicalIndexAt(0), 1);
    // Column 2 starts right after the fixed column, at 300. Column 1 lies its own width further
    // left, at -700, and column 3 follows at 2300. The fixed column stays at 0.
    EXPECT_EQ(grid.ColPos(2), 300);
    EXPECT_EQ(grid.ColPos(1), 300 - 1000);
    EXPECT_EQ(grid.ColPos(3), 300 + 2000);
    EXPECT_EQ(grid.ColPos(0), 0);
}

} // namespace
