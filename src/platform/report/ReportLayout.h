#pragma once

#include "platform/ado/Recordset.h"
#include "platform/ado/Variant.h"
#include "platform/report/ReportPages.h"
#include "platform/report/ReportRowStore.h"
#include "platform/report/ReportTemplate.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace report {

// Lays a filled report out into pages. A band goes on a page only where it fits above the
// page footer; a group header keeps its first detail row with it and a group footer its last
// one, so no footer starts a page alone. The main rows come in batches as they are read; each
// is kept in a compact form and the page breaks, each page's rows and the group index are
// worked out as they come, from the bands' heights alone. Any page whose rows are all in is
// then laid out on its own, from where it starts; what needs every row (the page count, the
// report's totals, a group's while it goes on) is left empty until the last row is in.
class ReportLayout
{
public:
    // The main table's entry of tables is not read: its rows come through addRows. Nor are
    // those of the late tables, which come through addLateTables before finish.
    ReportLayout(const ReportTemplate &report, QList<ado::Recordset> tables, QStringList mainFields,
                 QList<ado::Variant> parameters, QString title, QList<int> lateTables = {});
    ReportLayout(const ReportLayout &) = delete;
    ReportLayout &operator=(const ReportLayout &) = delete;

    void addRows(const QList<QList<ado::Variant>> &rows);
    // The late tables' rows, from a list of every table's.
    void addLateTables(const QList<ado::Recordset> &tables);
    // After the last row: the rest of the pages and the report footer.
    void finish();
    bool finished() const { return m_finished; }

    // The pages so far; all of them once finished.
    int pageCount() const { return int(m_starts.size()); }
    // The pages whose every band is placed.
    int pagesReady() const { return m_finished ? pageCount() : std::max(0, pageCount() - 1); }
    const QList<GroupIndexEntry> &groups() const { return m_groups; }
    // A ready page (from 0) with its items; empty for any other.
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
    struct PrefixSums
    {
        int column = 0;
        QList<qint64> sums;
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
    int resolveColumn(int table, const QString &name, int line);
    const QStringList &fieldNames(int table) const;
    int column(int table, const QString &name) const;
    int column(const TextPiece &piece) const;
    int breakLevel(int row) const { return m_breaks[row]; }
    int rowCount() const { return int(m_store.size()); }

    // From the state, the rows before limit (and the report footer when atEnd), or up to the
    // end of page target; with target -1 noting where every page starts, its rows, the groups.
    void layOut(const Resume &from, int target, int limit, bool atEnd);
    void continuePass(bool atEnd);
    Resume resumeAt(int row) const;
    void startPage(bool columnHeader);
    void finishPage();
    bool fits(double height) const;
    void makeRoom(double height, bool columnHeader);
    void place(const Band &band, const Context &context);
    QString resolve(const TextPiece &piece, const Context &context) const;
    static QString fitted(QString text, const DrawItem &item, bool upperCase);
    ado::Variant fieldValue(const TextPiece &piece, const Context &context) const;
    ado::Variant mainValue(int row, int column) const;
    double sum(int column, int first, int last) const;
    const PrefixSums *prefixSumsOf(int column) const;
    Context contextAt(int row) const;

    const ReportTemplate &m_report;
    QList<ado::Recordset> m_tables;
    const QList<int> m_lateTables;
    const QStringList m_mainFields;
    const QList<ado::Variant> m_parameters;
    const QString m_title;

    QHash<std::pair<int, QString>, int> m_columns; // (table, name as the template writes it)
    QHash<const TextPiece *, int> m_pieceColumns;  // the same per piece, looked up row after row
    QList<int> m_groupColumns;
    QList<int> m_slots; // per main column: its place in the stored rows, -1 when not kept
    ReportRowStore m_store;
    QList<ado::Variant> m_previousGroups; // the group values of the last row in
    QList<int> m_breaks;                  // per row: the outermost group level that opens
    QList<QList<Run>> m_runs;             // per group level, in row order
    // Per summed column: the sum of the rows before each row, in millionths, so that sums of
    // amounts are exact (whole cents stay whole) however many rows they cover. A list, as
    // every row adds to each of these few.
    QList<PrefixSums> m_prefixSums;
    mutable QHash<const TextPiece *, QString> m_parameterTexts;

    // Worked out as the rows come.
    QList<Resume> m_starts; // per page: the state to lay it out from
    QList<Run> m_pageRows;  // detail rows on each page; first > last when none
    QList<GroupIndexEntry> m_groups;
    Resume m_pass;    // where the pass goes on from
    int m_placed = 0; // the rows the pass has placed
    bool m_finished = false;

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
