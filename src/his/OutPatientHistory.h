/*
 * Keeps a registration's chief complaint and diagnosis together as read-only values, both set at
 * construction.
 */
#pragma once

#include "his/CodeDescription.h"

#include <QString>

#include <utility>

namespace his {

// What an out-patient or emergency registration's history records.
class OutPatientHistory
{
public:
    OutPatientHistory() = default;
    // Both arguments are plain text; the diagnosis is wrapped in a CodeDescription here, so
    // callers need not build one.
    OutPatientHistory(QString chiefComplaint, QString diagnosis1)
        : m_chiefComplaint(std::move(chiefComplaint)), m_diagnosis1(std::move(diagnosis1))
    {
    }

    const QString &chiefcomplaint() const { return m_chiefComplaint; }
    const CodeDescription &Diagnosis1() const { return m_diagnosis1; }

private:
    QString m_chiefComplaint;
    CodeDescription m_diagnosis1;
};

} // namespace his
