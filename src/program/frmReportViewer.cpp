/*
 * Hosts the viewer control for the report held in gReport. The group tree and direct print
 * settings must be made before the window loads, because Form_Load reads them once and then either
 * prints or displays.
 */
#include "program/frmReportViewer.h"

#include "platform/base/Error.h"
#include "platform/forms/ErrorGuard.h"
#include "platform/report/CRViewer.h"
#include "program/modGlobals.h"

#include <QScreen>

using namespace modGlobals;

frmReportViewer::frmReportViewer()
{
    setObjectName(QStringLiteral("frmReportViewer"));
}

void frmReportViewer::createControls()
{
    auto *viewer = new report::CRViewer(this);
    // Failures of the viewer's own buttons go to the runtime's error report like any other.
    viewer->setErrorReport([](const base::Error &error) { forms::guard([&] { throw error; }); });
    CRViewer1 = viewer;
    if (const QScreen *screen = this->screen())
        resize(screen->availableGeometry().size() * 0.85);
}

void frmReportViewer::Form_Load()
{
    CRViewer1->setReportSource(gReport);
    CRViewer1->Zoom(1);
    CRViewer1->setDisplayGroupTree(m_showGroupTree);
    CRViewer1->setEnableGroupTree(m_showGroupTree);
    if (m_directPrint)
        CRViewer1->PrintReport();
    else
        CRViewer1->ViewReport();
}

void frmReportViewer::Form_Resize()
{
    // The control fills the whole window at each size.
    CRViewer1->setGeometry(0, 0, width(), height());
}

void frmReportViewer::Form_Unload(bool &cancel)
{
    // Unloading lets go of the report, so another must be loaded into gReport before a viewer is
    // shown again.
    Q_UNUSED(cancel)
    gReport.reset();
}
