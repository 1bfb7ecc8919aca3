#pragma once

#include "platform/ado/Variant.h"
#include "platform/forms/Control.h"
#include "platform/forms/Form.h"

#include <QList>

class QAction;
class QMenu;
class QMenuBar;

namespace controls {
class ImageList;
class Toolbar;
class ToolbarButton;
} // namespace controls

// The program's main window: the frame holding the patient list and the services window,
// with the menus and the toolbar. Closing it ends the program.
class mdiVEKU : public forms::Form
{
    Q_OBJECT

public:
    static mdiVEKU &instance();

    mdiVEKU();

    forms::Control<QMenuBar> menuBar{this};
    forms::Control<QMenu> mnuRegistration{this};
    forms::Control<QAction> mnuNew{this};
    forms::Control<QAction> mnuVist{this};
    forms::Control<QMenu> mnuAssessment{this};
    forms::Control<QAction> mnuAssessmentEntry{this};
    forms::Control<QAction> mnuAssessmentStatus{this};
    forms::Control<QMenu> mnuReports{this};
    forms::Control<QAction> mnuVEKUVisits{this};
    forms::Control<QAction> mnuIncomeReport{this};
    forms::Control<QAction> mnuVEKUPatients{this};
    forms::Control<controls::ImageList> ImageList1{this};
    forms::Control<controls::Toolbar> Toolbar1{this};

    void mnuNew_Click();
    void mnuVist_Click();
    void mnuVEKUVisits_Click();
    void mnuIncomeReport_Click();
    void mnuVEKUPatients_Click();
    void Toolbar1_ButtonClick(const controls::ToolbarButton *button);

protected:
    void createControls() override;
    void Form_Load() override;
    void Form_Unload(bool &cancel) override;

private:
    void createMenus();
    void createToolbar();
    // Ends the program once the load that found the failure has finished.
    void closeAfterLoad();
    void NewRegistration();
    void RegisterVisit();
    // Asks for the date range and shows the report with the values that follow the dates;
    // nothing when the date dialog was closed.
    void showDatedReport(const QString &fileName, const QString &caption,
                         const QList<ado::Variant> &moreValues);
};
