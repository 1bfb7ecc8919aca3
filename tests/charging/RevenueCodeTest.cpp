// The department-code check of the entry grids and its search dialog: one row taken without a
// window, none refused, several offered in the dialog, and the dialog's pick, cancel, title-bar
// close and search as the user types.
#include "support/WindowTest.h"

#include "charging/clsRevenueCode.h"
#include "charging/frmSearch.h"
#include "platform/controls/FlexGrid.h"
#include "platform/forms/KeyCodes.h"
#include "program/modGlobals.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using forms::ModalRunner;
using forms::MsgBoxScript;

// The checks go through the shared gRevenueCode object, whose last accepted department stays
// readable until another is accepted. When a code matches several rows, ValidateRevenue opens
// frmSearch modally and does not return until the dialog closes, so a test has to register its
// script beforehand.
class RevenueCodeTest : public testsupport::WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // CY leaves the inventory fields out, to show how missing values read. CS, CT and CY share
        // their first letter so that "C" matches several rows, and the code %1 shows whether a
        // typed percent sign is taken literally.
        db().addRevenueCode({.revenueId = u"CY"_s, .revenue = u"PERITONEAL DIALYSIS UNIT"_s});
        db().addRevenueCode({.revenueId = u"CS"_s,
                             .revenue = u"CENTRAL SUPPLY"_s,
                             .searchInventory = true,
                             .locationId = u"21"_s,
                             .invCode = u"CS"_s});
        db().addRevenueCode({.revenueId = u"CT"_s, .revenue = u"CT SCAN"_s});
        db().addRevenueCode({.revenueId = u"%1"_s, .revenue = u"PERCENT"_s, .withItems = u"N"_s});
    }

    // Row 0 holds the headings, so the codes start at row 1; they stand in column 2.
    static QStringList listedCodes(const frmSearch &dialog)
    {
        QStringList codes;
        const controls::FlexGrid &grid = *dialog.grdDispWindow;
        for (int row = 1; row < grid.Rows(); ++row)
            codes << grid.TextMatrix(row, 2);
        return codes;
    }

    // Registers what to do once the search dialog is up. The action runs inside the later
    // ValidateRevenue call, so locals it captures by reference must still be alive then.
    static void whenShown(std::function<void(frmSearch &)> act)
    {
        ModalRunner::setScript<frmSearch>(std::move(act));
    }

    clsRevenueCode &revenue() { return *modGlobals::gRevenueCode; }
};

TEST_P(RevenueCodeTest, OneRowIsTakenWithoutAWindowAndNullsReadEmpty)
{
    ASSERT_TRUE(revenue().ValidateRevenue(u"CS"_s));
    EXPECT_EQ(revenue().RevenueID(), u"CS"_s);
    EXPECT_EQ(revenue().Revenue(), u"CENTRAL SUPPLY"_s);
    EXPECT_EQ(revenue().WithItems(), u"Y"_s);
    EXPECT_TRUE(revenue().SearchInventory());
    EXPECT_EQ(revenue().LocationID(), u"21"_s);
    EXPECT_EQ(revenue().InventoryCode(), u"CS"_s);

    // The lower-case code finds the row, and RevenueID gives the row's own spelling. Coming
    // straight after CS, it also shows that location 21 and the inventory code are cleared rather
    // than kept.
    ASSERT_TRUE(revenue().ValidateRevenue(u"cy"_s));
    EXPECT_EQ(revenue().RevenueID(), u"CY"_s);
    EXPECT_FALSE(revenue().SearchInventory());
    EXPECT_EQ(revenue().LocationID(), QString());
    EXPECT_EQ(revenue().InventoryCode(), QString());
    EXPECT_EQ(ModalRunner::shownCount(u"frmSearch"_s), 0);
    EXPECT_TRUE(MsgBoxScript::shown().isEmpty());
}

