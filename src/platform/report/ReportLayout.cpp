/*
 * Breaks a report into pages while its rows still arrive, and builds the drawing items of one page
 * on request. One walk, layOut, does both: as the pass (target -1) it adds up band heights and
 * records page starts, page rows and group positions; for a page it replays from the recorded
 * start and makes items until that page's footer is placed. Both must take the same breaks, so no
 * height or break may depend on the target. Late tables have to be in before the page with the
 * report footer is built.
 */
#include "platform/report/ReportLayout.h"

#include "platform/ado/Convert.h"
#include "platform/base/Error.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportFonts.h"
#include "platform/report/ValueFormatter.h"

#include <algorithm>
#include <cmath>

namespace report {

namespace {

// Room for floating-point rounding when band heights add up to exactly the space left, in the
// page's millimetres.
constexpr double slack = 0.001;

// Sums are kept as whole millionths, so adding and subtracting them is exact: 0.1 and 0.2 become
// 100000 and 200000, and their sum comes back as 0.3.
constexpr double Millionths = 1e6;

qint64 inMillionths(double value)
{
    return std::llround(value * Millionths);
}

QString totalText(double value, const QString &format)
{
    return format.isEmpty() ? ado::convert::numberText(value) : ValueFormatter::number(value, format);
}

} // namespace

// resolveColumns needs the tables and main field names in place. A run index of -1 means that no
// group has opened at that level.
ReportLayout::ReportLayout(const ReportTemplate &report, QList<ado::Recordset> tables, QStringList mainFields,
                           QList<ado::Variant> parameters, QString title, QList<int> lateTables)
    : m_report(report), m_tables(std::move(tables)), m_lateTables(std::move(lateTables)),
      m_mainFields(std::move(mainFields)), m_parameters(std::move(parameters)), m_title(std::move(title))
{
    resolveColumns();
    m_runs.resize(m_report.groups.size());
    m_currentRun.fill(-1, m_report.groups.size());
    m_pass = resumeAt(0);
}

const QStringList &ReportLayout::fieldNames(int table) const
{
    return table == m_report.mainTable ? m_mainFields : m_tables[table].fieldNames();
}

int ReportLayout::resolveColumn(int table, const QString &name, int line)
{
    const QStringList &names = fieldNames(table);
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) {
            m_columns.insert({table, name}, i);
            return i;
        }
    const QString where = line > 0 ? QStringLiteral("line %1: ").arg(line) : QString();
    throw base::Error(errors::TemplateMalformed,
                      QStringLiteral("%1: %2table '%3' has no column '%4'")
                          .arg(m_report.fileName, where, m_report.tables[table].name, name));
}

// Looks the columns up before any row arrives and decides which main columns are stored. m_slots
// maps a query column to its place in the store: columns 4, 1 and 4 again give slot 0 to column 4
// and slot 1 to column 1, and the others stay at -1.
void ReportLayout::resolveColumns()
{
    QList<int> kept;
    const auto keep = [&](int column) {
        if (m_slots.size() <= column)
            m_slots.resize(column + 1, -1);
        if (m_slots[column] < 0) {
            m_slots[column] = int(kept.size());
            kept.append(column);
        }
    };
    for (const GroupDefinition &group : m_report.groups)
        m_groupColumns.append(resolveColumn(m_report.mainTable, group.field, 0));
    for (const int column : std::as_const(m_groupColumns))
        keep(column);
    for (const Band *band : m_report.bands())
        for (const TemplateItem &item : band->items)
            for (const TextPiece &piece : item.pieces) {
                if (piece.kind != TextPiece::Kind::Field && piece.kind != TextPiece::Kind::Sum)
                    continue;
                // A late table has not been read, so its field names are not known yet;
                // addLateTables looks them up.
                if (m_lateTables.contains(piece.table))
                    continue;
                const int at = resolveColumn(piece.table, piece.name, piece.line);
                // Keyed by the piece's address, so the template's pieces must not move while this
                // object lives.
                m_pieceColumns.insert(&piece, at);
                // A sum needs only running totals, one list per column, so its column is not
                // stored for its sake. The leading 0 is the total before the first row.
                if (piece.kind == TextPiece::Kind::Sum) {
                    if (!prefixSumsOf(at))
                        m_prefixSums.append(PrefixSums{at, {0}});
                } else if (piece.table == m_report.mainTable) {
                    keep(at);
                }
            }
    m_store = ReportRowStore(kept);
}

