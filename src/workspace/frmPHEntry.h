#pragma once

// The pharmacy request window: the medicines requested for the services window's patient.
#include "workspace/RequestEntryForm.h"

class frmPHEntry : public RequestEntryForm
{
    Q_OBJECT

public:
    static frmPHEntry &instance();

    frmPHEntry();

    // Code, dosage, quantity and amount.
    bool CompleteRow(int row) const override;

protected:
    QString department() const override { return QStringLiteral("PH"); }
    QString saveErrorText() const override
    {
        return QStringLiteral("Error While Saving Pharmacy Requests  ");
    }
    QString completeLineNeeds() const override;
    int unitPriceCol() const override { return ColPrice8; }
    bool itemStep() override;
};
