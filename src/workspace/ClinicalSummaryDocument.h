#pragma once

// The clinical summary of one stay, written run by run into the summary box: the hospital's
// header, the patient's personal data, the stay's dates, doctors and diagnoses, and its
// medications and X-ray, ultrasound and CT-scan examinations.

#include <QString>

#include <cstdint>
#include <functional>

namespace ado {
class Connection;
class Recordset;
} // namespace ado
namespace controls {
class RichTextBox;
} // namespace controls
namespace his {
class ConfinementResultsComponent;
class PatientSearchComponent;
} // namespace his

class ClinicalSummaryDocument
{
public:
    // The selected row of the confinement list: admission number, admission and discharge
    // date and time, as the list shows them.
    struct Stay
    {
        QString admissionNumber;
        QString admitted;
        QString discharged;
    };
    // The services window's boxes the summary reads, untrimmed, and the hospital's identity.
    struct Header
    {
        QString hospNum;
        QString idNum;
        QString company;
        QString address1;
    };

    // Progress: the percentage of the current section's rows read so far, for every row.
    using Progress = std::function<void(float)>;

    ClinicalSummaryDocument(controls::RichTextBox &box, Progress progress,
                            his::PatientSearchComponent &patients, his::ConfinementResultsComponent &results,
                            ado::Connection &connection);

    // Replaces the box's content by the summary of the stay.
    void write(const Stay &stay, const Header &header);

    // A stay whose number, trimmed, ends in an upper-case "B" is an out-patient or emergency
    // registration.
    static bool isRegistration(const QString &admissionNumber);
    // Blanks that centre a text on `centre`: centre minus half its trimmed length, rounded half
    // to even; none for a text too long to centre.
    static int centringBlanks(const QString &text, int centre);

private:
    void append(const QString &text, std::int16_t size, const QString &font, std::int32_t color, bool bold);
    void writeHeader(const Header &header);
    void writePatient(const Stay &stay, const Header &header);
    void writeMedications(const QString &admissionNumber, const Header &header);
    void writeExaminations(const QString &admissionNumber, const QString &resultType, const QString &heading);
    void showProgress(const ado::Recordset &rows);

    controls::RichTextBox &m_box;
    Progress m_progress;
    his::PatientSearchComponent &m_patients;
    his::ConfinementResultsComponent &m_results;
    ado::Connection &m_connection;
};
