#include "platform/report/ReportDocument.h"

#include "platform/base/Error.h"
#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportFonts.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportPainter.h"
#include "platform/report/TemplateReader.h"

#include <QBuffer>
#include <QSaveFile>

namespace report {

ReportDocument::ReportDocument(const QString &fileName) : m_template(TemplateReader::read(fileName))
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

void ReportDocument::invalidate()
{
    m_layout.reset();
    m_pages.reset();
}

ReportLayout &ReportDocument::layout()
{
    if (m_layout)
        return *m_layout;
    ReportFonts::ensureLoaded();
    QList<ado::Variant> bound;
    QList<ado::Variant> given;
    for (const auto &field : m_fields) {
        bound.append(field->boundValue());
        given.append(field->CurrentValue());
    }
    QList<ado::Recordset> tables =
        m_template.tables.isEmpty()
            ? QList<ado::Recordset>()
            : ReportDataSource::fetch(m_template, m_database.Tables(), bound, m_connectionString);
    m_layout = std::make_unique<ReportLayout>(m_template, std::move(tables), std::move(given), m_title);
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
    if (!file.commit())
        throw failed();
}

void ReportDocument::print(QPrinter &printer)
{
    ReportPainter::print(source(), printer);
}

} // namespace report
