#pragma once

#include "his/DoctorRecord.h"
#include "his/DosageRecord.h"
#include "his/OtherRevenueRecord.h"

#include <QString>

#include <memory>

namespace ado {
class Connection;
}

namespace his {

class CodePicker;

// Doctor, exam and dosage pickers of the hospital system, on the program's connection.
class CodeSearchComponent
{
public:
    // What SearchListing looks for.
    enum Kind { Doctors = 1, Dosages = 16, OtherRevenues = 21 };

    QString MTS_Server() const { return m_mtsServer; }
    void setMTS_Server(const QString &server) { m_mtsServer = server; }

    // Prepares the component's look-up classes; once, before the other members are used.
    void Initialize_Classes() { m_initialized = true; }
    bool isInitialized() const { return m_initialized; }

    QString CompanyName() const { return m_companyName; }
    void setCompanyName(const QString &name) { m_companyName = name; }

    // True: a text that is exactly one record's code picks it without showing the picker.
    bool SearchMode() const { return m_searchMode; }
    void setSearchMode(bool mode) { m_searchMode = mode; }

    std::shared_ptr<ado::Connection> Connection() const { return m_connection; }
    void setConnection(std::shared_ptr<ado::Connection> connection) { m_connection = std::move(connection); }

    // The department whose exams a search of kind OtherRevenues lists.
    const QString &OtherSectionID() const { return m_otherSectionId; }
    void setOtherSectionID(const QString &department) { m_otherSectionId = department; }

    // Finds a record of the kind for the text: true when one was taken, and the kind's record
    // describes it (and only then; it is emptied at each search). Shows the kind's picker,
    // starting from the text, unless SearchMode takes an exact code.
    bool SearchListing(const QString &text, int kind);
    // True when the last search's picker was closed without a pick.
    bool Cancelled() const { return m_cancelled; }

    const his::DoctorRecord &DoctorRecord() const { return m_doctor; }
    const his::OtherRevenueRecord &OtherRevenueRecord() const { return m_otherRevenue; }
    const his::DosageRecord &DosageRecord() const { return m_dosage; }

private:
    ado::Connection &connection() const;
    // The kind's exact search of a code; its rows are read by the kind's record.
    ado::Recordset findExactly(int kind, const QString &code) const;
    std::unique_ptr<CodePicker> pickerFor(int kind) const;
    void take(int kind, const ado::Recordset &row);

    QString m_mtsServer;
    bool m_initialized = false;
    QString m_companyName;
    bool m_searchMode = false;
    std::shared_ptr<ado::Connection> m_connection;
    QString m_otherSectionId;
    bool m_cancelled = false;
    his::DoctorRecord m_doctor;
    his::OtherRevenueRecord m_otherRevenue;
    his::DosageRecord m_dosage;
};

} // namespace his
