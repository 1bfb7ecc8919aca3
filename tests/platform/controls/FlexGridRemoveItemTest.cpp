/*
 * Checks what removing a row does to a FlexGrid: the rows below move up whole, the current row
 * keeps its number unless that number no longer exists, and the title row or a row out of range is
 * refused with the grid unchanged. The tests start from the five-row grid of fillLines, and read
 * the outcome through the grid's own numbers and through its Qt model. The model leaves out the
 * fixed row and column, so its indexes are one lower than the grid's.
 */
#include "platform/controls/FlexGrid.h"

#include "platform/base/Error.h"
#include "platform/controls/ControlError.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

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

// Collects what Qt's model tester reports while it lives.
class ModelWarnings
{
public:
    // qInstallMessageHandler returns the handler it replaces, kept here so that the destructor can
    // put it back. Each new instance starts with an empty list.
    ModelWarnings() : m_previous(qInstallMessageHandler(&ModelWarnings::collect)) { s_messages.clear(); }
    ~ModelWarnings() { qInstallMessageHandler(m_previous); }
    ModelWarnings(const ModelWarnings &) = delete;
    ModelWarnings &operator=(const ModelWarnings &) = delete;

    const QStringList &messages() const { return s_messages; }

private:
    static void collect(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type != QtDebugMsg && type != QtInfoMsg)
            s_messages.append(message);
    }

    // Static because a Qt message handler is a plain function without an object; two live
    // instances would share this list.
    static inline QStringList s_messages;
    QtMessageHandler m_previous;
};

// A request grid: title row, item numbers in the fixed column, lines A to D in rows 1 to 4.
void fillLines(FlexGrid &grid)
{
    // The size comes first, as the grid refuses cells outside its current rows and columns.
    grid.setCols(3);
    grid.setRows(5);
    grid.setTextMatrix(0, 1, QStringLiteral("Code"));
    for (int row = 1; row < grid.Rows(); ++row) {
        grid.setTextMatrix(row, 0, QString::number(row));
        grid.setTextMatrix(row, 1, QString(QLatin1Char('A' + row - 1)));
        grid.setTextMatrix(row, 2, QStringLiteral("qty %1").arg(row));
    }
}

QStringList codes(const FlexGrid &grid)
{
    QStringList column;
    for (int row = 0; row < grid.Rows(); ++row)
        column.append(grid.TextMatrix(row, 1));
    return column;
}

// The codes start with the title in row 0, the numbers with row 1, so there is one code more than
// there are numbers.
struct RemoveCase
{
    int row;
    QStringList codes;
    QStringList numbers;
};

// GoogleTest finds this overload by the argument's type and prints it for a failing case.
void PrintTo(const RemoveCase &removal, std::ostream *out)
{
    *out << "row " << removal.row;
}

class FlexGridRemoveItemTest : public testing::TestWithParam<RemoveCase>
{
};

