/*
 * Sends simulated keys to text boxes and to a sample window and checks which codes, shift states
 * and characters the attached handlers see, and in what order. A test attaches lambdas with
 * onKeyDown, onKeyPress or upperCaseTyping, types through QTest or the fixture's type(), then
 * reads the box's text or what the lambdas recorded. Handlers get the key by reference, so the
 * value they leave there decides what the box receives.
 */
#include "frmSample.h"
#include "RuntimeTest.h"

#include "platform/base/Error.h"
#include "platform/forms/KeyCodes.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTextEdit>

using namespace forms;

namespace {

class KeyCodesTest : public RuntimeTest
{
};

TEST_F(KeyCodesTest, KeyDownGetsTheSystemsKeyCodesAndShiftState)
{
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int code;
        int shift;
    };
    // One Qt key can give two codes: Key_5 is 53 from the main row but 101 with KeypadModifier.
    // Two keys can share a code: Return and the keypad's Enter are both 13. KeypadModifier adds
    // nothing to the shift state.
    const Case cases[] = {
        {Qt::Key_Return, Qt::NoModifier, 13, 0},
        {Qt::Key_Enter, Qt::KeypadModifier, 13, 0},
        {Qt::Key_Escape, Qt::NoModifier, 27, 0},
        {Qt::Key_F1, Qt::NoModifier, 112, 0},
        {Qt::Key_F3, Qt::NoModifier, 114, 0},
        {Qt::Key_End, Qt::NoModifier, 35, 0},
        {Qt::Key_Home, Qt::NoModifier, 36, 0},
        {Qt::Key_Left, Qt::NoModifier, 37, 0},
        {Qt::Key_Up, Qt::NoModifier, 38, 0},
        {Qt::Key_Right, Qt::ShiftModifier, 39, vbShiftMask},
        {Qt::Key_Down, Qt::ControlModifier, 40, vbCtrlMask},
        {Qt::Key_Delete, Qt::NoModifier, 46, 0},
        {Qt::Key_A, Qt::NoModifier, 65, 0},
        {Qt::Key_Z, Qt::ShiftModifier | Qt::AltModifier, 90, vbShiftMask | vbAltMask},
        {Qt::Key_5, Qt::NoModifier, 53, 0},
        {Qt::Key_5, Qt::KeypadModifier, 101, 0},
        {Qt::Key_Minus, Qt::NoModifier, 189, 0},
    };
    QLineEdit box;
    int code = -1;
    int shift = -1;
    onKeyDown(&box, [&](int &keyCode, int shiftState) {
        code = keyCode;
        shift = shiftState;
    });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        // No case expects -1, so a handler that was not called fails the check. Without the reset,
        // Enter would pass on the 13 and 0 left by Return.
        code = shift = -1;
        QTest::keyClick(&box, c.key, c.modifiers);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(shift, c.shift);
    }
}

TEST_F(KeyCodesTest, KeyDownSwallowsAKeyBySettingItsCodeToZero)
{
    QLineEdit box;
    // QLineEdit emits returnPressed itself when Return reaches it, so a count of 0 shows the key
    // was stopped before the box.
    QSignalSpy returns(&box, &QLineEdit::returnPressed);
    onKeyDown(&box, [](int &keyCode, int) {
        // A letter's key code is that of its upper-case form, so 'X' also catches the lower-case x
        // typed below.
        if (keyCode == vbKeyReturn || keyCode == 'X')
            keyCode = 0;
    });
    type(&box, QStringLiteral("axb"));
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(box.text(), QStringLiteral("ab"));
    EXPECT_EQ(returns.count(), 0);
    // The cursor moves from behind b to between a and b, so c lands there and ab becomes acb: keys
    // the handler leaves alone still work after others were swallowed.
    QTest::keyClick(&box, Qt::Key_Left);
    type(&box, QStringLiteral("c"));
    EXPECT_EQ(box.text(), QStringLiteral("acb"));
}

