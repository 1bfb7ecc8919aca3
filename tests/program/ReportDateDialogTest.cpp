// The report date dialog: Enter hands back the two dates; Close, its title bar's close button
// and any other close of the window leave CloseForm set and the last dates as they were.
#include "support/WindowTest.h"

#include "platform/controls/DatePicker.h"
#include "platform/forms/ModalRunner.h"
#include "platform/forms/MsgBox.h"
#include "program/frmReportDate2.h"

#include <QDate>
#include <QPushButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

using forms::ModalRunner;

class ReportDateDialogTest : public testsupport::WindowTest
{
protected:
    ReportDateDialogTest() : WindowTest(Session::LoggedOut) {}

    // Runs the dialog once, from Show to its closing. The script is set before the modal Show, and
    // it has to close the dialog itself, by whichever way the test is about.
    static void show(const std::function<void(frmReportDate2 &)> &leave)
    {
        ModalRunner::setScript<frmReportDate2>(leave);
        frmReportDate2::instance().Show(forms::Form::vbModal);
    }
};

TEST_P(ReportDateDialogTest, EveryWayOfClosingButEnterSetsCloseFormAndKeepsTheLastDates)
{
    struct Case
    {
        const char *name;
        std::function<void(frmReportDate2 &)> leave;
    };
    const Case cases[] = {
        {"Close button", [](frmReportDate2 &d) { d.cmdClose->click(); }},
        {"title bar's close button", [](frmReportDate2 &d) { d.windowHandle()->close(); }},
        {"window closed", [](frmReportDate2 &d) { d.close(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Accepting January's dates first puts each case in the same state. Without this,
        // CloseForm would still be set from the case before and the check after the second run
        // would prove nothing.
        show([](frmReportDate2 &d) {
            d.dtStart->setValue(QDate(2025, 1, 6));
            d.dtEnd->setValue(QDate(2025, 1, 31));
            d.cmdEnter->click();
        });
        ASSERT_FALSE(frmReportDate2::instance().CloseForm());

        show([&](frmReportDate2 &d) {
            // The start date is changed before leaving, so that a close which wrongly took the
            // entries over would show as 03/01/2025 instead of 01/06/2025.
            d.dtStart->setValue(QDate(2025, 3, 1));
            c.leave(d);
        });
        const frmReportDate2 &dates = frmReportDate2::instance();
        // The dialog is unloaded by now, but the instance still answers for CloseForm and the two
        // dates, which is how a caller reads the outcome.
        EXPECT_FALSE(dates.isLoaded());
        EXPECT_TRUE(dates.CloseForm());
        EXPECT_EQ(dates.startdate(), QStringLiteral("01/06/2025"));
        EXPECT_EQ(dates.enddate(), QStringLiteral("01/31/2025"));
        EXPECT_TRUE(forms::MsgBoxScript::shown().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ReportDateDialogTest, testsupport::allEngines(), testsupport::engineName);

} // namespace