void ReportLayout::addLateTables(const QList<ado::Recordset> &tables)
{
    for (const int table : m_lateTables)
        m_tables[table] = tables.value(table);
    for (const Band *band : m_report.bands())
        for (const TemplateItem &item : band->items)
            for (const TextPiece &piece : item.pieces)
                if (piece.kind == TextPiece::Kind::Field && m_lateTables.contains(piece.table))
                    m_pieceColumns.insert(&piece, resolveColumn(piece.table, piece.name, piece.line));
}

int ReportLayout::column(int table, const QString &name) const
{
    return m_columns.value({table, name}, -1);
}

int ReportLayout::column(const TextPiece &piece) const
{
    return m_pieceColumns.value(&piece, -1);
}

// Records for each row the outermost group level it opens, then extends the runs and running
// totals. With two levels, (A, x) followed by (A, y) opens level 1; (B, y) after that opens level
// 0 and with it level 1, though y has not changed.
void ReportLayout::addRows(const QList<QList<ado::Variant>> &rows)
{
    const int levels = int(m_report.groups.size());
    for (const QList<ado::Variant> &values : rows) {
        const int row = rowCount();
        int opens = 0;
        if (row > 0) {
            opens = levels;
            for (int level = 0; level < levels; ++level)
                if (!(values.value(m_groupColumns[level]) == m_previousGroups[level])) {
                    opens = level;
                    break;
                }
        }
        m_previousGroups.clear();
        for (const int column : std::as_const(m_groupColumns))
            m_previousGroups.append(values.value(column));
        m_breaks.append(opens);
        for (int level = opens; level < levels; ++level)
            m_runs[level].append({row, row});
        for (int level = 0; level < levels; ++level)
            m_runs[level].last().last = row;
        // sums[i] is the total of the first i rows: values 1.5 and 2 give 0, 1500000 and 3500000.
        for (PrefixSums &prefix : m_prefixSums)
            prefix.sums.append(prefix.sums.constLast() +
                               inMillionths(values.value(prefix.column).toDouble()));
        m_store.append(values);
    }
    // A row's footers depend on the row after it: the last one in waits for the next batch.
    continuePass(false);
}

void ReportLayout::finish()
{
    if (!m_finished)
        continuePass(true);
}

// After a first batch of 500 rows this places rows 0 to 498, and row 499 waits. At the end it runs
// even without new rows, because the report footer and last page footer are still due.
void ReportLayout::continuePass(bool atEnd)
{
    const int limit = atEnd ? rowCount() : rowCount() - 1;
    if (limit <= m_placed && !atEnd)
        return;
    m_finished = atEnd;
    layOut(m_pass, -1, limit, atEnd);
    m_placed = limit;
    // page() overwrites the working members, so the pass keeps its own copy to go on from.
    m_pass = resumeAt(limit);
}

ReportPage ReportLayout::page(int index)
{
    if (index < 0 || index >= pagesReady())
        return {};
    layOut(m_starts[index], index, m_placed, m_finished);
    return std::exchange(m_page, ReportPage());
}

ReportPages ReportLayout::run()
{
    ReportPages pages;
    pages.page = m_report.page;
    pages.title = m_title;
    pages.groups = m_groups;
    pages.pages.reserve(pageCount());
    for (int index = 0; index < pageCount(); ++index)
        pages.pages.append(page(index));
    return pages;
}

ReportLayout::Resume ReportLayout::resumeAt(int row) const
{
    return {row, m_pageIndex, m_y, m_bodyOnPage, m_currentRun, m_nextRow, m_lastRow};
}

