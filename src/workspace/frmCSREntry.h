#pragma once

// The central-supply request window: the supplies requested for the services window's patient.
#include "workspace/RequestEntryForm.h"

class frmCSREntry : public RequestEntryForm
{
    Q_OBJECT

public:
    static frmCSREntry &instance();

    frmCSREntry();

    // Code, quantity and amount; a supply needs no dosage.
    bool CompleteRow(int row) const override;
    // A failure while an item is looked up says so and closes the window.
    void txtEntry_KeyDown(int &KeyCode, int Shift) override;

protected:
    QString department() const override { return QStringLiteral("CS"); }
    QString saveErrorText() const override
    {
        return QStringLiteral("Error While Saving Central Supply Requests  ");
    }
    QString completeLineNeeds() const override;
    int unitPriceCol() const override { return ColPrice7; }
    bool itemStep() override;
    // A supply needs no dosage: an empty Freq. is passed over, a typed one looked up.
    bool freqStep() override;

private:
    bool lookUp();
};
