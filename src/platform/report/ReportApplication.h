#pragma once

#include <QString>

#include <memory>

namespace report {

class ReportDocument;

// Opens report templates. Every report it opens reads its tables through the connection
// string it was given (the program's own, which never holds a password).
class ReportApplication
{
public:
    // The only open mode there is: the template is read whole into the report.
    static constexpr int OpenByTempCopy = 1;

    const QString &connectionString() const { return m_connectionString; }
    void setConnectionString(const QString &connectionString) { m_connectionString = connectionString; }

    // The path may use backslashes as the program's folder names do. Throws base::Error naming
    // the file when it is missing, unreadable or no report template.
    std::shared_ptr<ReportDocument> OpenReport(const QString &path, int openMode);

private:
    QString m_connectionString;
};

} // namespace report
