/*
 * Checks the life cycle of a form: touching a control or showing the form loads it, unloading
 * discards the controls but keeps the properties, and the next touch builds it again. The tests
 * take the shared default instance and follow its load and unload counters through modeless, modal
 * and MDI use. Modal shows are answered by a registered script, except in one test that switches
 * to a real event loop. Discarded controls are deleted late, so tests flush those deletions before
 * checking that objects are gone.
 */
#include "frmSample.h"
#include "frmSampleMain.h"
#include "RuntimeTest.h"

#include "platform/base/Error.h"
#include "platform/forms/DefaultInstances.h"
#include "platform/forms/KeyCodes.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

using forms::DefaultInstances;
using forms::Form;
using forms::ModalRunner;

namespace {

class FormTest : public RuntimeTest
{
protected:
    // Looks the instance up on every call, so after destroyAll it yields a new form rather than a
    // dangling one.
    frmSample &sample() { return DefaultInstances::get<frmSample>(); }
};

TEST_F(FormTest, LoadsOnFirstTouchOfAControlAndRunsFormLoadOncePerLoad)
{
    frmSample &form = sample();
    // Setting a property is not a touch: the form stays unloaded until txtName is read below.
    form.setName(QStringLiteral("DELA CRUZ"));
    EXPECT_FALSE(form.isLoaded());
    EXPECT_EQ(form.loads, 0);

    // The load ran with the property set, and its own touch of the box did not load again.
    EXPECT_EQ(form.txtName->text(), QStringLiteral("DELA CRUZ"));
    EXPECT_TRUE(form.isLoaded());
    EXPECT_EQ(form.loads, 1);
    form.txtName->setText(QStringLiteral("typed"));
    // Showing a form that is already loaded must not reload it, which would overwrite the typed
    // text with the property.
    form.Show();
    EXPECT_EQ(form.loads, 1);
    EXPECT_EQ(form.txtName->text(), QStringLiteral("typed"));
    EXPECT_EQ(&DefaultInstances::get<frmSample>(), &form);
}

TEST_F(FormTest, UnloadKeepsThePropertiesAndThrowsTheControlsAway)
{
    frmSample &form = sample();
    form.setName(QStringLiteral("SANTOS"));
    form.Show();
    form.txtName->setText(QStringLiteral("typed"));
    // Watches the old control, since the pointer turns null only when the object is really
    // destroyed.
    const QPointer<QLineEdit> oldBox = form.txtName.get();

    form.Unload();
    EXPECT_FALSE(form.isLoaded());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.unloads, 1);
    EXPECT_EQ(form.Name(), QStringLiteral("SANTOS"));
    // The controls leave the form at once, although their deletion is still pending. The layout
    // must go as well, because a widget that still has one does not accept another at the next
    // load.
    EXPECT_TRUE(form.findChildren<QWidget *>().isEmpty());
    EXPECT_EQ(form.layout(), nullptr);
    deleteUnloadedControls();
    EXPECT_TRUE(oldBox.isNull());

    // The next touch builds the window afresh from its properties.
    EXPECT_EQ(form.txtName->text(), QStringLiteral("SANTOS"));
    EXPECT_EQ(form.loads, 2);
    // A second line edit here would mean that the old controls were still attached.
    EXPECT_EQ(form.findChildren<QLineEdit *>().size(), 1);
}

TEST_F(FormTest, CancelledUnloadKeepsTheWindowLoadedWhetherByCodeOrByClosing)
{
    frmSample &form = sample();
    form.Show();
    form.cancelUnload = true;
    // Kept to prove that a refused unload leaves the same control in place instead of rebuilding
    // it.
    QLineEdit *box = form.txtName;

    form.Unload();
    EXPECT_TRUE(form.isLoaded());
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.txtName.get(), box);
    // Both refused attempts ran the unload handler, one from Unload() and one from close().
    EXPECT_EQ(form.unloads, 2);

    form.cancelUnload = false;
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isLoaded());
    EXPECT_FALSE(form.isVisible());
}

