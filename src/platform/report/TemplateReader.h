#pragma once

#include "platform/report/ReportTemplate.h"

#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

namespace report {

// Reads a report template file (our XML format, see reports/README.md) and checks it:
// every name it uses is declared, every band fits on a page. Failures are base::Error naming
// the file, the line and the reason.
class TemplateReader
{
public:
    static ReportTemplate read(const QString &fileName);

private:
    explicit TemplateReader(const QString &fileName);

    ReportTemplate readReport();
    void readPage();
    void readFont();
    void readParameters();
    void readTable();
    Band readBand(Band::Kind kind, const QStringList &enclosing);
    void readGroup(QStringList enclosing);
    void readDetail(const QStringList &enclosing);
    TemplateItem readText(const Band &band, const QStringList &enclosing);
    TextPiece readPiece(const Band &band, const QStringList &enclosing);
    TemplateItem readLine();
    TemplateItem readBox();
    void readScope(TextPiece &piece, const Band &band, const QStringList &enclosing);
    void setBand(Band &slot, Band band);
    void resolveMainTable();
    void checkFits() const;

    void allowAttributes(const QStringList &names);
    QString text(const QString &name, bool required) const;
    double number(const QString &name, double fallback, bool required) const;
    bool flag(const QString &name, bool fallback) const;
    int parameterIndex(const QString &name) const;
    int tableIndex(const QString &name) const;
    void expectEmpty();
    [[noreturn]] void fail(const QString &reason) const;
    [[noreturn]] void failAt(int line, const QString &reason) const;

    QString m_fileName;
    QXmlStreamReader m_xml;
    ReportTemplate m_template;
    bool m_bandsStarted = false;
    bool m_hasDetail = false;
    QString m_mainTableName;
    int m_mainTableLine = 0;
};

} // namespace report