// Lays out the rows from from.row up to but excluding limit, starting in the given state. The last
// page is left open when more rows may come; only atEnd adds the report footer and closes it.
void ReportLayout::layOut(const Resume &from, int target, int limit, bool atEnd)
{
    m_target = target;
    m_done = false;
    m_pageIndex = from.page;
    m_y = from.y;
    m_bodyOnPage = from.bodyOnPage;
    m_currentRun = from.runs;
    m_nextRow = from.nextRow;
    m_lastRow = from.lastRow;
    const int count = rowCount();
    const int levels = int(m_report.groups.size());

    if (m_pageIndex < 0)
        startPage(true);
    for (int row = from.row; row < limit && !m_done; ++row) {
        // Taken before the run numbers go up: a page opened by this row is replayed from here, on
        // an earlier page, and meets the same break again.
        m_rowStart = resumeAt(row);
        const int opens = breakLevel(row);
        const int closes = row + 1 < count ? breakLevel(row + 1) : 0;
        for (int level = opens; level < levels; ++level)
            ++m_currentRun[level];

        // The headers that open here, the row, and the footers that close after it go together.
        double chain = m_report.detail.height;
        for (int level = opens; level < levels; ++level)
            chain += m_report.groups[level].header.height;
        for (int level = closes; level < levels; ++level)
            chain += m_report.groups[level].footer.height;
        // With an inner header of 8, a detail of 5 and an inner footer of 6 the chain is 19, so 15
        // left means a new page. A page without body is kept, since a fresh one would offer no
        // more room; the bands then break one by one.
        if (!fits(chain) && m_bodyOnPage) {
            finishPage();
            startPage(true);
        }

        const Context context = contextAt(row);
        for (int level = opens; level < levels; ++level) {
            const Band &header = m_report.groups[level].header;
            makeRoom(header.height, true);
            // Only the pass records groups, or each page built would add them again. It does so
            // after makeRoom, when page and position are final.
            if (m_target < 0)
                m_groups.append(
                    {level, ado::convert::text(mainValue(row, m_groupColumns[level])), m_pageIndex, m_y});
            place(header, context);
        }
        makeRoom(m_report.detail.height, true);
        if (m_target < 0) {
            Run &onPage = m_pageRows.last();
            if (onPage.first > onPage.last)
                onPage.first = row;
            onPage.last = row;
        }
        place(m_report.detail, context);
        m_lastRow = row;
        // From here on a new page takes its header values from the next row, while the page footer
        // keeps those of this one.
        m_nextRow = row + 1;
        for (int level = levels - 1; level >= closes; --level) {
            const Band &footer = m_report.groups[level].footer;
            makeRoom(footer.height, true);
            place(footer, context);
        }
    }
    if (m_done || !atEnd)
        return;
    // A page opened by the report footer is replayed from past the last row, so the loop is
    // skipped.
    m_rowStart = resumeAt(count);
    if (m_report.reportFooter.present) {
        makeRoom(m_report.reportFooter.height, false);
        place(m_report.reportFooter, contextAt(count - 1));
    }
    finishPage();
}

// Clamps the row, since m_nextRow is one past the end after the last row; -1 stands for a report
// without rows.
ReportLayout::Context ReportLayout::contextAt(int row) const
{
    Context context;
    const int count = rowCount();
    context.row = count == 0 ? -1 : std::clamp(row, 0, count - 1);
    context.runs = m_currentRun;
    return context;
}

void ReportLayout::startPage(bool columnHeader)
{
    ++m_pageIndex;
    if (m_target < 0) {
        // The first page starts from nothing; the others from the row whose bands open them.
        m_starts.append(m_pageIndex == 0 ? Resume{0, -1, 0, false, m_currentRun, 0, -1} : m_rowStart);
        m_pageRows.append(Run{0, -1});
    }
    m_y = m_report.page.top;
    m_bodyOnPage = false;
    // When present, the report header counts as body, so a first chain that does not fit below it
    // moves to page two.
    if (m_pageIndex == 0)
        place(m_report.reportHeader, contextAt(0));
    place(m_report.pageHeader, contextAt(m_nextRow));
    if (columnHeader)
        place(m_report.columnHeader, contextAt(m_nextRow));
}

void ReportLayout::finishPage()
{
    m_y = m_report.page.height - m_report.page.bottom - m_report.pageFooter.height;
    // A page closed before any row was placed takes its values from the row to come.
    place(m_report.pageFooter, contextAt(m_lastRow >= 0 ? m_lastRow : m_nextRow));
    if (m_pageIndex == m_target)
        m_done = true;
}

// On a page 297 high with a bottom margin of 10 and a page footer of 7, bands may reach 280: at
// 275 a band of 5 fits and one of 6 does not.
bool ReportLayout::fits(double height) const
{
    const double footerTop = m_report.page.height - m_report.page.bottom - m_report.pageFooter.height;
    return m_y + height <= footerTop + slack;
}

// Breaks at most once, so a band taller than a fresh page is placed there as it is.
void ReportLayout::makeRoom(double height, bool columnHeader)
{
    if (fits(height))
        return;
    finishPage();
    startPage(columnHeader);
}

