#pragma once

#include "platform/report/ReportDatabase.h"
#include "platform/report/ReportPages.h"
#include "platform/report/ReportPainter.h"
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

class ReportLayout;
class ReportRowStream;

// One opened report: its template, title, tables with their logons and parameter fields.
// It is filled and its pages worked out when first shown, printed or saved, and again after any
// change; its main rows are read a batch at a time as the pages are worked out, so the first
// can be shown before the last row is read. A page's items are made when it is shown, printed
// or saved, and dropped after.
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

    const PageSetup &pageSetup() const { return m_template.page; }

    // Runs the queries and starts on the pages, unless done since the last change; throws
    // base::Error naming the file when a query, a logon or the template fails.
    void beginLayout();
    // Reads the next batch of main rows and works out their pages; false once every page is
    // (or when nothing is under way). Throws as beginLayout does when reading fails.
    bool layOutMore();
    bool layoutFinished() const;
    // The pages worked out so far, and one of them laid out (empty for any other): what needs
    // every row (page count, the report's totals, those of a group not ended yet) is left out
    // until the last row is in.
    int pagesReady() const;
    ReportPage pageSoFar(int index);
    // Goes up with every change that drops the pages.
    int version() const { return m_version; }

    // These run the queries and work out every page, unless done since the last change. They
    // throw base::Error naming the file when a query, a logon or the template fails.
    int pageCount();
    const QList<GroupIndexEntry> &groups();
    // The page (from 0) laid out.
    ReportPage page(int index);
    // Every page laid out at once, kept until the next change.
    const ReportPages &pages();
    // Shared by the screen, the PDF and the printer, so each shapes a text once.
    ShapedTextCache &shapedText() { return *m_shapedText; }

    QByteArray toPdf();
    // Written page by page as it is laid out; whole or not at all.
    void exportPdf(const QString &fileName);
    // The pages of the printer's range, drawn as vectors with the report's paper set.
    void print(QPrinter &printer);

private:
    friend class ReportParameterField;
    friend class ReportDatabaseTable;
    void invalidate();
    // Reads the tables only the report footer shows, then places the footer and ends the pages.
    void finishLayout();
    ReportLayout &layout();
    ReportPainter::Source source();

    ReportTemplate m_template;
    const QList<int> m_footerTables; // read once the main rows are in
    QString m_title;
    ReportDatabase m_database;
    std::vector<std::unique_ptr<ReportParameterField>> m_fields;
    QString m_connectionString;
    std::unique_ptr<ReportLayout> m_layout;
    std::unique_ptr<ReportRowStream> m_rows; // while the main rows are read
    QList<ado::Variant> m_boundValues;       // for the tables read once the main rows are in
    int m_version = 0;
    std::optional<ReportPages> m_pages;
    std::shared_ptr<ShapedTextCache> m_shapedText = std::make_shared<ShapedTextCache>();
};

} // namespace report
