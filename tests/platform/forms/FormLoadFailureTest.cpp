// A window whose load fails: the error is reported, the window stays unloaded with its
// controls gone, and the next touch loads it afresh from its properties.
#include "frmSampleDialog.h"
#include "RuntimeTest.h"

#include "platform/forms/ErrorGuard.h"

#include <functional>

using forms::DefaultInstances;
using forms::Form;
using forms::ModalRunner;
using forms::MsgBoxScript;

namespace {

class FormLoadFailureTest : public RuntimeTest
{
};

TEST_F(FormLoadFailureTest, AFailedLoadLeavesTheWindowUnloadedAndTheNextTouchLoadsAfresh)
{
    struct Case
    {
        const char *name;
        // The way in which the window is first used, since each of these triggers a load by
        // itself.
        std::function<void(frmSampleDialog &)> touch;
    };
    const Case cases[] = {
        {"a control touched", [](frmSampleDialog &w) { w.txtWeight->setFocus(); }},
        {"shown modeless", [](frmSampleDialog &w) { w.Show(); }},
        {"shown modal", [](frmSampleDialog &w) { w.Show(Form::vbModal); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new instance, or the load count and properties of the previous case
        // would carry over.
        DefaultInstances::destroyAll();
        MsgBoxScript::clear();
        frmSampleDialog &window = DefaultInstances::get<frmSampleDialog>();
        QStringList seen;
        // Records what a modal show displays, then unloads so that the show can return. The
        // modeless cases never run it.
        ModalRunner::setScript<frmSampleDialog>([&](frmSampleDialog &shown) {
            seen << shown.txtDiagnosis->text();
            shown.Unload();
        });

        window.setDiagnosis(QStringLiteral("Diabetic nephropathy"));
        window.failLoad = true;
        // The guard plays the part of an event handler here: the load's exception passes out of
        // the touch and ends as one message box.
        forms::guard([&] { c.touch(window); });
        ASSERT_EQ(MsgBoxScript::shown().size(), 1);
        EXPECT_EQ(MsgBoxScript::shown().at(0).prompt,
                  QStringLiteral("Run-time error '13':\n\nType mismatch"));
        EXPECT_FALSE(window.isLoaded());
        EXPECT_FALSE(window.isVisible());
        // Unloaded controls are deleted later, so the pending deletions are carried out before
        // looking for leftovers.
        deleteUnloadedControls();
        EXPECT_TRUE(window.findChildren<QWidget *>().isEmpty()) << "the half-filled controls are gone";
        // Even the modal case must fail before its script gets to see the window.
        EXPECT_TRUE(seen.isEmpty());

        // The next patient: the load runs again and shows this patient's values only.
        window.setDiagnosis(QStringLiteral("Lupus nephritis"));
        window.failLoad = false;
        c.touch(window);
        // The failed attempt counts too: one failed load plus one good one makes 2.
        EXPECT_EQ(window.loads, 2);
        // After the first two cases the window is still loaded and can be read directly. After the
        // modal case the script has already unloaded it, and reading a control would load it a
        // third time, so the recorded text is compared instead.
        if (window.isLoaded()) {
            EXPECT_EQ(window.txtDiagnosis->text(), QStringLiteral("Lupus nephritis"));
            EXPECT_EQ(window.txtWeight->text(), QStringLiteral("58"));
        } else {
            EXPECT_EQ(seen, QStringList{QStringLiteral("Lupus nephritis")});
        }
        // Still the single box from the failed load; the second load reported nothing.
        EXPECT_EQ(MsgBoxScript::shown().size(), 1);
    }
}

} // namespace
