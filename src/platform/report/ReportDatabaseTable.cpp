/*
 * Keeps the logon of one table. Storing one invalidates the owning document even when the values
 * are unchanged, so rows read under the former logon are not shown again.
 */
#include "platform/report/ReportDatabaseTable.h"

#include "platform/report/ReportDocument.h"

namespace report {

ReportDatabaseTable::ReportDatabaseTable(ReportDocument &document, QString name)
    : m_document(document), m_name(std::move(name))
{
}

void ReportDatabaseTable::SetLogOnInfo(const QString &server, const QString &database, const QString &user,
                                       const QString &password)
{
    m_server = server;
    m_database = database;
    m_user = user;
    m_password = password;
    m_loggedOn = true;
    m_document.invalidate();
}

} // namespace report
