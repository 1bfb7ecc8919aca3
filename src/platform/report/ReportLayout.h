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
// one, so no footer starts a page alone. First every page break, the page count, each page's
// rows and the group index are worked out from the bands' heights alone, without a text; then
// any page is laid out on its own, from where it starts, with every total already known.
class ReportLayout
{
public:
    ReportLayout(const ReportTemplate &report, QList<ado::Recordset> tables, QList<ado::Variant> parameters,
                 QString title);
    ReportLayout(const ReportLayout &) = delete;
    ReportLayout &operator=(const ReportLayout &) = delete;

    int pageCount() const { return int(m_starts.size()); }
    const QList<GroupIndexEntry> &groups() const { return m_groups; }
    // The page (from 0) with its items.
    ReportPage page(int index);
    // Every page at once.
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
    // The layout's state when a row's bands begin (row == the row count: the report footer).
    struct Resume
    {
        int row = 0;
        int page = -1; // -1 before the first page is started
        double y = 0;
        bool bodyOnPage = false;
        QList<int> runs;
        int nextRow = 0;
        int lastRow = -1;
    };

    void resolveColumns();
    int column(int table, const QString &name) const;
    int column(const TextPiece &piece) const;
    void buildRuns();
    int breakLevel(int row) const;
    int compareRows(int row) const;
    int rowCount() const;

    // From the state, up to the end of page target; with target -1 to the end, noting where
    // every page starts, the rows on it and the groups.
    void layOut(const Resume &from, int target);
    Resume resumeAt(int row) const;
    void startPage(bool columnHeader);
    void finishPage();
    bool fits(double height) const;
    void makeRoom(double height, bool columnHeader);
    void place(const Band &band, const Context &context);
    QString resolve(const TextPiece &piece, const Context &context) const;
    static QString finish(QString text, const DrawItem &item, bool upperCase);
    ado::Variant fieldValue(const TextPiece &piece, const Context &context) const;
    double sum(int column, int first, int last) const;
    Context contextAt(int row) const;

    const ReportTemplate &m_report;
    const QList<ado::Recordset> m_tables;
    const QList<ado::Variant> m_parameters;
    const QString m_title;

    const QList<QList<ado::Variant>> *m_rows = nullptr;
    QHash<std::pair<int, QString>, int> m_columns; // (table, name as the template writes it)
    QHash<const TextPiece *, int> m_pieceColumns;  // the same per piece, looked up row after row
    QList<int> m_groupColumns;
    QList<int> m_breaks;                            // per row: the outermost group level that opens
    QList<QList<Run>> m_runs;                       // per group level, in row order
    mutable QHash<int, QList<double>> m_prefixSums; // per column: sum of the rows before each row
    mutable QHash<const TextPiece *, QString> m_parameterTexts;

    // Known once the pages are worked out.
    QList<Resume> m_starts; // per page: the state to lay it out from
    QList<Run> m_pageRows;  // detail rows on each page; first > last when none
    QList<GroupIndexEntry> m_groups;

    // While laying out.
    int m_target = -1;
    bool m_done = false;
    Resume m_rowStart;
    ReportPage m_page;
    int m_pageIndex = -1;
    QList<int> m_currentRun; // per group level, while rows are placed
    double m_y = 0;
    bool m_bodyOnPage = false;
    int m_nextRow = 0;
    int m_lastRow = -1;
};

} // namespace report
