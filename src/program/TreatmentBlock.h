#pragma once

// The treatment controls the registration and visit windows share: built in one layout from a
// given row down, and sent to the registration procedure under the same names.
#include "platform/forms/Control.h"

#include <QStringList>

class QLineEdit;
class QWidget;

namespace ado {
class ProcedureCall;
}

namespace controls {
class DatePicker;
class OptionGroup;
} // namespace controls

class TreatmentBlock
{
    // First, so that the controls below register with their window.
    forms::Form *m_owner;

public:
    explicit TreatmentBlock(forms::Form *owner) : m_owner(owner) {}

    forms::Control<QLineEdit> txtDiagnosis{m_owner};
    forms::Control<controls::DatePicker> dtAcutePDStart{m_owner};
    forms::Control<controls::DatePicker> dtChronicPDStart{m_owner};
    forms::Control<controls::OptionGroup> optChronicPD{m_owner};
    forms::Control<controls::OptionGroup> optCatheter{m_owner};
    forms::Control<QLineEdit> txtWeight{m_owner};
    forms::Control<QLineEdit> txtDiet{m_owner};
    forms::Control<QLineEdit> txtBloodPressure{m_owner};
    forms::Control<QLineEdit> txtFluidRestriction{m_owner};
    forms::Control<controls::DatePicker> dtShifted{m_owner};
    forms::Control<QLineEdit> txtBloodType{m_owner};
    forms::Control<QLineEdit> txtHBsAg{m_owner};
    forms::Control<QLineEdit> txtNewdialysis{m_owner};
    forms::Control<QLineEdit> txtReson{m_owner};
    forms::Control<controls::DatePicker> dtShiftedBack{m_owner};
    forms::Control<controls::DatePicker> dtTransplant{m_owner};
    forms::Control<controls::DatePicker> dtRejected{m_owner};
    forms::Control<QLineEdit> txtComments{m_owner};
    forms::Control<controls::OptionGroup> optPurpose{m_owner};

    // The rows the block takes, the purpose frame included.
    static constexpr int Rows = 11;

protected:
    ~TreatmentBlock() = default;

    // Lays the block out from `firstRow` down; the catheter group takes the window's captions.
    void createTreatmentControls(QWidget *parent, int firstRow, const QStringList &catheterCaptions);
    // The registration procedure's call with the block's values, the user's code and the two
    // spare values; the window adds its own.
    ado::ProcedureCall registerPatientCall() const;
};
