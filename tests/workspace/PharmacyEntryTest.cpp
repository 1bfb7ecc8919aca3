// The pharmacy request window's grid driven with the keyboard: the layout, the floating box,
// Enter, Home/End, F3, the "00" rule, typed codes and picks, dosages, quantities and amounts,
// on both engines.
#include "RequestEntryTest.h"

#include "platform/forms/Twips.h"
#include "workspace/frmPHEntry.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Each test hands pharmacy() a script that works on the open request window. The grid columns used
// throughout are 0 line number, 1 code, 2 description, 3 dosage, 4 quantity, 5 amount, 6 remarks
// and 8 unit price.
class PharmacyEntryTest : public RequestEntryTest
{
protected:
    void pharmacy(const std::function<void(frmPHEntry &)> &script)
    {
        frmFinal &w = services(m_idNum);
        run<frmPHEntry>(w.cmdPharmacy, script);
    }
    // Read each time pharmacy() is called, so a test can change the patient between two windows.
    QString m_idNum = u"1003"_s;
};

TEST_P(PharmacyEntryTest, FreshWindowHasOneEmptyLineWithTheBoxOnItsCode)
{
    pharmacy([](frmPHEntry &w) {
        EXPECT_EQ(w.Caption(), u"Pharmacy Request Entry"_s);
        const controls::FlexGrid &grid = *w.mshflexEntry;
        EXPECT_EQ(grid.Cols(), 9);
        EXPECT_EQ(grid.Rows(), 2);
        EXPECT_EQ(grid.TextMatrix(0, 1), u"Code "_s);
        EXPECT_EQ(grid.TextMatrix(0, 6), u"Remarks    "_s);
        // All nine cells of the line; the line number is written with a blank in front.
        EXPECT_EQ(line(w, 1), (QStringList{u" 1"_s, {}, {}, {}, {}, {}, {}, {}, {}}));
        EXPECT_EQ(w.ItemCount(), 1);
        EXPECT_EQ(grid.Row(), 1);
        EXPECT_EQ(grid.Col(), 1);
        EXPECT_TRUE(w.txtEntry->isVisible());
        // The limit of the floating box goes with its column: 5 characters for a code, 8 for a
        // dosage.
        EXPECT_EQ(w.txtEntry->maxLength(), 5);
        EXPECT_EQ(w.lblMessage->text(),
                  u"Type Item Code or first 4 letters of Item Name then Press <Enter>...."_s);
        EXPECT_EQ(w.cmdMedOption->Item(0)->text(), u"&Save"_s);
        EXPECT_EQ(w.cmdMedOption->Item(1)->text(), u"&Cancel"_s);
        EXPECT_EQ(w.cmdMedOption->Item(2)->text(), u"&Delete"_s);

        // The column widths derive from the title widths, which depend on the font. A scratch grid
        // with the same format string supplies the starting value, so no measured number has to be
        // written down here.
        controls::FlexGrid titles;
        titles.setFormatString(grid.FormatString());
        const int number = titles.ColWidth(3) / 3 + 50;
        const int quantity = forms::twips::width(&grid) / 11;
        EXPECT_EQ(grid.ColWidth(0), number);
        EXPECT_EQ(grid.ColWidth(1), number + 500);
        EXPECT_EQ(grid.ColWidth(2), (number + 500) * 4);
        EXPECT_EQ(grid.ColWidth(3), number + 500);
        EXPECT_EQ(grid.ColWidth(4), quantity);
        // Columns 5, 7 and 8 are squeezed to a width of 1 but still hold values, the amount and
        // the unit price among them.
        EXPECT_EQ(grid.ColWidth(5), 1);
        EXPECT_EQ(grid.ColWidth(6), quantity * 2 + 500);
        EXPECT_EQ(grid.ColWidth(7), 1);
        EXPECT_EQ(grid.ColWidth(8), 1);
    });
}

