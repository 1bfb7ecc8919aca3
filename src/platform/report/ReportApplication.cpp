/*
 * Turns a path and an open mode into a ReportDocument that carries the application's connection
 * string. Backslashes become slashes before the mode is checked, so the error names the file in
 * the same form the document is given.
 */
#include "platform/report/ReportApplication.h"

#include "platform/base/Error.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportError.h"

namespace report {

std::shared_ptr<ReportDocument> ReportApplication::OpenReport(const QString &path, int openMode)
{
    QString fileName = path;
    fileName.replace(u'\\', u'/');
    if (openMode != OpenByTempCopy)
        throw base::Error(errors::BadOpenMode,
                          QStringLiteral("%1: open mode %2 is not known; reports open with mode 1")
                              .arg(fileName)
                              .arg(openMode));
    auto document = std::make_shared<ReportDocument>(fileName);
    document->setConnectionString(m_connectionString);
    return document;
}

} // namespace report
