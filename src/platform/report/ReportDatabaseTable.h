#pragma once

#include <QString>

namespace report {

class ReportDocument;

// One table of a report. Its logon says which database its query runs in and as whom; the
// password stays in memory and is handed to the connection only.
class ReportDatabaseTable
{
public:
    ReportDatabaseTable(ReportDocument &document, QString name);

    const QString &Name() const { return m_name; }

    void SetLogOnInfo(const QString &server, const QString &database, const QString &user,
                      const QString &password);

    bool isLoggedOn() const { return m_loggedOn; }
    const QString &server() const { return m_server; }
    const QString &database() const { return m_database; }
    const QString &user() const { return m_user; }
    const QString &password() const { return m_password; }

private:
    ReportDocument &m_document;
    QString m_name;
    bool m_loggedOn = false;
    QString m_server;
    QString m_database;
    QString m_user;
    QString m_password;
};

} // namespace report
