#pragma once

#include "platform/ado/Recordset.h"
#include "platform/ado/Variant.h"
#include "platform/report/ReportPages.h"
#include "platform/report/ReportTemplate.h"

#include <QHash>
#include <QList>
#include <QString>

#include <utility>

namespace report {

// Lays a filled report out into pages. A band goes on a page only where it fits above the
// page footer; a group header keeps its first detail row with it and a group footer its last
// one, so no footer starts a page alone; the page count and page totals are filled in once
// every page is known.
class ReportLayout
{
public:
    ReportLayout(const ReportTemplate &report, const QList<ado::Recordset> &tables,
                 const QList<ado::Variant> &parameters, const QString &title);

    ReportPages run();

private:
    struct Run
    {
        int first = 0;
        int last = 0;
    };
    struct Context
    {
        int row = -1;
        QList<int> runs; // the run of each group level the band belongs to
    };
    struct Deferred
    {
        int page = 0;
        int item = 0;
        bool upperCase = false;
        QList<TextPiece> pieces;
    };

    void resolveColumns();
    int column(int table, const QString &name) const;
    int column(const TextPiece &piece) const;
    void buildRuns();
    int breakLevel(int row) const;
    int compareRows(int row) const;

    void startPage(bool columnHeader);
    void finishPage();
    bool fits(double height) const;
    void makeRoom(double height, bool columnHeader);
    void place(const Band &band, const Context &context);
    // The text of a piece that is known when its band is placed.
    QString resolve(const TextPiece &piece, const Context &context) const;
    QString compose(const QList<TextPiece> &pieces, int page, const DrawItem &item, bool upperCase) const;
    static QString finish(QString text, const DrawItem &item, bool upperCase);
    ado::Variant fieldValue(const TextPiece &piece, const Context &context) const;
    double sum(int column, int first, int last) const;
    Context contextAt(int row) const;

    const ReportTemplate &m_report;
    const QList<ado::Recordset> &m_tables;
    const QList<ado::Variant> &m_parameters;
    QString m_title;

    const QList<QList<ado::Variant>> *m_rows = nullptr;
    QHash<std::pair<int, QString>, int> m_columns; // (table, name as the template writes it)
    QHash<const TextPiece *, int> m_pieceColumns;  // the same per piece, looked up row after row
    QList<int> m_groupColumns;
    QList<int> m_breaks;                            // per row: the outermost group level that opens
    QList<QList<Run>> m_runs;                       // per group level, in row order
    QList<int> m_currentRun;                        // per group level, while rows are placed
    mutable QHash<int, QList<double>> m_prefixSums; // per column: sum of the rows before each row
    mutable QHash<const TextPiece *, QString> m_parameterTexts;

    ReportPages m_pages;
    QList<Run> m_pageRows; // detail rows on each page; first > last when none
    QList<Deferred> m_deferred;
    double m_y = 0;
    bool m_bodyOnPage = false;
    int m_nextRow = 0;
    int m_lastRow = -1;
};

} // namespace report
