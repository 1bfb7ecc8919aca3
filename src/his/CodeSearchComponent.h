#pragma once

#include <QString>

#include <memory>

namespace ado {
class Connection;
}

namespace his {

// Doctor, exam and dosage pickers of the hospital system, on the program's connection.
class CodeSearchComponent
{
public:
    QString MTS_Server() const { return m_mtsServer; }
    void setMTS_Server(const QString &server) { m_mtsServer = server; }

    // Prepares the component's look-up classes; once, before the other members are used.
    void Initialize_Classes() { m_initialized = true; }
    bool isInitialized() const { return m_initialized; }

    QString CompanyName() const { return m_companyName; }
    void setCompanyName(const QString &name) { m_companyName = name; }

    bool SearchMode() const { return m_searchMode; }
    void setSearchMode(bool mode) { m_searchMode = mode; }

    std::shared_ptr<ado::Connection> Connection() const { return m_connection; }
    void setConnection(std::shared_ptr<ado::Connection> connection) { m_connection = std::move(connection); }

private:
    QString m_mtsServer;
    bool m_initialized = false;
    QString m_companyName;
    bool m_searchMode = false;
    std::shared_ptr<ado::Connection> m_connection;
};

} // namespace his
