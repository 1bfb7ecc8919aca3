#pragma once

#include <QString>

namespace ado {
class Recordset;
}

namespace his {

// The dosage last picked through the code search component.
class DosageRecord
{
public:
    DosageRecord() = default;
    // From the current row of the dosage search.
    static DosageRecord fromRow(const ado::Recordset &rs);

    // The dosage code.
    const QString &ResultCode() const { return m_resultCode; }
    const QString &Dosage() const { return m_dosage; }
    // How many doses a day: the quantity a request line starts with.
    int Frequency() const { return m_frequency; }

private:
    QString m_resultCode;
    QString m_dosage;
    int m_frequency = 0;
};

} // namespace his
