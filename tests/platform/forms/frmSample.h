/*
 * Creates its controls in createControls, copies the name into the box in Form_Load and counts its
 * load, activate and unload handlers. The public flags let a test choose how the window answers
 * the runtime.
 */
#pragma once

// A small window for the runtime's tests: a box, a close button, one property and counters of
// its handlers.
#include "platform/forms/Control.h"
#include "platform/forms/ErrorGuard.h"
#include "platform/forms/Form.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

class frmSample : public forms::Form
{
    Q_OBJECT

public:
    forms::Control<QLineEdit> txtName{this};
    forms::Control<QPushButton> cmdClose{this};

    QString Name() const { return m_name; }
    // Only stores the name; the box shows it from the next Form_Load on.
    void setName(const QString &name) { m_name = name; }

    int loads = 0;
    int unloads = 0;
    int activations = 0;
    // Passed on through Form_Unload's cancel argument, by which a test asks for the unload to be
    // refused.
    bool cancelUnload = false;
    bool mdiChild = false;

    bool isMdiChild() const override { return mdiChild; }

public Q_SLOTS:
    void cmdClose_Click() { Unload(); }

protected:
    void createControls() override
    {
        auto *layout = new QVBoxLayout(this);
        txtName = new QLineEdit(this);
        cmdClose = new QPushButton(QStringLiteral("&Close"), this);
        layout->addWidget(txtName);
        layout->addWidget(cmdClose);
        forms::connectGuarded(cmdClose, &QPushButton::clicked, this, &frmSample::cmdClose_Click);
    }
    void Form_Load() override
    {
        ++loads;
        txtName->setText(m_name);
    }
    void Form_Activate() override { ++activations; }
    void Form_Unload(bool &cancel) override
    {
        // Counted before the answer is given, so a refused unload counts as well.
        ++unloads;
        cancel = cancelUnload;
    }

private:
    QString m_name;
};