TEST_P(RevenueCodeTest, NoRowOrACountOfOneIsRefusedAndKeepsThePreviousDepartment)
{
    ASSERT_TRUE(revenue().ValidateRevenue(u"CS"_s));
    EXPECT_FALSE(revenue().ValidateRevenue(u"ZZ"_s));

    // A procedure whose count disagrees with its rows: two rows, recCount 1.
    testsupport::ProcedureSpy &spy = spyOn(u"CLINICAL_AREA"_s, u"sp_VEKU_SearchRevenue"_s);
    spy.setResultFilter([](const ado::Recordset &rs) {
        // The count is recognised by its single field, recCount. Every other result passes
        // unchanged, so the rows themselves stay real.
        if (rs.fieldNames() == QStringList{u"recCount"_s})
            return ado::Recordset({u"recCount"_s}, {{1}});
        return rs;
    });
    EXPECT_FALSE(revenue().ValidateRevenue(u"C"_s));

    // One box for the unknown code and one for the contradictory count: both refusals look the
    // same to the user and open no dialog.
    ASSERT_EQ(MsgBoxScript::shown().size(), 2);
    for (const MsgBoxScript::Shown &box : MsgBoxScript::shown()) {
        EXPECT_EQ(box.prompt, u"Item does not exists."_s);
        EXPECT_EQ(box.style, forms::vbExclamation);
        EXPECT_EQ(box.title, forms::appTitle());
    }
    // A refused code must leave the department accepted earlier fully in place.
    EXPECT_EQ(revenue().RevenueID(), u"CS"_s);
    EXPECT_EQ(revenue().LocationID(), u"21"_s);
    EXPECT_EQ(ModalRunner::shownCount(u"frmSearch"_s), 0);
}

TEST_P(RevenueCodeTest, SeveralRowsOpenTheDialogAndThePickIsLookedUpAgain)
{
    testsupport::ProcedureSpy &spy = spyOn(u"CLINICAL_AREA"_s, u"sp_VEKU_SearchRevenue"_s);
    QStringList listed;
    whenShown([&](frmSearch &d) {
        EXPECT_EQ(d.Caption(), u"Revenue Codes"_s);
        EXPECT_EQ(d.lblTitle->text(), u"Revenue Codes"_s);
        EXPECT_EQ(d.lblSTitle->text(), u"Revenue Codes"_s);
        EXPECT_EQ(d.lblHospital->text(), u"Test Hospital"_s);
        listed = listedCodes(d);
        EXPECT_EQ(d.lblTotal->text(), u"3"_s);
        EXPECT_TRUE(d.cmdSelect->isEnabled());
        // Below the headings row the list runs CS, CT, CY, so row 2 is CT.
        d.grdDispWindow->setRow(2);
        d.cmdSelect->click();
    });
    ASSERT_TRUE(revenue().ValidateRevenue(u"c"_s));
    EXPECT_EQ(listed, (QStringList{u"CS"_s, u"CT"_s, u"CY"_s}));
    EXPECT_EQ(revenue().RevenueID(), u"CT"_s);
    EXPECT_EQ(revenue().Revenue(), u"CT SCAN"_s);
    // The first two calls are the check of the typed text, the third fills the dialog, and the
    // fourth checks the picked code again. The department's details therefore come from a fresh
    // lookup of CT and not from the grid.
    EXPECT_EQ(spy.callTexts(),
              (QList<QStringList>{{u"1"_s, u"c"_s}, {u"2"_s, u"c"_s}, {u"0"_s, u"c"_s}, {u"1"_s, u"CT"_s}}));
}

