#pragma once

#include <QString>

#include <utility>

namespace his {

// What the admission's history records: why the patient came and what was found.
class AdmissionHistory
{
public:
    AdmissionHistory() = default;
    AdmissionHistory(QString admittingDiagnosis, QString chiefComplaint, QString finalDiagnosis)
        : m_admittingDiagnosis(std::move(admittingDiagnosis)), m_chiefComplaint(std::move(chiefComplaint)),
          m_finalDiagnosis(std::move(finalDiagnosis))
    {
    }

    const QString &admittingdiagnosis() const { return m_admittingDiagnosis; }
    const QString &chiefcomplaint() const { return m_chiefComplaint; }
    const QString &FinalDiagnosis() const { return m_finalDiagnosis; }

private:
    QString m_admittingDiagnosis;
    QString m_chiefComplaint;
    QString m_finalDiagnosis;
};

} // namespace his
