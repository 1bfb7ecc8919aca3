#pragma once

#include "platform/report/ReportDatabase.h"
#include "platform/report/ReportPages.h"
#include "platform/report/ReportParameterField.h"
#include "platform/report/ReportTemplate.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QPrinter;

namespace report {

// One opened report: its template, title, tables with their logons and parameter fields.
// It is filled and laid out when first shown, printed or saved, and again after any change.
class ReportDocument
{
public:
    // Reads the template; throws base::Error naming the file and the reason.
    explicit ReportDocument(const QString &fileName);
    ~ReportDocument();
    ReportDocument(const ReportDocument &) = delete;
    ReportDocument &operator=(const ReportDocument &) = delete;

    const QString &fileName() const { return m_template.fileName; }

    const QString &ReportTitle() const { return m_title; }
    void setReportTitle(const QString &title);

    ReportDatabase &Database() { return m_database; }
    // In the template's order.
    QList<ReportParameterField *> ParameterFields() const;

    // Where the report's tables are: the program's own connection string (never a password).
    const QString &connectionString() const { return m_connectionString; }
    void setConnectionString(const QString &connectionString);

    // Runs the queries and lays the pages out, unless done since the last change. Throws
    // base::Error naming the file when a query, a logon or the template fails.
    const ReportPages &pages();

    QByteArray toPdf();
    // Written whole or not at all.
    void exportPdf(const QString &fileName);
    // The pages of the printer's range, drawn as vectors with the report's paper set.
    void print(QPrinter &printer);

private:
    friend class ReportParameterField;
    friend class ReportDatabaseTable;
    void invalidate() { m_pages.reset(); }

    ReportTemplate m_template;
    QString m_title;
    ReportDatabase m_database;
    std::vector<std::unique_ptr<ReportParameterField>> m_fields;
    QString m_connectionString;
    std::optional<ReportPages> m_pages;
};

} // namespace report
