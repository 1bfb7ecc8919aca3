#pragma once

#include "platform/forms/Control.h"
#include "platform/forms/Form.h"

namespace report {
class CRViewer;
}

// The report viewer: shows, or prints, the open report; made anew for every report.
class frmReportViewer : public forms::Form
{
    Q_OBJECT

public:
    frmReportViewer();

    void setShowGroupTree(bool show) { m_showGroupTree = show; }
    void setDirectPrint(bool print) { m_directPrint = print; }

    forms::Control<report::CRViewer> CRViewer1{this};

protected:
    void createControls() override;
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(bool &cancel) override;

private:
    bool m_showGroupTree = false;
    bool m_directPrint = false;
};