TEST_P(RevenueCodeTest, CancelTitleBarCloseAndEveryLoadLeaveNoPick)
{
    struct Case
    {
        const char *name;
        std::function<void(frmSearch &)> leave;
    };
    const Case cases[] = {
        {"Cancel", [](frmSearch &d) { d.cmdCancel->click(); }},
        {"title bar", [](frmSearch &d) { d.windowHandle()->close(); }},
        {"window closed", [](frmSearch &d) { d.close(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A successful pick comes first, so the dialog has an earlier result to forget. With no
        // row chosen it takes the first one, CS.
        whenShown([](frmSearch &d) { d.cmdSelect->click(); });
        ASSERT_TRUE(revenue().ValidateRevenue(u"C"_s));
        ASSERT_EQ(revenue().RevenueID(), u"CS"_s);

        // Both start with values the expectations reject, so a script that never ran cannot pass
        // unnoticed.
        bool pickedAtLoad = true;
        QString codeAtLoad = u"unread"_s;
        whenShown([&](frmSearch &d) {
            pickedAtLoad = d.Valid();
            codeAtLoad = d.ResultCode();
            // Moves to CY before leaving: a row that is merely highlighted must not count as
            // picked.
            d.grdDispWindow->setRow(3);
            c.leave(d);
        });
        EXPECT_FALSE(revenue().ValidateRevenue(u"C"_s));
        EXPECT_FALSE(pickedAtLoad);
        EXPECT_EQ(codeAtLoad, QString());
        EXPECT_FALSE(frmSearch::instance().Valid());
        EXPECT_FALSE(frmSearch::instance().isLoaded());
        EXPECT_EQ(revenue().RevenueID(), u"CS"_s);
    }
    // Leaving the dialog is a choice and not an error, so no message box follows.
    EXPECT_TRUE(MsgBoxScript::shown().isEmpty());
}

TEST_P(RevenueCodeTest, TypingSearchesInUpperCaseAndMovingInTheListOnlyCopies)
{
    testsupport::ProcedureSpy &spy = spyOn(u"CLINICAL_AREA"_s, u"sp_VEKU_SearchRevenue"_s);
    QStringList afterTyping;
    QStringList afterWildcard;
    QString boxAfterMove;
    int callsAfterMove = 0;
    int callsBefore = 0;
    whenShown([&](frmSearch &d) {
        // The dialog has already loaded its list by now, so the searches caused by typing are
        // counted from here.
        callsBefore = static_cast<int>(spy.calls().size());
        d.txtSearchStr->clear();
        QTest::keyClicks(d.txtSearchStr.get(), u"cen"_s);
        afterTyping = listedCodes(d);
        EXPECT_EQ(d.txtSearchStr->text(), u"CEN"_s);

        d.txtSearchStr->clear();
        QTest::keyClicks(d.txtSearchStr.get(), u"c"_s);
        // Moving copies the row's name into the box. That change of text must not start a search,
        // or the list would shrink under the user.
        d.grdDispWindow->setRow(2);
        boxAfterMove = d.txtSearchStr->text();
        callsAfterMove = static_cast<int>(spy.calls().size());

        d.txtSearchStr->clear();
        // A percent sign used as a wildcard would list all the codes; taken literally it finds %1
        // alone.
        QTest::keyClicks(d.txtSearchStr.get(), u"%"_s);
        afterWildcard = listedCodes(d);

        // Shift changes nothing but marks the box as typed: the next change searches.
        QTest::keyClick(d.txtSearchStr.get(), Qt::Key_Shift);
        d.txtSearchStr->setText(u"CT"_s);
        EXPECT_EQ(listedCodes(d), QStringList{u"CT"_s});

        // Return picks the current row, which is CT, the one row left.
        QTest::keyClick(d.txtSearchStr.get(), Qt::Key_Return);
    });
    ASSERT_TRUE(revenue().ValidateRevenue(u"C"_s));
    EXPECT_EQ(afterTyping, QStringList{u"CS"_s});
    EXPECT_EQ(boxAfterMove, u"CT SCAN"_s);
    EXPECT_EQ(afterWildcard, QStringList{u"%1"_s});
    const QList<QStringList> calls = spy.callTexts();
    // Each typed key runs one search, while clear() runs none. The keys c, e, n make calls 0 to 2
    // after the starting count, and the later c makes the fourth, so the count after moving stands
    // at callsBefore + 4.
    EXPECT_EQ(calls.at(callsBefore), (QStringList{u"0"_s, u"C"_s}));
    EXPECT_EQ(calls.at(callsBefore + 2), (QStringList{u"0"_s, u"CEN"_s}));
    EXPECT_EQ(callsAfterMove, callsBefore + 4);
    EXPECT_EQ(revenue().RevenueID(), u"CT"_s);
}

TEST_P(RevenueCodeTest, AnEmptyListOffersNothingToPick)
{
    whenShown([&](frmSearch &d) {
        d.txtSearchStr->clear();
        QTest::keyClicks(d.txtSearchStr.get(), u"Q"_s);
        EXPECT_EQ(d.lblTotal->text(), u"0"_s);
        EXPECT_FALSE(d.cmdSelect->isEnabled());
        QTest::keyClick(d.txtSearchStr.get(), Qt::Key_Return);
        // The two handlers are called directly because a disabled button ignores click(). Like
        // Return, neither may close the dialog or report a pick while the list is empty.
        d.grdDispWindow_DblClick();
        d.cmdSelect_Click();
        EXPECT_TRUE(d.isLoaded());
        // The dialog is still open after the three attempts, so the script has to cancel it for
        // ValidateRevenue to return.
        d.cmdCancel->click();
    });
    EXPECT_FALSE(revenue().ValidateRevenue(u"C"_s));
}

// Runs each test above once per engine; a parameterised suite without an instantiation would run
// none of them.
INSTANTIATE_TEST_SUITE_P(Engines, RevenueCodeTest, testsupport::allEngines(), testsupport::engineName);

} // namespace
