#pragma once

// The radiology search component's patient picker: registrations of one kind (out-patient
// and emergency, or in-patient), searched by last name, hospital number or admission number.

#include "his/PatientRegistrations.h"
#include "his/PickerWindow.h"

class QCheckBox;

namespace his {

class RadiologyPatientPicker : public PickerWindow
{
    Q_OBJECT

public:
    RadiologyPatientPicker(ado::Connection &connection, PatientRegistrations::Kind kind, bool currentOnly,
                           QWidget *parent = nullptr);

    forms::Control<QCheckBox> chkCurrent{this};

    void chkCurrent_Click();

protected:
    void addColumns(controls::ColumnHeaders &headers) override;
    bool fillList(const QString &text) override;
    void createOptions(QBoxLayout &row) override;

private:
    PatientRegistrations m_registrations;
    bool m_currentOnly;
};

} // namespace his