TEST_F(KeyCodesTest, KeyPressChangesOrDropsTheTypedCharacterInEveryKindOfBox)
{
    // Letters upper case, digits dropped, "-" becomes "_"; Backspace still erases.
    const auto rule = [](int &keyAscii) {
        const QChar c(static_cast<char16_t>(keyAscii));
        if (c.isDigit())
            keyAscii = 0;
        else if (c == u'-')
            keyAscii = '_';
        else
            keyAscii = c.toUpper().unicode();
    };
    QLineEdit line;
    QPlainTextEdit plain;
    QTextEdit rich;
    // Each box comes with a reader of its text, because QLineEdit offers text() and the other two
    // toPlainText().
    const QList<std::pair<QWidget *, std::function<QString()>>> boxes = {
        {&line, [&] { return line.text(); }},
        {&plain, [&] { return plain.toPlainText(); }},
        {&rich, [&] { return rich.toPlainText(); }},
    };
    for (const auto &[box, text] : boxes) {
        SCOPED_TRACE(box->metaObject()->className());
        onKeyPress(box, rule);
        type(box, QStringLiteral("ab-1cd2"));
        EXPECT_EQ(text(), QStringLiteral("AB_CD"));
        QTest::keyClick(box, Qt::Key_Backspace);
        EXPECT_EQ(text(), QStringLiteral("AB_C"));
    }
}

TEST_F(KeyCodesTest, UpperCaseTypingRespectsTheBoxAndShowsHandlersTheUpperCaseLetter)
{
    QLineEdit box;
    box.setMaxLength(6);
    QString seen;
    upperCaseTyping(&box);
    onKeyPress(&box, [&](int &keyAscii) { seen.append(QChar(static_cast<char16_t>(keyAscii))); });
    type(&box, QString::fromUtf8("dé 1ñxyz"));
    // Eight characters meet a limit of six: X is the sixth, so the box refuses Y and Z although
    // the handler has already been shown them.
    EXPECT_EQ(box.text(), QString::fromUtf8("DÉ 1ÑX"));
    EXPECT_EQ(seen, QString::fromUtf8("DÉ 1ÑXYZ"));

    QLineEdit readOnly;
    // setText works even on a read-only QLineEdit, so upper-casing that wrote the text itself
    // could fill this box; it has to stay empty.
    readOnly.setReadOnly(true);
    upperCaseTyping(&readOnly);
    type(&readOnly, QStringLiteral("ab"));
    EXPECT_EQ(readOnly.text(), QString());
}

TEST_F(KeyCodesTest, AWindowSeesEachKeyOfItsControlsOnceAndFirst)
{
    frmSample &form = DefaultInstances::get<frmSample>();
    form.Show();
    QStringList order;
    onKeyDown(&form, [&](int &keyCode, int) {
        order.append(QStringLiteral("window %1").arg(keyCode));
        if (keyCode == vbKeyF1)
            keyCode = 0;
    });
    onKeyPress(&form, [&](int &keyAscii) {
        if (keyAscii == 'q')
            keyAscii = 'Q';
    });
    onKeyDown(form.txtName, [&](int &keyCode, int) { order.append(QStringLiteral("box %1").arg(keyCode)); });
    onKeyPress(form.txtName, [&](int &keyAscii) { order.append(QStringLiteral("typed %1").arg(keyAscii)); });

    QTest::keyClick(form.txtName, Qt::Key_F3); // the box ignores it, so Qt passes it up to the window
    QTest::keyClick(form.txtName, Qt::Key_F1);
    type(form.txtName, QStringLiteral("q"));
    // F3 reaches the window once, although it comes up from the box again. F1 is zeroed by the
    // window, so no "box 112" follows. For q the window's key-press handler runs first and changes
    // 113 to 81, which is what the box's handler gets.
    EXPECT_EQ(order, QStringList({QStringLiteral("window 114"), QStringLiteral("box 114"),
                                  QStringLiteral("window 112"), QStringLiteral("window 81"),
                                  QStringLiteral("box 81"), QStringLiteral("typed 81")}));
    EXPECT_EQ(form.txtName->text(), QStringLiteral("Q"));

    // Unloaded, the window's handlers go with its controls.
    form.Unload();
    order.clear();
    QTest::keyClick(form.txtName, Qt::Key_F3);
    EXPECT_TRUE(order.isEmpty());
}

TEST_F(KeyCodesTest, AFailingKeyHandlerIsReportedAndTypingGoesOn)
{
    QLineEdit box;
    onKeyPress(&box, [](int &keyAscii) {
        if (keyAscii == vbKeyReturn)
            throw base::Error(base::Error::ItemNotFound,
                              QStringLiteral("Item not found in this collection."));
    });
    QTest::keyClick(&box, Qt::Key_Return);
    type(&box, QStringLiteral("ok"));
    EXPECT_EQ(box.text(), QStringLiteral("ok"));
    // The exception must not escape into Qt's event handling; it ends as one recorded message box.
    // Only Return throws, so typing o and k adds no second one.
    ASSERT_EQ(MsgBoxScript::shown().size(), 1);
    EXPECT_EQ(MsgBoxScript::shown().at(0).prompt,
              QStringLiteral("Run-time error '3265':\n\nItem not found in this collection."));
}

} // namespace
