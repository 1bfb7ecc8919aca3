/*
 * Lets a test steer a dialog through public flags and read back what its handlers did. Form_Load
 * fills the boxes, and cmdCancel_Click runs from the button or, after nameCancelForTitleBar, from
 * a close of the window too. The diagnosis and failLoad are read while loading, so they have to be
 * set before it.
 */
#pragma once

// A dialog for the runtime's tests: a box its load fills from a property (and may fail after),
// and a Cancel button whose handler its title-bar close may run.
#include "platform/base/Error.h"
#include "platform/forms/Control.h"
#include "platform/forms/ErrorGuard.h"
#include "platform/forms/Form.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

class frmSampleDialog : public forms::Form
{
    Q_OBJECT

public:
    forms::Control<QLineEdit> txtDiagnosis{this};
    forms::Control<QLineEdit> txtWeight{this};
    forms::Control<QPushButton> cmdCancel{this};

    void setDiagnosis(const QString &diagnosis) { m_diagnosis = diagnosis; }

    bool failLoad = false;
    bool cancelDeclines = false;
    bool cancelled = false;
    int loads = 0;
    int cancels = 0;

    void cmdCancel_Click()
    {
        // Counted before the check, so a declined cancel leaves cancels at 1 and cancelled at
        // false.
        ++cancels;
        if (cancelDeclines)
            return;
        // Set before the unload, so whatever runs during it already finds the dialog cancelled.
        cancelled = true;
        Unload();
    }
    void nameCancelForTitleBar()
    {
        setTitleBarClose([this] { cmdCancel_Click(); });
    }

protected:
    void createControls() override
    {
        auto *layout = new QVBoxLayout(this);
        txtDiagnosis = new QLineEdit(this);
        txtWeight = new QLineEdit(this);
        cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
        layout->addWidget(txtDiagnosis);
        layout->addWidget(txtWeight);
        layout->addWidget(cmdCancel);
        forms::connectGuarded(cmdCancel, &QPushButton::clicked, this, &frmSampleDialog::cmdCancel_Click);
    }
    void Form_Load() override
    {
        ++loads;
        // One instance can be loaded again, so the outcome starts afresh, while loads and cancels
        // go on counting.
        cancelled = false;
        txtDiagnosis->setText(m_diagnosis);
        // Fails halfway on purpose: txtDiagnosis is already filled, txtWeight is not.
        if (failLoad)
            throw base::Error(13, QStringLiteral("Type mismatch"));
        txtWeight->setText(QStringLiteral("58"));
    }

private:
    QString m_diagnosis;
};