TEST_F(FormTest, AControlsOwnHandlerMayUnloadItsWindow)
{
    frmSample &form = sample();
    form.Show();
    // The button is still delivering its click while its own window unloads, which is why controls
    // cannot be deleted on the spot.
    QTest::mouseClick(form.cmdClose, Qt::LeftButton);
    EXPECT_FALSE(form.isLoaded());
    deleteUnloadedControls();

    form.Show();
    forms::onKeyPress(form.txtName, [&](int &keyAscii) {
        if (keyAscii == forms::vbKeyReturn)
            form.Unload();
    });
    // An ordinary key passes through the handler and leaves the form loaded; only Return unloads
    // it, from inside the box's own key event.
    QTest::keyClick(form.txtName, Qt::Key_A);
    QTest::keyClick(form.txtName, Qt::Key_Return);
    EXPECT_FALSE(form.isLoaded());
    deleteUnloadedControls();
    EXPECT_EQ(form.loads, 2);
    // This read starts a third load. The name was never set, so the box is empty and the typed
    // letter is gone.
    EXPECT_EQ(form.txtName->text(), QString());
}

TEST_F(FormTest, DestroyAllEndsTheDefaultInstances)
{
    frmSample &form = sample();
    form.setName(QStringLiteral("REYES"));
    const QPointer<frmSample> first = &form;
    DefaultInstances::destroyAll();
    EXPECT_TRUE(first.isNull());
    // A new instance has been created, without the old one's property.
    EXPECT_EQ(sample().Name(), QString());
}

TEST_F(FormTest, ModalShowRunsTheWindowsScriptAndReturnsOnceItUnloaded)
{
    frmSample &form = sample();
    form.setName(QStringLiteral("GARCIA"));
    int runs = 0;
    ModalRunner::setScript<frmSample>([&](frmSample &shown) {
        ++runs;
        EXPECT_EQ(&shown, &form);
        EXPECT_TRUE(shown.isVisible());
        EXPECT_TRUE(shown.isModal());
        // One activation per show: the count is 1 in the first run and 2 in the second.
        EXPECT_EQ(shown.activations, runs);
        EXPECT_EQ(shown.txtName->text(), QStringLiteral("GARCIA"));
        shown.cmdClose->click();
    });

    // The second pass shows that the script stays registered and that a form unloaded by its modal
    // show can be shown modally again.
    for (int show = 1; show <= 2; ++show) {
        form.Show(Form::vbModal);
        EXPECT_FALSE(form.isLoaded());
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.loads, show);
        EXPECT_EQ(ModalRunner::shownCount(QStringLiteral("frmSample")), show);
    }
    EXPECT_EQ(runs, 2);
    // Modality ends with the show, so a later modeless show would not block other windows.
    EXPECT_FALSE(form.isModal());
}