TEST_P(PharmacyEntryTest, TypedCodeDosageAndQuantityCompleteTheLineAndAddTheNext)
{
    pharmacy([](frmPHEntry &w) {
        // The code fills in description and price. With no quantity yet, the amount stands at the
        // price of one, 4.5.
        enter(w, u"10001"_s);
        EXPECT_EQ(
            line(w, 1),
            (QStringList{u" 1"_s, u"10001"_s, u"FERROUS SULFATE"_s, {}, {}, u"4.5"_s, {}, u"0"_s, u"4.5"_s}));
        EXPECT_EQ(w.mshflexEntry->Col(), 3) << "the description is skipped after the first code";
        EXPECT_EQ(w.txtEntry->maxLength(), 8);

        // BID presets a quantity of 2, so the amount becomes 2 x 4.5 = 9. That already completes
        // the line, yet the box stops on the quantity so that the preset can be changed.
        enter(w, u"bid"_s);
        EXPECT_EQ(line(w, 1).mid(3, 3), (QStringList{u"BID"_s, u"2"_s, u"9"_s}))
            << "the dosage presets the quantity, and the amount follows it";
        EXPECT_EQ(w.mshflexEntry->Rows(), 3) << "the complete line adds the next";
        EXPECT_EQ(w.mshflexEntry->TextMatrix(2, 0), u" 2"_s);
        EXPECT_EQ(w.mshflexEntry->Col(), 4);
        EXPECT_EQ(w.txtEntry->text(), u"2"_s);

        // 3 x 4.5 = 13.5. The box passes over the amount in column 5 and lands on the remarks.
        enter(w, u"3"_s);
        EXPECT_EQ(line(w, 1).mid(4, 2), (QStringList{u"3"_s, u"13.5"_s}));
        EXPECT_EQ(w.mshflexEntry->Col(), 6);
        enter(w, u"after meals"_s);
        EXPECT_EQ(line(w, 1).at(6), u"AFTER MEALS"_s) << "letters are typed in upper case";
        EXPECT_EQ(w.mshflexEntry->Row(), 2);
        EXPECT_EQ(w.mshflexEntry->Col(), 1);
    });
}

TEST_P(PharmacyEntryTest, DoubleZeroStoresNothingAndLeavesTheDescriptionEditable)
{
    pharmacy([](frmPHEntry &w) {
        enter(w, u"00"_s);
        // Eight empty cells: everything but the line number.
        EXPECT_EQ(line(w, 1).mid(1), QStringList(8));
        // After "00" the box goes to the description, which a real code would have skipped, so
        // free text can be typed there.
        EXPECT_EQ(w.mshflexEntry->Col(), 2);
        EXPECT_TRUE(w.txtEntry->text().isEmpty());
        enter(w, u"own text"_s);
        EXPECT_EQ(line(w, 1).at(2), u"OWN TEXT"_s);
        EXPECT_EQ(w.mshflexEntry->Col(), 3);
    });
}

TEST_P(PharmacyEntryTest, NameFragmentOpensThePickerAndACancelLeavesTheLine)
{
    QString startedWith;
    // An empty pick stands for a cancel. The picker's starting text is written to startedWith,
    // which therefore has to outlive the window's script.
    onDrugPicker(QString(), &startedWith);
    pharmacy([](frmPHEntry &w) {
        enter(w, u"ceFA"_s);
        EXPECT_EQ(line(w, 1).mid(1), QStringList(8));
        EXPECT_EQ(w.mshflexEntry->Col(), 1);
        EXPECT_TRUE(forms::MsgBoxScript::shown().isEmpty());
    });
    EXPECT_EQ(startedWith, u"CEFA"_s);
    EXPECT_EQ(forms::ModalRunner::shownCount(u"frmDrugList"_s), 1);
}

TEST_P(PharmacyEntryTest, NumericCodeIsLookedUpWithoutThePicker)
{
    pharmacy([](frmPHEntry &w) {
        // It contains letters but begins with digits, and is looked up as a code, whereas "ceFA"
        // in the test above goes to the picker.
        enter(w, u"12AB"_s);
        EXPECT_EQ(prompts(), QStringList{u"Code Not Exists!"_s}) << "searched as the code 12AB";
        enter(w, u"10004"_s);
        EXPECT_EQ(forms::MsgBoxScript::shown().last().prompt, u"Record is inactive...please reenter..."_s);
        EXPECT_EQ(forms::MsgBoxScript::shown().last().style, forms::vbExclamation);
        EXPECT_EQ(forms::MsgBoxScript::shown().last().title, u"Message"_s);
        EXPECT_TRUE(w.mshflexEntry->TextMatrix(1, 1).isEmpty());
    });
    EXPECT_EQ(forms::ModalRunner::shownCount(u"frmDrugList"_s), 0);
}

