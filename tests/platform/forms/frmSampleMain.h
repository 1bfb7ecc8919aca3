#pragma once

// A main window for the runtime's tests: an MDI area that it registers when it loads.
#include "platform/forms/Control.h"
#include "platform/forms/Form.h"

#include <QMdiArea>
#include <QVBoxLayout>

class frmSampleMain : public forms::Form
{
    Q_OBJECT

public:
    forms::Control<QMdiArea> mdiArea{this};

protected:
    void createControls() override
    {
        auto *layout = new QVBoxLayout(this);
        mdiArea = new QMdiArea(this);
        layout->addWidget(mdiArea);
    }
    void Form_Load() override { setMdiArea(mdiArea); }
};
