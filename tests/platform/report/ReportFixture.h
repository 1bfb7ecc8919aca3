#pragma once

// A hospital database with a small visits table, templates written into a temporary folder,
// and the laid-out pages read back as lines of text.

#include "support/TempDatabase.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Variant.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPages.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class ReportFixture
{
public:
    explicit ReportFixture(ado::ConnectionString::Engine engine = ado::ConnectionString::Engine::Sqlite);
    // Closes the connections the reports kept into this database.
    ~ReportFixture();

    ado::Connection &connection() { return *m_connection; }
    QString connectionString() const { return m_database.connectionString(); }
    QString folder() const { return m_folder.path(); }

    void addVisit(const QString &doctor, const QString &isoDate, const QString &patient, double amount);

    QString writeTemplate(const QString &name, const QString &xml) const;
    // Opened as the program does: every table logged on to CLINICAL_AREA, the values handed
    // to the parameter fields by position.
    std::shared_ptr<report::ReportDocument>
    open(const QString &path, const QList<ado::Variant> &values = {},
         const QString &title = QStringLiteral("Hospital Name")) const;

    // The texts of a page in reading order, those of one band row joined with " | ".
    static QStringList lines(const report::ReportPage &page);
    // Writes the PDF of pages laid out whole into the fixture's folder under the given name, as
    // the reference a streamed PDF must equal; returns its path. Throws when it cannot be written.
    QString writeWholeLayoutPdf(const report::ReportPages &pages, const QString &name) const;

    // The visits report on a page of the given height: groups by doctor, totals, page footer.
    static QString visitsTemplate(double pageHeight);

private:
    testsupport::TempDatabase m_database;
    std::unique_ptr<ado::Connection> m_connection;
    QTemporaryDir m_folder;
};
