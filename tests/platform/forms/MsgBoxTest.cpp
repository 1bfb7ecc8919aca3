/*
 * Checks MsgBox in both of its modes. In test mode, which the fixture turns on, no box opens:
 * MsgBoxScript records the call and supplies a queued answer or else the style's default button.
 * With test mode off a real QMessageBox opens, and a timer set beforehand inspects it and presses
 * a button, because MsgBox returns only after the box closes. The script's queue and record are
 * shared by all calls, so they are cleared between cases.
 */
#include "RuntimeTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

using namespace forms;

namespace {

class MsgBoxTest : public RuntimeTest
{
};

TEST_F(MsgBoxTest, ScriptedBoxesRecordWhatWasShownAndTakeQueuedAnswersElseTheDefaultButton)
{
    struct Case
    {
        int style;
        const char *title;
        int queued; // 0: none
        int expected;
    };
    // A style adds up a button set, an icon and the position of the default button within the set.
    // The third button of vbYesNoCancel is Cancel; vbYesNo has no third button, so the default
    // falls back to the first, Yes.
    const Case cases[] = {
        {vbOKOnly, "", 0, vbOK},
        {vbOKCancel + vbQuestion, "Message", 0, vbOK},
        {vbOKCancel, "", vbCancel, vbCancel},
        {vbYesNo + vbDefaultButton2, "", 0, vbNo},
        {vbYesNo + vbDefaultButton3, "", 0, vbYes},
        {vbYesNoCancel + vbDefaultButton3, "", 0, vbCancel},
        {vbYesNoCancel + vbExclamation, "", vbNo, vbNo},
        {vbAbortRetryIgnore + vbDefaultButton2 + vbCritical, "", 0, vbRetry},
        {vbRetryCancel + vbDefaultButton2, "", 0, vbCancel},
    };
    for (const Case &c : cases) {
        const QString title = QString::fromLatin1(c.title);
        SCOPED_TRACE(c.style);
        // Drops the previous case's record, so the size of 1 checked below counts this call alone.
        MsgBoxScript::clear();
        if (c.queued)
            MsgBoxScript::answer(c.queued);
        EXPECT_EQ(MsgBox(QStringLiteral("Save?"), c.style, title), c.expected);
        ASSERT_EQ(MsgBoxScript::shown().size(), 1);
        EXPECT_EQ(MsgBoxScript::shown().at(0).prompt, QStringLiteral("Save?"));
        EXPECT_EQ(MsgBoxScript::shown().at(0).style, c.style);
        // An empty title is replaced by the default one, while a given title such as "Message" is
        // kept.
        EXPECT_EQ(MsgBoxScript::shown().at(0).title, title.isEmpty() ? QStringLiteral("Vekutherm") : title);
    }
}

TEST_F(MsgBoxTest, QueuedAnswersGoFirstInFirstOut)
{
    MsgBoxScript::answer(vbNo);
    MsgBoxScript::answer(vbCancel);
    EXPECT_EQ(MsgBox(QStringLiteral("one"), vbYesNo), vbNo);
    EXPECT_EQ(MsgBox(QStringLiteral("two"), vbOKCancel), vbCancel);
    // The two queued answers are used up by now, so this call takes the default button of vbYesNo.
    EXPECT_EQ(MsgBox(QStringLiteral("three"), vbYesNo), vbYes);
    ASSERT_EQ(MsgBoxScript::shown().size(), 3);
    EXPECT_EQ(MsgBoxScript::shown().at(2).prompt, QStringLiteral("three"));
}

// The real box, as a person sees it: its buttons, icon, default button and title.
TEST_F(MsgBoxTest, RealBoxesCarryTheButtonsIconAndDefaultOfTheirStyle)
{
    // The fixture's TearDown turns test mode off and the next SetUp turns it on, so nothing has to
    // be restored here.
    ModalRunner::setTestMode(false);
    using B = QMessageBox::StandardButton;
    struct Case
    {
        int style;
        QList<B> buttons;
        QMessageBox::Icon icon;
        B defaultButton;
        B press;
        int expected;
    };
    const QList<Case> cases = {
        {vbOKOnly, {B::Ok}, QMessageBox::NoIcon, B::Ok, B::Ok, vbOK},
        {vbOKCancel + vbInformation,
         {B::Ok, B::Cancel},
         QMessageBox::Information,
         B::Ok,
         B::Cancel,
         vbCancel},
        {vbAbortRetryIgnore + vbCritical + vbDefaultButton3,
         {B::Abort, B::Retry, B::Ignore},
         QMessageBox::Critical,
         B::Ignore,
         B::Abort,
         vbAbort},
        {vbYesNoCancel + vbQuestion + vbDefaultButton2,
         {B::Yes, B::No, B::Cancel},
         QMessageBox::Question,
         B::No,
         B::Yes,
         vbYes},
        {vbYesNo + vbExclamation, {B::Yes, B::No}, QMessageBox::Warning, B::Yes, B::No, vbNo},
        {vbRetryCancel + vbDefaultButton2,
         {B::Retry, B::Cancel},
         QMessageBox::NoIcon,
         B::Cancel,
         B::Retry,
         vbRetry},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.style);
        bool seen = false;
        // MsgBox blocks in an event loop of its own, so the check is queued first and fires once
        // that loop runs. It may capture the case's locals by reference because MsgBox returns
        // before they go out of scope.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) {
                ADD_FAILURE() << "no message box is shown";
                return;
            }
            seen = true;
            QList<B> buttons;
            for (QAbstractButton *button : box->buttons())
                buttons.append(box->standardButton(button));
            // buttons() need not list them in the table's order, so both lists are sorted and only
            // the set is compared.
            std::sort(buttons.begin(), buttons.end());
            QList<B> expected = c.buttons;
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(buttons, expected);
            EXPECT_EQ(box->icon(), c.icon);
            EXPECT_EQ(static_cast<QAbstractButton *>(box->defaultButton()), box->button(c.defaultButton));
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Vekutherm"));
            EXPECT_EQ(box->text(), QStringLiteral("Go on?"));
            // Closes the box and so lets MsgBox return. Apart from the OK-only case the pressed
            // button is not the default, which shows that the result follows the click.
            box->button(c.press)->click();
        });
        EXPECT_EQ(MsgBox(QStringLiteral("Go on?"), c.style), c.expected);
        // Catches a MsgBox that returned without the timer's check having found a box.
        EXPECT_TRUE(seen);
    }
    EXPECT_TRUE(MsgBoxScript::shown().isEmpty());
}

} // namespace
