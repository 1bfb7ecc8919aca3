/*
 * Takes one report from its template to pages on screen, in a PDF or on the printer. beginLayout
 * runs the queries and creates the layout, layOutMore feeds it the main rows in batches, and
 * finishLayout adds the footer tables and closes the last page. Calls that need the whole report
 * go through layout(), which runs these steps to the end. The setters here and failed reads go
 * through invalidate, so the next call starts from the queries again.
 */
#include "platform/report/ReportDocument.h"

#include "platform/base/Error.h"
#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportFonts.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportPainter.h"
#include "platform/report/ReportRowStream.h"
#include "platform/report/TemplateReader.h"

#include <QBuffer>
#include <QSaveFile>

namespace report {

// m_footerTables is computed from m_template, so m_template must stay declared before it. The
// tables keep a reference to this document.
ReportDocument::ReportDocument(const QString &fileName)
    : m_template(TemplateReader::read(fileName)), m_footerTables(ReportDataSource::footerTables(m_template))
{
    for (const TableDefinition &table : m_template.tables)
        m_database.addTable(std::make_unique<ReportDatabaseTable>(*this, table.name));
    for (const ParameterDefinition &parameter : m_template.parameters)
        m_fields.push_back(std::make_unique<ReportParameterField>(*this, parameter));
}

ReportDocument::~ReportDocument() = default;

void ReportDocument::setReportTitle(const QString &title)
{
    m_title = title;
    invalidate();
}

QList<ReportParameterField *> ReportDocument::ParameterFields() const
{
    QList<ReportParameterField *> fields;
    for (const auto &field : m_fields)
        fields.append(field.get());
    return fields;
}

void ReportDocument::setConnectionString(const QString &connectionString)
{
    m_connectionString = connectionString;
    invalidate();
}

namespace {

// Rows read and laid out at a time: a few milliseconds' work, so a viewer doing it between
// events stays responsive.
constexpr int batchRows = 500;

} // namespace

void ReportDocument::invalidate()
{
    m_rows.reset();
    m_layout.reset();
    m_pages.reset();
    ++m_version;
}

// Results stay in locals until the layout exists, so an exception from a query or from
// ReportLayout's constructor leaves no layout behind and the next call tries again.
void ReportDocument::beginLayout()
{
    if (m_layout)
        return;
    ReportFonts::ensureLoaded();
    QList<ado::Variant> bound;
    QList<ado::Variant> given;
    // Queries take the bound value, while the layout prints the current one.
    for (const auto &field : m_fields) {
        bound.append(field->boundValue());
        given.append(field->CurrentValue());
    }
    ReportDataSource::Filled filled;
    if (!m_template.tables.isEmpty())
        filled = ReportDataSource::fill(m_template, m_database.Tables(), bound, m_connectionString,
                                        m_footerTables);
    const QStringList mainFields = filled.mainRows ? filled.mainRows->fieldNames() : QStringList();
    auto layout = std::make_unique<ReportLayout>(m_template, std::move(filled.tables), mainFields,
                                                 std::move(given), m_title, m_footerTables);
    m_rows = std::move(filled.mainRows);
    m_layout = std::move(layout);
    m_boundValues = std::move(bound);
    // Without main rows layOutMore has nothing to read, so the layout is finished here. On return
    // either m_rows is set or the layout is finished.
    if (!m_rows)
        finishLayout();
}

void ReportDocument::finishLayout()
{
    try {
        // After finish() the page with the report footer can be asked for, so its tables go in
        // first.
        if (!m_footerTables.isEmpty())
            m_layout->addLateTables(ReportDataSource::fillLater(
                m_template, m_database.Tables(), m_boundValues, m_connectionString, m_footerTables));
        m_layout->finish();
    } catch (const base::Error &) {
        // A kept, unfinished layout without m_rows would make layOutMore read through a null
        // pointer.
        invalidate();
        throw;
    }
}

bool ReportDocument::layOutMore()
{
    if (!m_layout || m_layout->finished())
        return false;
    QList<QList<ado::Variant>> rows;
    bool more = false;
    try {
        more = m_rows->read(batchRows, rows);
    } catch (const base::Error &error) {
        invalidate();
        throw base::Error(
            errors::QueryFailed,
            QStringLiteral("%1: the query of table '%2' failed: %3")
                .arg(m_template.fileName, m_template.tables[m_template.mainTable].name, error.description()));
    }
    m_layout->addRows(rows);
    if (more)
        return true;
    // The reader holds the connection, so it goes before the footer tables are queried.
    m_rows.reset();
    finishLayout();
    return false;
}

bool ReportDocument::layoutFinished() const
{
    return m_layout && m_layout->finished();
}

int ReportDocument::pagesReady() const
{
    return m_layout ? m_layout->pagesReady() : 0;
}

ReportPage ReportDocument::pageSoFar(int index)
{
    return m_layout ? m_layout->page(index) : ReportPage();
}

ReportLayout &ReportDocument::layout()
{
    beginLayout();
    while (layOutMore()) {
    }
    return *m_layout;
}

int ReportDocument::pageCount()
{
    return layout().pageCount();
}

const QList<GroupIndexEntry> &ReportDocument::groups()
{
    return layout().groups();
}

ReportPage ReportDocument::page(int index)
{
    return layout().page(index);
}

const ReportPages &ReportDocument::pages()
{
    if (!m_pages) {
        m_pages = layout().run();
        m_pages->shapedText = m_shapedText;
    }
    return *m_pages;
}

// The returned source captures the layout by reference, so it must be used before anything calls
// invalidate.
ReportPainter::Source ReportDocument::source()
{
    ReportLayout &laidOut = layout();
    return {m_template.page, m_title, laidOut.pageCount(),
            [&laidOut](int index) { return laidOut.page(index); }, *m_shapedText};
}

QByteArray ReportDocument::toPdf()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ReportPainter::writePdf(source(), buffer);
    return buffer.data();
}

void ReportDocument::exportPdf(const QString &fileName)
{
    // Laid out before the file is opened, so a failing query leaves an existing file untouched.
    const ReportPainter::Source pages = source();
    QSaveFile file(fileName);
    const auto failed = [&] {
        return base::Error(
            errors::OutputFailed,
            QStringLiteral("%1: the PDF could not be written: %2").arg(fileName, file.errorString()));
    };
    if (!file.open(QIODevice::WriteOnly))
        throw failed();
    ReportPainter::writePdf(pages, file);
    // QSaveFile writes to a temporary file and replaces the target only here; an earlier write
    // error also makes commit fail.
    if (!file.commit())
        throw failed();
}

void ReportDocument::print(QPrinter &printer)
{
    ReportPainter::print(source(), printer);
}

} // namespace report