// One price for a typed code and a picked item: the one of the patient's kind.
TEST_P(PharmacyEntryTest, TypedAndPickedItemsTakeThePriceOfThePatientsKind)
{
    // The same item 10002 is reached both ways for two patients: 95 for 1003 and 110 for 0003B,
    // whether typed or picked.
    struct Case
    {
        QString idNum;
        bool picked;
        QString price;
    };
    const QList<Case> cases{{u"1003"_s, false, u"95"_s},
                            {u"1003"_s, true, u"95"_s},
                            {u"0003B"_s, false, u"110"_s},
                            {u"0003B"_s, true, u"110"_s}};
    for (const Case &c : cases) {
        SCOPED_TRACE((c.idNum + (c.picked ? u" picked"_s : u" typed"_s)).toStdString());
        // Set for the typed cases too, although only the fragment "cef" brings the picker up.
        onDrugPicker(u"10002"_s);
        m_idNum = c.idNum;
        pharmacy([&c](frmPHEntry &w) {
            enter(w, c.picked ? u"cef"_s : u"10002"_s);
            // Column 8 is the unit price and column 5 the amount; the two agree because no
            // quantity has been entered.
            EXPECT_EQ(w.mshflexEntry->TextMatrix(1, 8), c.price);
            EXPECT_EQ(w.mshflexEntry->TextMatrix(1, 5), c.price);
        });
    }
}

TEST_P(PharmacyEntryTest, AmountIsPriceTimesQuantityAfterTheDosageAndAChangeOfItem)
{
    pharmacy([](frmPHEntry &w) {
        enter(w, u"10001"_s);
        enter(w, u"TID"_s);
        EXPECT_EQ(line(w, 1).mid(4, 2), (QStringList{u"3"_s, u"13.5"_s}));
        // The box is on the quantity after the dosage. The first Home goes to column 3, the second
        // past the description to column 1.
        press(w, Qt::Key_Home);
        press(w, Qt::Key_Home);
        ASSERT_EQ(w.mshflexEntry->Col(), 1);
        enter(w, u"10003"_s);
        // 18.75 is the price of 10003, and 3 x 18.75 = 56.25.
        EXPECT_EQ(line(w, 1).mid(1, 5),
                  (QStringList{u"10003"_s, u"SEVELAMER"_s, u"TID"_s, u"3"_s, u"56.25"_s}))
            << "the dosage and quantity stay; the amount is the new price times the quantity";
    });
}

