/*
 * Exercises guarded signal connections: an exception thrown in a connected handler is turned into
 * a scripted message box, so neither the emitting signal nor the handlers after it are disturbed.
 * One test connects throwing and counting handlers to the same button, then compares the recorded
 * boxes with the expected text. The other connects member functions and lambdas that take fewer
 * arguments than their signal sends. Message boxes are recorded in a shared list, which a test
 * must clear before counting again.
 */
#include "RuntimeTest.h"

#include "platform/base/Error.h"
#include "platform/forms/ErrorGuard.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <stdexcept>

using namespace forms;

namespace {

class Handlers : public QObject
{
public:
    int clicks = 0;
    QString changedTo;
    int changes = 0;

    void cmdSave_Click() { ++clicks; }
    void cmdFail_Click()
    {
        // Leaves the slot by exception; the modeless click below expects it back as a report
        // numbered 3021.
        throw base::Error(base::Error::NoCurrentRecord, QStringLiteral("No current record."));
    }
    void txtName_Change(const QString &text) { changedTo = text; }
    void txtName_ChangeNoText() { ++changes; }
};

class ErrorGuardTest : public RuntimeTest
{
};

TEST_F(ErrorGuardTest, AFailureEscapingAHandlerIsReportedAndTheProgramGoesOn)
{
    struct Case
    {
        const char *name;
        std::function<void()> fail;
        // The full prompt: error number in quotes, a blank line, then the description. An
        // exception that is not a base::Error has no number of its own and is reported as 0 with
        // its what() text.
        QString report;
    };
    const QList<Case> cases = {
        {"data layer",
         [] { throw base::Error(-2147217900, QStringLiteral("Invalid object name 'tbVEKUVisit'.")); },
         QStringLiteral("Run-time error '-2147217900':\n\nInvalid object name 'tbVEKUVisit'.")},
        {"other", [] { throw std::runtime_error("disk full"); },
         QStringLiteral("Run-time error '0':\n\ndisk full")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The recorded boxes outlive a loop pass, so without this the second case would count four
        // instead of two.
        MsgBoxScript::clear();
        QPushButton button;
        Handlers handlers;
        bool after = false;
        connectGuarded(&button, &QPushButton::clicked, &handlers, [&] {
            c.fail();
            // Reached only if the throw did not leave the handler.
            after = true;
        });
        // Connected second to the same signal, so it runs after the throwing handler and proves
        // that the failure stops at its own connection.
        connectGuarded(&button, &QPushButton::clicked, &handlers, &Handlers::cmdSave_Click);

        // Two clicks show that the connection survives a failure: each gives one box and one
        // counted click.
        button.click();
        button.click();
        EXPECT_FALSE(after);
        EXPECT_EQ(handlers.clicks, 2);
        ASSERT_EQ(MsgBoxScript::shown().size(), 2);
        EXPECT_EQ(MsgBoxScript::shown().at(0).prompt, c.report);
        EXPECT_EQ(MsgBoxScript::shown().at(0).style, vbCritical);
        EXPECT_EQ(MsgBoxScript::shown().at(0).title, appTitle());
    }
}

TEST_F(ErrorGuardTest, HandlersTakeTheSignalsLeadingArgumentsAsQtSlotsDo)
{
    QLineEdit box;
    QPushButton button;
    QTimer timer;
    Handlers handlers;
    QString lambdaText;
    int lambdaCalls = 0;
    // One text change drives all four shapes: member and lambda, each with and without the text
    // argument.
    connectGuarded(&box, &QLineEdit::textChanged, &handlers, &Handlers::txtName_Change);
    connectGuarded(&box, &QLineEdit::textChanged, &handlers, &Handlers::txtName_ChangeNoText);
    connectGuarded(&box, &QLineEdit::textChanged, &handlers, [&](const QString &text) { lambdaText = text; });
    connectGuarded(&box, &QLineEdit::textChanged, &handlers, [&] { ++lambdaCalls; });
    connectGuarded(&button, &QPushButton::clicked, &handlers, &Handlers::cmdFail_Click);
    connectGuarded(&timer, &QTimer::timeout, &handlers, &Handlers::cmdSave_Click);

    box.setText(QStringLiteral("ABC"));
    EXPECT_EQ(handlers.changedTo, QStringLiteral("ABC"));
    EXPECT_EQ(handlers.changes, 1);
    EXPECT_EQ(lambdaText, QStringLiteral("ABC"));
    EXPECT_EQ(lambdaCalls, 1);
    button.click();
    ASSERT_EQ(MsgBoxScript::shown().size(), 1);
    EXPECT_EQ(MsgBoxScript::shown().at(0).prompt,
              QStringLiteral("Run-time error '3021':\n\nNo current record."));
    // The timer is never started; its signal is raised by name, and the direct connection runs the
    // handler before the next line.
    QMetaObject::invokeMethod(&timer, "timeout", Qt::DirectConnection);
    EXPECT_EQ(handlers.clicks, 1);
}

} // namespace
