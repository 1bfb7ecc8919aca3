// Closing a dialog by its title bar: it runs the handler the dialog named (its Close or
// Cancel), and without one it unloads the window.
#include "frmSampleDialog.h"
#include "RuntimeTest.h"

#include <QWindow>

#include <functional>

using forms::DefaultInstances;
using forms::Form;
using forms::ModalRunner;

namespace {

class TitleBarCloseTest : public RuntimeTest
{
protected:
    // As the window manager's close button does: a close request to the window, not a call.
    static void closeByTitleBar(Form &window)
    {
        ASSERT_NE(window.windowHandle(), nullptr);
        window.windowHandle()->close();
    }
};

TEST_F(TitleBarCloseTest, TitleBarCloseRunsTheNamedHandlerOrUnloads)
{
    struct Case
    {
        const char *name;
        bool named;
        bool declines;
        int cancels;
        bool loadedAfter;
    };
    const Case cases[] = {
        {"no handler named: unloads", false, false, 0, false},
        {"Cancel named: runs it", true, false, 1, false},
        {"Cancel named, which keeps the dialog open", true, true, 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DefaultInstances::destroyAll();
        frmSampleDialog &window = DefaultInstances::get<frmSampleDialog>();
        if (c.named)
            window.nameCancelForTitleBar();
        window.cancelDeclines = c.declines;
        bool loadedAfter = false;
        ModalRunner::setScript<frmSampleDialog>([&](frmSampleDialog &shown) {
            closeByTitleBar(shown);
            loadedAfter = shown.isLoaded();
            EXPECT_EQ(shown.isVisible(), loadedAfter);
            shown.cancelDeclines = false;
            if (shown.isLoaded())
                shown.Unload();
        });

        window.Show(Form::vbModal);
        EXPECT_EQ(window.cancels, c.cancels);
        EXPECT_EQ(window.cancelled, c.named && !c.declines);
        EXPECT_EQ(loadedAfter, c.loadedAfter);
        EXPECT_FALSE(window.isLoaded());
    }
}

TEST_F(TitleBarCloseTest, ClosingByCodeRunsTheNamedHandlerToo)
{
    frmSampleDialog &window = DefaultInstances::get<frmSampleDialog>();
    window.nameCancelForTitleBar();
    window.Show();
    EXPECT_TRUE(window.close());
    EXPECT_EQ(window.cancels, 1);
    EXPECT_FALSE(window.isLoaded());

    // The dialog's own unload closes it without running the handler again.
    window.Show();
    window.Unload();
    EXPECT_EQ(window.cancels, 1);
}

} // namespace