TEST_P(PharmacyEntryTest, QuantityThatIsNotWhollyAPositiveNumberIsRefused)
{
    struct Case
    {
        QString typed;
        QString message; // empty: taken
        QString amount;
    };
    // A refused quantity leaves the amount at 4.5, the price of one; accepted ones give 1.5 x 4.5
    // = 6.75 and 12 x 4.5 = 54.
    const QList<Case> cases{
        {u"0"_s, u"Quantity should be greater than zero!"_s, u"4.5"_s},
        {{}, u"Quantity should be greater than zero!"_s, u"4.5"_s},
        {u"1/2"_s, u"Quantity should be a number such as 2 or 1.5, not \"1/2\"!"_s, u"4.5"_s},
        {u"1.."_s, u"Quantity should be a number such as 2 or 1.5, not \"1..\"!"_s, u"4.5"_s},
        {u"1.5"_s, {}, u"6.75"_s},
        {u"12"_s, {}, u"54"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Shown messages pile up across windows, so each case starts from an empty list.
        forms::MsgBoxScript::clear();
        pharmacy([&c](frmPHEntry &w) {
            enter(w, u"10001"_s);
            // From the dosage to the quantity without entering a dosage, so that no preset gets in
            // the way of the typed value.
            press(w, Qt::Key_End);
            ASSERT_EQ(w.mshflexEntry->Col(), 4);
            enter(w, c.typed);
            EXPECT_EQ(prompts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
            EXPECT_EQ(w.mshflexEntry->TextMatrix(1, 5), c.amount);
            EXPECT_EQ(w.mshflexEntry->Col(), c.message.isEmpty() ? 6 : 4)
                << "a refused quantity keeps the box";
            // Only an accepted quantity reaches the cell, exactly as typed; a refused one leaves
            // it empty.
            EXPECT_EQ(w.mshflexEntry->TextMatrix(1, 4), c.message.isEmpty() ? c.typed : QString());
        });
    }
}

TEST_P(PharmacyEntryTest, LettersAreDroppedInTheQuantity)
{
    pharmacy([](frmPHEntry &w) {
        enter(w, u"10001"_s);
        press(w, Qt::Key_End);
        // No Enter follows, so this sees the key filter alone. Slash and point pass it, and an
        // entry such as "1/2" is turned down only on Enter.
        QTest::keyClicks(w.txtEntry, u"2x-/a."_s);
        EXPECT_EQ(w.txtEntry->text(), u"2/."_s);
    });
}

TEST_P(PharmacyEntryTest, DosageThatDoesNotExistIsRefused)
{
    // Closes the dosage list without a pick if it comes up, so the cell has to stay empty.
    forms::ModalRunner::setScript(u"frmDosageList"_s, [](forms::Form &form) { form.Unload(); });
    pharmacy([](frmPHEntry &w) {
        enter(w, u"10001"_s);
        enter(w, u"XYZ"_s);
        EXPECT_EQ(prompts(), QStringList{u"Dosage Code Does not Exist !"_s});
        EXPECT_EQ(w.mshflexEntry->Col(), 3);
        EXPECT_TRUE(w.mshflexEntry->TextMatrix(1, 3).isEmpty());
    });
}

TEST_P(PharmacyEntryTest, TheSameItemOnAnotherLineIsRefusedButALineMayTakeItsOwnCodeAgain)
{
    pharmacy([](frmPHEntry &w) {
        drugLine(w, u"10001"_s, u"OD"_s, u"1"_s);
        enter(w, u"10001"_s);
        EXPECT_EQ(prompts(), QStringList{u"Can't Request the Same Medicine!"_s});
        EXPECT_TRUE(w.txtEntry->text().isEmpty());
        enter(w, u"10002"_s);
        ASSERT_EQ(w.mshflexEntry->TextMatrix(2, 1), u"10002"_s) << "the last line, not yet complete";

        press(w, Qt::Key_Up);
        press(w, Qt::Key_Home);
        ASSERT_EQ(w.mshflexEntry->Row(), 1);
        ASSERT_EQ(w.mshflexEntry->Col(), 1);
        forms::MsgBoxScript::clear();
        enter(w, u"10001"_s);
        EXPECT_TRUE(prompts().isEmpty()) << "line 1 re-entering its own code";

        // Three presses reach the code even from the remarks (6, 4, 3, 1), and extra ones do
        // nothing because Home stops at column 1.
        press(w, Qt::Key_Home);
        press(w, Qt::Key_Home);
        press(w, Qt::Key_Home);
        ASSERT_EQ(w.mshflexEntry->Col(), 1);
        enter(w, u"10002"_s);
        EXPECT_EQ(prompts(), QStringList{u"Can't Request the Same Medicine!"_s})
            << "the last line is compared too";
        EXPECT_EQ(w.mshflexEntry->TextMatrix(1, 1), u"10001"_s);
    });
}

TEST_P(PharmacyEntryTest, HomeEndUpDownStopAtTheEdgesAndLeftRightRestoreTheCell)
{
    pharmacy([](frmPHEntry &w) {
        const controls::FlexGrid &grid = *w.mshflexEntry;
        press(w, Qt::Key_Home);
        EXPECT_EQ(grid.Col(), 1);
        // With a single line, both Up and Down have nowhere to go.
        press(w, Qt::Key_Up);
        EXPECT_EQ(grid.Row(), 1);
        press(w, Qt::Key_Down);
        EXPECT_EQ(grid.Row(), 1);
        press(w, Qt::Key_End);
        EXPECT_EQ(grid.Col(), 2) << "column 2 is editable until the first code";
        press(w, Qt::Key_Home);
        enter(w, u"10001"_s);
        ASSERT_EQ(grid.Col(), 3);
        for (int expected : {4, 6, 6}) {
            press(w, Qt::Key_End);
            EXPECT_EQ(grid.Col(), expected) << "the amount is skipped, column 6 is the last";
        }
        for (int expected : {4, 3, 1, 1}) {
            press(w, Qt::Key_Home);
            EXPECT_EQ(grid.Col(), expected) << "the description is skipped now";
        }
        // Typed without Enter: Left and Right throw the text away and put the cell's stored code
        // back in the box.
        QTest::keyClicks(w.txtEntry, u"999"_s);
        press(w, Qt::Key_Left);
        EXPECT_EQ(w.txtEntry->text(), u"10001"_s);
        QTest::keyClicks(w.txtEntry, u"7"_s);
        press(w, Qt::Key_Right);
        EXPECT_EQ(w.txtEntry->text(), u"10001"_s);
    });
}

TEST_P(PharmacyEntryTest, RemarksOfAnIncompleteLastLineReturnToItsCode)
{
    pharmacy([](frmPHEntry &w) {
        enter(w, u"10001"_s);
        // Two presses pass over dosage and quantity, leaving both empty. The line is therefore
        // incomplete: Enter on its remarks adds no line but goes back to its code.
        press(w, Qt::Key_End);
        press(w, Qt::Key_End);
        ASSERT_EQ(w.mshflexEntry->Col(), 6);
        enter(w, u"note"_s);
        EXPECT_EQ(w.mshflexEntry->Rows(), 2);
        EXPECT_EQ(w.mshflexEntry->Row(), 1);
        EXPECT_EQ(w.mshflexEntry->Col(), 1);
    });
}

TEST_P(PharmacyEntryTest, F3OnLineOneEmptiesItPriceIncluded)
{
    pharmacy([](frmPHEntry &w) {
        drugLine(w, u"10001"_s, u"OD"_s, u"1"_s);
        drugLine(w, u"10002"_s, u"OD"_s, u"1"_s);
        press(w, Qt::Key_Up);
        press(w, Qt::Key_Up);
        ASSERT_EQ(w.mshflexEntry->Row(), 1);
        press(w, Qt::Key_F3);
        // Only the line number survives; the hidden columns 7 and 8 are emptied along with the
        // visible ones.
        EXPECT_EQ(line(w, 1), (QStringList{u" 1"_s, {}, {}, {}, {}, {}, {}, {}, {}}));
        EXPECT_EQ(w.mshflexEntry->Rows(), 4);
        EXPECT_TRUE(forms::MsgBoxScript::shown().isEmpty()) << "no confirmation";
    });
}

TEST_P(PharmacyEntryTest, F3RemovesALineAndTheNextEnterWritesTheLastLine)
{
    pharmacy([](frmPHEntry &w) {
        drugLine(w, u"10001"_s, u"OD"_s, u"1"_s);
        drugLine(w, u"10002"_s, u"OD"_s, u"1"_s);
        drugLine(w, u"10003"_s, u"OD"_s, u"1"_s);
        press(w, Qt::Key_Up);
        press(w, Qt::Key_Up);
        // From the code the first End skips the description and stops on the dosage, the second on
        // the quantity, so F3 is pressed away from the code column.
        press(w, Qt::Key_End);
        press(w, Qt::Key_End);
        ASSERT_EQ(w.mshflexEntry->Row(), 2);
        ASSERT_EQ(w.mshflexEntry->Col(), 4);
        press(w, Qt::Key_F3);
        EXPECT_EQ(w.mshflexEntry->Rows(), 4);
        // The empty last line counts as an item: 10001, 10003 and that line.
        EXPECT_EQ(w.ItemCount(), 3);
        EXPECT_EQ(w.mshflexEntry->TextMatrix(2, 0), u" 3"_s) << "the numbers keep their gap";
        EXPECT_EQ(w.mshflexEntry->Row(), 3) << "the current cell is where the box is";
        EXPECT_EQ(w.mshflexEntry->Col(), 1);
        // 10002 may be entered again because its line is gone. It must land in row 3, where the
        // box is, and leave the line that moved into row 2 untouched.
        enter(w, u"10002"_s);
        EXPECT_EQ(w.mshflexEntry->TextMatrix(3, 1), u"10002"_s);
        EXPECT_EQ(line(w, 2).mid(1, 5),
                  (QStringList{u"10003"_s, u"SEVELAMER"_s, u"OD"_s, u"1"_s, u"18.75"_s}));
    });
}

// Runs every test of this class once for each engine.
INSTANTIATE_TEST_SUITE_P(Engines, PharmacyEntryTest, testsupport::allEngines(), testsupport::engineName);

} // namespace
