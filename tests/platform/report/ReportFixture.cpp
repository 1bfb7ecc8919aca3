/*
 * Sets up what a report test needs: a temporary database with one visits table, template files in
 * a temporary folder, and documents opened with logon and parameter values already filled in. A
 * test adds its visits, writes a template, passes the returned path to open() and then asks the
 * document for its pages. Rows have to be added before those pages are laid out.
 */
#include "ReportFixture.h"

#include "support/ReportPageText.h"

#include "platform/report/ReportApplication.h"
#include "platform/report/ReportConnections.h"
#include "platform/report/ReportDatabaseTable.h"
#include "platform/report/ReportPainter.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

ReportFixture::ReportFixture(ado::ConnectionString::Engine engine) : m_database(engine)
{
    m_connection = m_database.connect();
    // SQLite does not enforce the declared precision, and the layout tests use that: they store
    // 999999999999.99, which is more than the 9999999999.99 that NUMERIC(12, 2) can hold.
    m_connection->Execute(QStringLiteral("CREATE TABLE CLINICAL_AREA..tbReportVisit (Doctor VARCHAR(40), "
                                         "VisitDate DATE, Patient VARCHAR(80), Amount NUMERIC(12, 2))"));
}

ReportFixture::~ReportFixture()
{
    // The body of a destructor runs before the members are destroyed, so the kept connections are
    // closed while the temporary database still exists. The instance is shared by the whole
    // process, so connections kept for another living fixture are closed too.
    report::ReportConnections::instance().closeAll();
}

void ReportFixture::addVisit(const QString &doctor, const QString &isoDate, const QString &patient,
                             double amount)
{
    // The values are bound and not pasted into the statement, so names with commas or quotes need
    // no escaping.
    m_connection->Execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbReportVisit VALUES (?, ?, ?, ?)"),
                          {doctor, isoDate, patient, amount});
}

QString ReportFixture::writeTemplate(const QString &name, const QString &xml) const
{
    const QString path = QDir(m_folder.path()).filePath(name);
    QFile file(path);
    // WriteOnly truncates, so writing the same name again replaces the earlier template. The bytes
    // are UTF-8, as the templates declare or XML assumes by default. The file is closed when the
    // method returns, so the caller can open the path at once.
    if (!file.open(QIODevice::WriteOnly) || file.write(xml.toUtf8()) < 0)
        throw std::runtime_error("cannot write the template " + path.toStdString());
    return path;
}

std::shared_ptr<report::ReportDocument>
ReportFixture::open(const QString &path, const QList<ado::Variant> &values, const QString &title) const
{
    // The application lives only for this call; the document is shared with the caller and
    // outlives it. The connection string is set before opening so that the document can take it
    // from there.
    report::ReportApplication application;
    application.setConnectionString(connectionString());
    auto document = application.OpenReport(path, 1);
    document->setReportTitle(title);
    for (report::ReportDatabaseTable *table : document->Database().Tables())
        table->SetLogOnInfo(QStringLiteral("localhost"), QStringLiteral("CLINICAL_AREA"), QString(),
                            QString());
    const QList<report::ReportParameterField *> fields = document->ParameterFields();
    // Stops at the shorter list: parameters beyond the given values stay without one, and surplus
    // values are ignored. A test that passes two dates to a template with three parameters thus
    // leaves the third unset.
    for (int i = 0; i < fields.size() && i < values.size(); ++i)
        fields[i]->AddCurrentValue(values[i]);
    return document;
}

QString ReportFixture::writeWholeLayoutPdf(const report::ReportPages &pages, const QString &name) const
{
    const QString path = QDir(folder()).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the reference PDF");
    // The pages are handed over through a function that looks them up by index, counted from 0. It
    // refers to the caller's pages without copying them, and shapedText must not be null, as it is
    // dereferenced here.
    report::ReportPainter::writePdf({pages.page, pages.title, int(pages.pages.size()),
                                     [&](int page) { return pages.pages[page]; }, *pages.shapedText},
                                    file);
    return path;
}

QStringList ReportFixture::lines(const report::ReportPage &page)
{
    return testsupport::pageLines(page);
}

// The height is the one thing that varies, and it decides where pages break. Margins of 20, page
// header 10, column header 6 and page footer 8 leave the height less 44 mm for the body: 253 mm on
// a page of 297. The margins also leave 130 mm of width, which the 90 and 40 mm columns fill.
// Changing a band height here shifts the breaks and positions that the layout tests work out by
// hand.
QString ReportFixture::visitsTemplate(double pageHeight)
{
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1">
  <page width="150" height="%1" left="10" right="10" top="10" bottom="10"/>
  <font family="DejaVu Sans" size="8"/>
  <parameters>
    <parameter name="StartDate" type="date"/>
    <parameter name="EndDate" type="date"/>
  </parameters>
  <table name="Visits">
    <query>
      SELECT Doctor, VisitDate, Patient, Amount FROM CLINICAL_AREA..tbReportVisit
       WHERE VisitDate BETWEEN ? AND ? ORDER BY Doctor, VisitDate, Patient
    </query>
    <bind parameter="StartDate"/>
    <bind parameter="EndDate"/>
  </table>
  <page-header height="10">
    <text x="0" y="0" w="130" h="6"><title/></text>
  </page-header>
  <column-header height="6">
    <text x="0" y="0" w="90" h="6">Patient</text>
    <text x="90" y="0" w="40" h="6" align="right">Amount</text>
  </column-header>
  <group field="Doctor">
    <group-header height="7">
      <text x="0" y="0" w="130" h="7" bold="true">Doctor <field name="Doctor"/></text>
    </group-header>
    <detail height="5">
      <text x="0" y="0" w="90" h="5"><field name="Patient"/></text>
      <text x="90" y="0" w="40" h="5" align="right"><field name="Amount" number-format="#,##0.00"/></text>
    </detail>
    <group-footer height="6">
      <text x="0" y="0" w="90" h="6">Total <field name="Doctor"/></text>
      <text x="90" y="0" w="40" h="6" align="right"><sum field="Amount" scope="group" number-format="#,##0.00"/></text>
    </group-footer>
  </group>
  <report-footer height="8">
    <text x="0" y="0" w="90" h="6">Grand total</text>
    <text x="90" y="0" w="40" h="6" align="right"><sum field="Amount" scope="report" number-format="#,##0.00"/></text>
  </report-footer>
  <page-footer height="8">
    <text x="0" y="2" w="60" h="6">Page <page-number/> of <page-count/></text>
    <text x="60" y="2" w="70" h="6" align="right">This page: <sum field="Amount" scope="page" number-format="#,##0.00"/></text>
  </page-footer>
</report>
)")
        .arg(pageHeight);
}