void ReportLayout::place(const Band &band, const Context &context)
{
    if (!band.present)
        return;
    // Working out the pages needs the heights only; the items are made for the page asked for.
    if (m_pageIndex == m_target && !m_done) {
        const QPointF origin(m_report.page.left, m_y);
        for (const TemplateItem &source : band.items) {
            DrawItem item;
            item.pen = source.pen;
            if (source.kind == TemplateItem::Kind::Line) {
                item.kind = DrawItem::Kind::Line;
                item.line = source.line.translated(origin);
            } else if (source.kind == TemplateItem::Kind::Box) {
                item.kind = DrawItem::Kind::Box;
                item.rect = source.rect.translated(origin);
            } else {
                item.kind = DrawItem::Kind::Text;
                item.rect = source.rect.translated(origin);
                item.font = source.font;
                item.alignment = source.alignment;
                QString text;
                for (const TextPiece &piece : source.pieces)
                    text += resolve(piece, context);
                item.text = fitted(std::move(text), item, source.upperCase);
            }
            m_page.items.append(std::move(item));
        }
    }
    // The height counts whether or not items were made, which keeps the pass and the replay in
    // step.
    m_y += band.height;
    if (band.kind != Band::Kind::PageHeader && band.kind != Band::Kind::ColumnHeader &&
        band.kind != Band::Kind::PageFooter)
        m_bodyOnPage = true;
}

QString ReportLayout::resolve(const TextPiece &piece, const Context &context) const
{
    switch (piece.kind) {
    case TextPiece::Kind::Literal:
        return piece.text;
    case TextPiece::Kind::Field:
        return ValueFormatter::format(fieldValue(piece, context), piece.numberFormat, piece.dateFormat);
    case TextPiece::Kind::Parameter: {
        // The same on every page: formatted once.
        const auto found = m_parameterTexts.constFind(&piece);
        if (found != m_parameterTexts.cend())
            return found.value();
        return m_parameterTexts
            .insert(&piece, ValueFormatter::format(m_parameters.value(piece.parameter), piece.numberFormat,
                                                   piece.dateFormat))
            .value();
    }
    case TextPiece::Kind::Title:
        return m_title;
    case TextPiece::Kind::PageNumber:
        return QString::number(m_pageIndex + 1);
    case TextPiece::Kind::PageCount:
        return m_finished ? QString::number(pageCount()) : QString();
    case TextPiece::Kind::Sum:
    case TextPiece::Kind::Count: {
        // The whole report by default; page and group scope narrow it, and 0 to -1 is an empty
        // range that gives zero.
        int first = 0;
        int last = rowCount() - 1;
        if (piece.scope == Scope::Report && !m_finished)
            return {};
        if (piece.scope == Scope::Page) {
            first = m_pageRows[m_pageIndex].first;
            last = m_pageRows[m_pageIndex].last;
        } else if (piece.scope == Scope::Group) {
            // m_runs is filled as rows arrive, so a group's header can already show the total of
            // the rows below it.
            const int run = context.runs.value(piece.groupLevel, -1);
            if (run < 0) {
                last = -1;
            } else {
                // Still open while rows may come that belong to it.
                if (!m_finished && run + 1 >= m_runs[piece.groupLevel].size())
                    return {};
                first = m_runs[piece.groupLevel][run].first;
                last = m_runs[piece.groupLevel][run].last;
            }
        }
        const double value = piece.kind == TextPiece::Kind::Count ? std::max(0, last - first + 1)
                                                                  : sum(column(piece), first, last);
        return totalText(value, piece.numberFormat);
    }
    }
    return {};
}

QString ReportLayout::fitted(QString text, const DrawItem &item, bool upperCase)
{
    // Upper case comes before measuring because it changes the width.
    if (upperCase)
        text = text.toUpper();
    return ReportFonts::elided(item.font, text, item.rect.width());
}

ado::Variant ReportLayout::fieldValue(const TextPiece &piece, const Context &context) const
{
    if (piece.table == m_report.mainTable)
        return mainValue(context.row, column(piece));
    // The other tables show their first row only; an empty one gives an empty value.
    const QList<QList<ado::Variant>> &rows = m_tables[piece.table].rows();
    if (rows.isEmpty())
        return {};
    return rows[0].value(column(piece));
}

ado::Variant ReportLayout::mainValue(int row, int column) const
{
    return m_store.value(row, column >= 0 && column < m_slots.size() ? m_slots[column] : -1);
}

// Rows 2 to 4 are prefix[5] - prefix[2]. The column must belong to a Sum piece, since only those
// have running totals.
double ReportLayout::sum(int column, int first, int last) const
{
    if (first > last)
        return 0;
    const QList<qint64> &prefix = prefixSumsOf(column)->sums;
    return static_cast<double>(prefix[last + 1] - prefix[first]) / Millionths;
}

const ReportLayout::PrefixSums *ReportLayout::prefixSumsOf(int column) const
{
    const auto found = std::find_if(m_prefixSums.cbegin(), m_prefixSums.cend(),
                                    [column](const PrefixSums &prefix) { return prefix.column == column; });
    return found == m_prefixSums.cend() ? nullptr : &*found;
}

} // namespace report