TEST_P(FlexGridRemoveItemTest, TheRowsBelowMoveUpWithAllTheirCells)
{
    const RemoveCase &removal = GetParam();
    FlexGrid grid;
    fillLines(grid);
    // Declared before the tester, so the handler is in place for the tester's first checks and is
    // removed after the tester is gone.
    const ModelWarnings warnings;
    const QAbstractItemModelTester tester(grid.model(),
                                          QAbstractItemModelTester::FailureReportingMode::Warning);
    QSignalSpy removed(grid.model(), &QAbstractItemModel::rowsRemoved);

    grid.RemoveItem(removal.row);

    EXPECT_EQ(grid.Rows(), 4);
    EXPECT_EQ(codes(grid), removal.codes);
    for (int row = 1; row < grid.Rows(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(grid.TextMatrix(row, 0), removal.numbers.at(row - 1));
        EXPECT_EQ(grid.TextMatrix(row, 2), QStringLiteral("qty %1").arg(removal.numbers.at(row - 1)));
        EXPECT_EQ(grid.model()->headerData(row - 1, Qt::Vertical).toString(), removal.numbers.at(row - 1));
    }
    // One signal for the one row. Its arguments 1 and 2 are the first and last removed model rows:
    // taking out grid row 2 reports 1 to 1.
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(1).toInt(), removal.row - 1);
    EXPECT_EQ(removed.at(0).at(2).toInt(), removal.row - 1);
    EXPECT_EQ(grid.model()->rowCount(), 3);
    EXPECT_EQ(warnings.messages(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FlexGridRemoveItemTest,
    testing::Values(
        RemoveCase{1,
                   {QStringLiteral("Code"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")},
                   {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}},
        RemoveCase{2,
                   {QStringLiteral("Code"), QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("D")},
                   {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4")}},
        RemoveCase{4,
                   {QStringLiteral("Code"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
                   {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}}),
    [](const testing::TestParamInfo<RemoveCase> &param) { return "Row" + std::to_string(param.param.row); });

// The name is also used as the test's name, so it may hold only letters and digits.
struct CurrentCase
{
    const char *name;
    int current;
    int removed;
    int currentAfter;
};

void PrintTo(const CurrentCase &removal, std::ostream *out)
{
    *out << removal.name;
}

class FlexGridRemoveItemCurrentTest : public testing::TestWithParam<CurrentCase>
{
};

TEST_P(FlexGridRemoveItemCurrentTest, KeepsTheCurrentRowNumberWithoutCellEvents)
{
    const CurrentCase &removal = GetParam();
    FlexGrid grid;
    fillLines(grid);
    grid.setRow(removal.current);
    grid.setCol(2);
    // The spies come after setRow and setCol, which raise these signals themselves.
    QSignalSpy left(&grid, &FlexGrid::LeaveCell);
    QSignalSpy entered(&grid, &FlexGrid::EnterCell);
    QSignalSpy changed(&grid, &FlexGrid::RowColChange);

    grid.RemoveItem(removal.removed);

    EXPECT_EQ(grid.Row(), removal.currentAfter);
    EXPECT_EQ(grid.Col(), 2);
    // The view shows the same cell as current.
    EXPECT_EQ(grid.currentIndex().row(), removal.currentAfter - 1);
    EXPECT_EQ(grid.currentIndex().column(), 1);
    EXPECT_EQ(left.count() + entered.count() + changed.count(), 0);
}

// With row 3 current, removing row 1 leaves the number 3, which now holds line D instead of C.
// With row 4 current and removed, rows 0 to 3 remain, so the current row falls back to 3.
INSTANTIATE_TEST_SUITE_P(Rows, FlexGridRemoveItemCurrentTest,
                         testing::Values(CurrentCase{"TheCurrentRow", 2, 2, 2},
                                         CurrentCase{"ARowAbove", 3, 1, 3}, CurrentCase{"ARowBelow", 1, 3, 1},
                                         CurrentCase{"TheCurrentLastRow", 4, 4, 3}),
                         [](const testing::TestParamInfo<CurrentCase> &param) { return param.param.name; });

TEST(FlexGridRemoveItem, RemovesTheLastLineDownToTheTitleRow)
{
    FlexGrid grid;
    fillLines(grid);
    const ModelWarnings warnings;
    const QAbstractItemModelTester tester(grid.model(),
                                          QAbstractItemModelTester::FailureReportingMode::Warning);
    // Removing row 1 four times takes out A, B, C and D in turn, as the next line moves up into
    // it.
    for (int left = 4; left > 0; --left)
        grid.RemoveItem(1);

    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_EQ(grid.Row(), 0);
    EXPECT_EQ(grid.model()->rowCount(), 0);
    EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("Code"));
    // The row that grows back must be empty, without the text of a removed line.
    grid.setRows(2);
    EXPECT_EQ(grid.TextMatrix(1, 1), QString());
    EXPECT_EQ(warnings.messages(), QStringList());
}

TEST(FlexGridRemoveItem, RefusesTheTitleRowAndRowsThatDoNotExist)
{
    FlexGrid grid;
    fillLines(grid);
    // Rows run from 0 to 4, so -1 and 5 do not exist. Row 0 exists but is fixed, which gives a
    // different error.
    const struct
    {
        int row;
        int error;
    } cases[] = {
        {-1, controls::ErrSubscriptOutOfRange},
        {5, controls::ErrSubscriptOutOfRange},
        {0, controls::ErrInvalidRow},
    };
    for (const auto &refused : cases) {
        SCOPED_TRACE(refused.row);
        EXPECT_EQ(errorNumber([&] { grid.RemoveItem(refused.row); }), refused.error);
        EXPECT_EQ(grid.Rows(), 5);
        EXPECT_EQ(codes(grid), QStringList({QStringLiteral("Code"), QStringLiteral("A"), QStringLiteral("B"),
                                            QStringLiteral("C"), QStringLiteral("D")}));
    }
}

} // namespace
