#pragma once

// The laboratory result viewer's window: the patient, the values of the request's exams with
// their units and reference ranges, and Print, which prints through the print dialog.

#include "his/LabPatient.h"
#include "his/LabResultLine.h"
#include "platform/forms/Control.h"
#include "platform/forms/Form.h"

#include <QList>
#include <QString>

#include <functional>

class QLabel;
class QPrinter;
class QPushButton;

namespace controls {
class FlexGrid;
}

namespace his {

class LabResultsWindow : public forms::Form
{
    Q_OBJECT

public:
    // Asks for the printer; false when the user cancels.
    using PrintDialog = std::function<bool(QPrinter &printer)>;

    LabResultsWindow(LabPatient patient, QList<LabResultLine> lines, bool printIsDefault,
                     QWidget *parent = nullptr);

    // In place of the system's print dialog (tests answer it themselves).
    void setPrintDialog(PrintDialog dialog) { m_printDialog = std::move(dialog); }
    // The text a print puts on paper.
    QString printText() const;

    forms::Control<QLabel> lblPatient{this};
    forms::Control<QLabel> lblRequest{this};
    forms::Control<controls::FlexGrid> grdResults{this};
    forms::Control<QPushButton> cmdPrint{this};
    forms::Control<QPushButton> cmdClose{this};

    // True when printed, false when the print dialog was cancelled.
    bool cmdPrint_Click();
    void cmdClose_Click();

protected:
    void createControls() override;
    void Form_Load() override;

private:
    LabPatient m_patient;
    QList<LabResultLine> m_lines;
    bool m_printIsDefault;
    PrintDialog m_printDialog;
};

} // namespace his
