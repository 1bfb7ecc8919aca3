#include "platform/report/ReportDocument.h"

#include "platform/base/Error.h"
#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportFonts.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportPainter.h"
#include "platform/report/TemplateReader.h"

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

const ReportPages &ReportDocument::pages()
{
    if (m_pages)
        return *m_pages;
    ReportFonts::ensureLoaded();
    QList<ado::Variant> bound;
    QList<ado::Variant> given;
    for (const auto &field : m_fields) {
        bound.append(field->boundValue());
        given.append(field->CurrentValue());
    }
    const QList<ado::Recordset> tables =
        m_template.tables.isEmpty()
            ? QList<ado::Recordset>()
            : ReportDataSource::fetch(m_template, m_database.Tables(), bound, m_connectionString);
    m_pages = ReportLayout(m_template, tables, given, m_title).run();
    return *m_pages;
}

QByteArray ReportDocument::toPdf()
{
    return ReportPainter::pdf(pages());
}

void ReportDocument::exportPdf(const QString &fileName)
{
    const QByteArray pdf = toPdf();
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit())
        throw base::Error(
            errors::OutputFailed,
            QStringLiteral("%1: the PDF could not be written: %2").arg(fileName, file.errorString()));
}

void ReportDocument::print(QPrinter &printer)
{
    ReportPainter::print(pages(), printer);
}

} // namespace report
