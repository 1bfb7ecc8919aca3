/*
 * Reads the lines of the chosen request and hands them, with the patient and the print preference,
 * to a modal results window.
 */
#include "his/LabResultViewerComponent.h"

#include "his/LabResultLine.h"
#include "his/LabResultsWindow.h"
#include "platform/base/Error.h"
#include "platform/forms/ModalRunner.h"

namespace his {

void LabResultViewerComponent::Show_Results()
{
    if (!m_connection)
        throw base::Error(base::Error::ConnectionFailure,
                          QStringLiteral("The laboratory result viewer has no connection."));
    // The query runs before the window is constructed, so a read that throws shows no window.
    LabResultsWindow window(
        m_patient, LabResultLine::ofRequest(*m_connection, m_patient.idNumber, m_patient.requestNumber),
        m_autoprint);
    forms::ModalRunner::run(window);
}

} // namespace his
