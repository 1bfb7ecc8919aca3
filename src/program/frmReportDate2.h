#pragma once

#include "platform/forms/Control.h"
#include "platform/forms/Form.h"

#include <QString>

class QLabel;
class QPushButton;

namespace controls {
class DatePicker;
}

// The report date dialog: asks for the start and end dates of a report.
class frmReportDate2 : public forms::Form
{
    Q_OBJECT

public:
    static frmReportDate2 &instance();

    frmReportDate2();

    // True when the dialog was left with Close.
    bool CloseForm() const { return m_closeForm; }
    // The dates of the last Enter, in the system's short date format.
    const QString &startdate() const { return m_startDate; }
    const QString &enddate() const { return m_endDate; }

    forms::Control<QLabel> lblTitle{this};
    forms::Control<QLabel> lblStart{this};
    forms::Control<QLabel> lblEnd{this};
    forms::Control<controls::DatePicker> dtStart{this};
    forms::Control<controls::DatePicker> dtEnd{this};
    forms::Control<QPushButton> cmdEnter{this};
    forms::Control<QPushButton> cmdClose{this};

    void cmdEnter_Click();
    void cmdClose_Click();

protected:
    void createControls() override;
    void Form_Load() override;

private:
    bool m_closeForm = false;
    QString m_startDate;
    QString m_endDate;
};