TEST_F(FormTest, ModalShowWithoutAWayToCloseFailsClearlyInsteadOfWaiting)
{
    struct Case
    {
        const char *name;
        bool withScript;
        const char *message;
    };
    const Case cases[] = {
        {"no script", false, "no test script is registered"},
        {"script leaves it open", true, "left it open"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the scripts so that the first case truly has none.
        ModalRunner::clearScripts();
        if (c.withScript)
            ModalRunner::setScript(QStringLiteral("frmSample"), [](Form &) {});
        frmSample &form = sample();
        try {
            form.Show(Form::vbModal);
            ADD_FAILURE() << "the modal show returned";
        } catch (const base::Error &error) {
            EXPECT_TRUE(error.description().contains(QStringLiteral("frmSample")));
            EXPECT_TRUE(error.description().contains(QLatin1String(c.message))) << error.what();
        }
        // The failed show has to undo its own effects, leaving the form neither visible nor modal
        // for the next case.
        EXPECT_FALSE(form.isVisible());
        EXPECT_FALSE(form.isModal());
    }
}

TEST_F(FormTest, ModalShowInTheProgramWaitsInItsOwnLoopUntilUnloadOrHide)
{
    ModalRunner::setTestMode(false);
    struct Case
    {
        const char *name;
        bool hide;
    };
    const Case cases[] = {{"unload", false}, {"hide", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frmSample &form = sample();
        bool closedInLoop = false;
        // Queued, so it runs only once the modal show processes events. If the show returned
        // without waiting, closedInLoop would still be false.
        QTimer::singleShot(0, &form, [&] {
            closedInLoop = form.isVisible();
            c.hide ? form.Hide() : form.Unload();
        });
        // Never hang the run, whatever goes wrong.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, &form, [&] { form.hide(); });
        watchdog.start(10000);

        form.Show(Form::vbModal);
        // A single-shot timer is inactive once it has fired, so this proves that the case's own
        // action ended the wait.
        EXPECT_TRUE(watchdog.isActive());
        EXPECT_TRUE(closedInLoop);
        EXPECT_FALSE(form.isVisible());
        // Hiding ends the modal wait but keeps the form loaded, while unloading does not: the
        // expected state equals the hide flag.
        EXPECT_EQ(form.isLoaded(), c.hide);
        // The hidden form is still loaded and would otherwise carry its controls onwards.
        form.Unload();
    }
}

TEST_F(FormTest, MdiChildLivesInOneSubwindowThatClosingUnloadsButNeverDeletes)
{
    frmSampleMain &main = DefaultInstances::get<frmSampleMain>();
    // Shown first, because loading the main window is what provides the area in which the child is
    // placed.
    main.Show();
    ASSERT_EQ(Form::mdiArea(), main.mdiArea.get());
    frmSample &child = sample();
    child.mdiChild = true;

    child.Show();
    const QPointer<QMdiSubWindow> sub = child.subWindow();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(main.mdiArea->subWindowList(), QList<QMdiSubWindow *>{sub});
    EXPECT_TRUE(sub->isVisible());
    EXPECT_TRUE(child.isVisible());

    // Unloading only hides the subwindow; the next show reuses it, so the area never collects a
    // second one.
    child.Unload();
    EXPECT_FALSE(sub->isVisible());
    child.Show();
    EXPECT_EQ(child.subWindow(), sub);
    EXPECT_TRUE(sub->isVisible());
    EXPECT_EQ(child.loads, 2);

    // The user closes the subwindow: cancelled, it stays; otherwise the window unloads.
    child.cancelUnload = true;
    EXPECT_FALSE(sub->close());
    EXPECT_TRUE(child.isLoaded());
    EXPECT_TRUE(sub->isVisible());
    child.cancelUnload = false;
    EXPECT_TRUE(sub->close());
    deleteUnloadedControls();
    // Must hold before sub is used again below: the pending deletions have run, and the closed
    // subwindow was not among them.
    ASSERT_FALSE(sub.isNull());
    EXPECT_FALSE(child.isLoaded());
    EXPECT_FALSE(sub->isVisible());
    EXPECT_EQ(main.mdiArea->subWindowList().size(), 1);

    // The main window's unload takes its area away; its child windows stay with their owner.
    child.setName(QStringLiteral("LIM"));
    child.Show();
    // The child sits inside the area being destroyed and would be deleted along with it unless it
    // is detached first. Its owner is the default instance store, so it must survive, unloaded and
    // without a parent.
    const QPointer<frmSample> alive = &child;
    main.Unload();
    deleteUnloadedControls();
    ASSERT_FALSE(alive.isNull());
    EXPECT_FALSE(child.isLoaded());
    EXPECT_EQ(child.subWindow(), nullptr);
    EXPECT_EQ(child.parentWidget(), nullptr);
    EXPECT_EQ(Form::mdiArea(), nullptr);
    EXPECT_EQ(child.Name(), QStringLiteral("LIM"));
}

} // namespace
