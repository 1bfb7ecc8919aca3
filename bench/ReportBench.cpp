// The unit's visits and income reports on generated data (SQLite): 10,000 visits in a year and
// 50,000 posted charge lines a year for four years, so the income report runs on 50,000 rows
// (one year) and on 200,000 (all four). Each is timed from opening the template to the last page
// painted (to a screen-sized image, and to a PDF file), and to the first page on screen (open,
// read, lay out, paint page 1); the PDF and the first page also give the process's peak memory
// while they ran. Beside them, the floor: a plain QPdfWriter loop drawing the same glyph runs.
// The income report's first page and its engine floor are also timed on the same data in a
// throw-away PostgreSQL cluster, generated when the first of them runs.
#include "hospitaldb/HospitalDatabases.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Transaction.h"
#include "platform/report/ReportApplication.h"
#include "platform/report/ReportDatabase.h"
#include "platform/report/ReportDatabaseTable.h"
#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportFonts.h"
#include "platform/report/ReportPainter.h"
#include "platform/report/ReportParameterField.h"
#include "platform/report/TemplateReader.h"
#include "support/TempDatabase.h"

#include <QApplication>
#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTextLayout>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int Patients = 400;
constexpr int Visits = 10000;
constexpr int ChargesAYear = 50000;
constexpr int Years = 4;
constexpr int Days = 365;
const QDate firstDay(2025, 1, 1);

std::unique_ptr<QTemporaryDir> folder;
// The hospital the report being timed reads, SQLite's unless a PostgreSQL benchmark runs.
QString connectionString;
QString sqliteConnectionString;
std::unique_ptr<testsupport::TempDatabase> postgres;

QString timeOfDay(int minutes)
{
    return u"%1:%2:00"_s.arg(7 + minutes / 60 % 12, 2, 10, QChar(u'0')).arg(minutes % 60, 2, 10, QChar(u'0'));
}

void generate(ado::Connection &c)
{
    ado::Transaction transaction(c);
    c.Execute(
        u"INSERT INTO PATIENT_DATA.tbHospitalInfo (Company, address1, Title, TinNo, MtsServerName) VALUES "
        u"(?, ?, ?, ?, ?)"_s,
        {u"Bench General Hospital"_s, u"1 Bench Road"_s, u"Peritoneal Dialysis Unit"_s, u"000"_s, u""_s});
    const QStringList last{u"Santos"_s, u"Reyes"_s, u"Cruz"_s, u"Bautista"_s, u"Garcia"_s, u"Mendoza"_s};
    const QStringList first{u"Maria"_s, u"Jose"_s, u"Ana"_s, u"Pedro"_s, u"Luz"_s, u"Ramon"_s, u"Carmen"_s};
    for (int i = 0; i < Patients; ++i) {
        const QString hospNum = QString::number(3000000 + i);
        const QString idNum = QString::number(600000 + i) + u'B';
        c.Execute(
            u"INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName, MiddleName, Sex) VALUES "
            u"(?, ?, ?, ?, ?)"_s,
            {hospNum, last[i % last.size()], first[i % first.size()], u"Lim"_s, i % 2 ? u"M"_s : u"F"_s});
        c.Execute(
            u"INSERT INTO PATIENT_DATA.tbOutPatient (IdNum, HospNum, PatientType, AdmDate) VALUES (?, ?, ?, ?)"_s,
            {idNum, hospNum, u"O"_s, u"2025-01-01 08:00:00"_s});
        c.Execute(u"INSERT INTO CLINICAL_AREA.tbVEKUPatient (VEKUNum, HospNum, IdNum, ChronicPDType, Status, "
                  u"RegisteredDate, UpdatedDate) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                  {u"%1"_s.arg(i + 1, 6, 10, QChar(u'0')), hospNum, idNum, i % 3 ? u"CIPD-C"_s : u"NIPD"_s,
                   u"Active"_s, u"2025-01-01 08:00:00"_s, u"2025-01-01 08:00:00"_s});
    }
    for (int k = 0; k < Visits; ++k) {
        const int patient = k % Patients;
        const QString day = firstDay.addDays(k * Days / Visits).toString(Qt::ISODate);
        c.Execute(
            u"INSERT INTO CLINICAL_AREA.tbVEKULogBook (IdNum, HospNum, VEKUNum, TransDate, EntryType, BP, "
            u"Weight, Remarks, UserID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {QString::number(600000 + patient) + u'B', QString::number(3000000 + patient),
             u"%1"_s.arg(patient + 1, 6, 10, QChar(u'0')), day + u' ' + timeOfDay(k % 27 * 17),
             k < Patients ? u"R"_s : u"V"_s, u"130/80"_s, u"58 kg"_s, u"Routine review"_s, u"1001"_s});
    }
    const QStringList departments{u"CY"_s, u"MD"_s, u"PH"_s, u"CS"_s};
    const QStringList items{u"PD unit consultation"_s, u"Professional fee"_s,
                            u"Epoetin alfa 4000 IU injection"_s, u"PD solution 1.5% dextrose 2 L bag"_s};
    for (int k = 0; k < ChargesAYear * Years; ++k) {
        const int patient = k / 4 % Patients;
        const QString day = firstDay.addYears(k / ChargesAYear)
                                .addDays(k % ChargesAYear * Days / ChargesAYear)
                                .toString(Qt::ISODate);
        const double quantity = 1 + k % 5;
        const double amount = quantity * (100 + k % 7 * 50);
        const double discount = k % 3 == 0 ? amount * 0.2 : 0;
        c.Execute(
            u"INSERT INTO CLINICAL_AREA.tbVEKUCharges (ChargeSlipNo, IdNum, HospNum, DeptCode, ItemCode, "
            u"Description, Quantity, Amount, Discount, NetAmount, UserID, TransDate) "
            u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {u"C%1D"_s.arg(k / 4 + 1), QString::number(600000 + patient) + u'B',
             QString::number(3000000 + patient), departments[k % 4], u"IT%1"_s.arg(k % 4), items[k % 4],
             quantity, amount, discount, amount - discount, u"1001"_s,
             day + u' ' + timeOfDay(k / 4 % 53 * 11)});
    }
    transaction.commit();
}

void fillHospital(const QString &place)
{
    ado::Connection connection;
    connection.Open(place);
    hospitaldb::createOrUpgrade(connection);
    generate(connection);
    if (connection.engine() == ado::ConnectionString::Engine::Postgres)
        connection.Execute(u"VACUUM ANALYZE CLINICAL_AREA.tbVEKUCharges"_s);
}

void openHospital()
{
    folder = std::make_unique<QTemporaryDir>();
    hospitaldb::registerProcedures();
    sqliteConnectionString = u"Engine=SQLite;Data Folder="_s + folder->path();
    fillHospital(sqliteConnectionString);
    connectionString = sqliteConnectionString;
}

// The hospital of the engine asked for while a benchmark runs, made the first time it is asked
// for; SQLite's again after.
class OnEngine
{
public:
    explicit OnEngine(bool onPostgres)
    {
        if (onPostgres && !postgres) {
            postgres = std::make_unique<testsupport::TempDatabase>(ado::ConnectionString::Engine::Postgres);
            fillHospital(postgres->connectionString());
        }
        connectionString = onPostgres ? postgres->connectionString() : sqliteConnectionString;
    }
    ~OnEngine() { connectionString = sqliteConnectionString; }
    OnEngine(const OnEngine &) = delete;
    OnEngine &operator=(const OnEngine &) = delete;
};

// As the program opens a report: the title, every table logged on, the values by position.
std::shared_ptr<report::ReportDocument> open(const QString &file, const QList<ado::Variant> &values)
{
    report::ReportApplication application;
    application.setConnectionString(connectionString);
    auto document = application.OpenReport(QStringLiteral(VEKU_REPORTS_DIR) + u'/' + file, 1);
    document->setReportTitle(u"Bench General Hospital"_s);
    for (report::ReportDatabaseTable *table : document->Database().Tables())
        table->SetLogOnInfo(u"localhost"_s, u"CLINICAL_AREA"_s, QString(), QString());
    const QList<report::ReportParameterField *> fields = document->ParameterFields();
    for (int i = 0; i < fields.size() && i < values.size(); ++i)
        fields[i]->AddCurrentValue(values[i]);
    return document;
}

// A page as the viewer shows it: laid out when shown, A4 at the screen's 96 dots an inch.
void paintPage(report::ReportDocument &document, int page, QImage &image)
{
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(image.logicalDpiX() / 25.4, image.logicalDpiY() / 25.4);
    report::ReportPainter::paint(painter, document.page(page), document.shapedText());
}

// The process's resident memory at its peak since the last reset, and now, in MB (Linux).
double memoryMB(const char *key)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}

// Starts the peak over from the memory in use now, given back what an earlier run freed.
void resetPeak()
{
    malloc_trim(0);
    QFile clear(u"/proc/self/clear_refs"_s);
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

struct PeakMemory
{
    PeakMemory()
    {
        resetPeak();
        before = memoryMB("VmRSS:");
    }
    void report(benchmark::State &state) const
    {
        const double peak = memoryMB("VmHWM:");
        state.counters["peak_MB"] = peak;
        state.counters["added_MB"] = peak - before;
    }
    double before = 0;
};

const QList<ado::Variant> visitValues{u"01/01/2025"_s, u"12/31/2025"_s, u"Bench General Hospital"_s,
                                      u"1 Bench Road"_s, u"Bench Nurse"_s};

// 50,000 rows for one year, 200,000 for the four.
QList<ado::Variant> incomeValues(int rows)
{
    const int years = rows / ChargesAYear;
    return {u"01/01/2025"_s, u"12/31/%1"_s.arg(2025 + years - 1)};
}

void allPages(benchmark::State &state, const QString &file, const QList<ado::Variant> &values)
{
    QImage image(794, 1123, QImage::Format_ARGB32_Premultiplied);
    int pageCount = 0;
    for (auto _ : state) {
        const auto document = open(file, values);
        pageCount = document->pageCount();
        for (int page = 0; page < pageCount; ++page)
            paintPage(*document, page, image);
    }
    state.counters["pages"] = pageCount;
}

void pdfFile(benchmark::State &state, const QString &file, const QList<ado::Variant> &values)
{
    const QString path = folder->filePath(u"bench.pdf"_s);
    const PeakMemory peak;
    for (auto _ : state)
        open(file, values)->exportPdf(path);
    peak.report(state);
    state.counters["pdf_kB"] = double(QFileInfo(path).size()) / 1024;
}

void firstPage(benchmark::State &state, const QString &file, const QList<ado::Variant> &values)
{
    QImage image(794, 1123, QImage::Format_ARGB32_Premultiplied);
    const PeakMemory peak;
    for (auto _ : state) {
        // As the viewer shows it: the rows read until page one is worked out, the rest later.
        const auto document = open(file, values);
        document->beginLayout();
        while (document->pagesReady() == 0 && document->layOutMore()) {
        }
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.scale(image.logicalDpiX() / 25.4, image.logicalDpiY() / 25.4);
        report::ReportPainter::paint(painter, document->pageSoFar(0), document->shapedText());
    }
    peak.report(state);
}

// The report's pages as glyph runs shaped for the PDF (one run per font and page), with its rules.
struct ShapedPage
{
    QList<QLineF> lines;
    QList<QRectF> boxes;
    QList<QGlyphRun> runs;
};

QList<ShapedPage> shapeForPdf(const report::ReportPages &pages)
{
    QBuffer scratch;
    scratch.open(QIODevice::WriteOnly);
    QPdfWriter device(&scratch);
    device.setResolution(1200);
    const double scale = device.logicalDpiY() / 25.4;
    QHash<std::pair<QString, double>, QFont> fonts;
    QList<ShapedPage> shaped;
    for (const report::ReportPage &page : pages.pages) {
        ShapedPage out;
        QHash<QRawFont, std::pair<QList<quint32>, QList<QPointF>>> byFont;
        for (const report::DrawItem &item : page.items) {
            if (item.kind == report::DrawItem::Kind::Line) {
                out.lines.append(item.line);
            } else if (item.kind == report::DrawItem::Kind::Box) {
                out.boxes.append(item.rect);
            } else if (!item.text.isEmpty()) {
                const QFont font = report::ReportFonts::font(item.font, item.font.size);
                QTextLayout layout(item.text, font, &device);
                layout.beginLayout();
                QTextLine line = layout.createLine();
                line.setLineWidth(0x01000000);
                layout.endLayout();
                const QRectF rect = QTransform::fromScale(scale, scale).mapRect(item.rect);
                double x = rect.x();
                if (item.alignment & Qt::AlignRight)
                    x += rect.width() - line.horizontalAdvance();
                else if (item.alignment & Qt::AlignHCenter)
                    x += (rect.width() - line.horizontalAdvance()) / 2;
                const QPointF origin(x, rect.y() + (rect.height() - line.ascent() - line.descent()) / 2);
                for (const QGlyphRun &run : layout.glyphRuns()) {
                    auto &[glyphs, positions] = byFont[run.rawFont()];
                    glyphs.append(run.glyphIndexes());
                    for (const QPointF &position : run.positions())
                        positions.append(origin + position);
                }
            }
        }
        for (auto it = byFont.cbegin(); it != byFont.cend(); ++it) {
            QGlyphRun run;
            run.setRawFont(it.key());
            run.setGlyphIndexes(it.value().first);
            run.setPositions(it.value().second);
            out.runs.append(run);
        }
        shaped.append(out);
    }
    return shaped;
}

// The floor: nothing but QPdfWriter drawing the report's glyph runs and rules, page by page.
void pdfFloor(benchmark::State &state, const QString &file, const QList<ado::Variant> &values)
{
    report::PageSetup paper;
    QList<ShapedPage> shaped;
    {
        const auto document = open(file, values);
        paper = document->pages().page;
        shaped = shapeForPdf(document->pages());
    }
    const QString path = folder->filePath(u"floor.pdf"_s);
    for (auto _ : state) {
        QPdfWriter writer(path);
        writer.setResolution(1200);
        writer.setTitle(u"Bench General Hospital"_s);
        writer.setCreator(u"vekutherm"_s);
        writer.setPageLayout(report::ReportPainter::pageLayout(paper));
        QPainter painter(&writer);
        painter.setRenderHint(QPainter::Antialiasing);
        const double scale = writer.logicalDpiY() / 25.4;
        for (int page = 0; page < shaped.size(); ++page) {
            if (page > 0)
                writer.newPage();
            painter.setTransform(QTransform::fromScale(scale, scale));
            painter.setPen(QPen(Qt::black, 0.25, Qt::SolidLine, Qt::FlatCap));
            for (const QLineF &line : shaped[page].lines)
                painter.drawLine(line);
            for (const QRectF &box : shaped[page].boxes)
                painter.drawRect(box);
            painter.resetTransform();
            painter.setPen(Qt::black);
            for (const QGlyphRun &run : shaped[page].runs)
                painter.drawGlyphRun(QPointF(0, 0), run);
        }
    }
    state.counters["pages"] = double(shaped.size());
    state.counters["pdf_kB"] = double(QFileInfo(path).size()) / 1024;
}

void BM_VisitsReport_AllPages(benchmark::State &state)
{
    allPages(state, u"VEKUVisits.rpt"_s, visitValues);
}
void BM_VisitsReport_Pdf(benchmark::State &state)
{
    pdfFile(state, u"VEKUVisits.rpt"_s, visitValues);
}
void BM_VisitsReport_FirstPage(benchmark::State &state)
{
    firstPage(state, u"VEKUVisits.rpt"_s, visitValues);
}
void BM_IncomeReport_AllPages(benchmark::State &state)
{
    allPages(state, u"Incomereport.rpt"_s, incomeValues(int(state.range(0))));
}
void BM_IncomeReport_Pdf(benchmark::State &state)
{
    pdfFile(state, u"Incomereport.rpt"_s, incomeValues(int(state.range(0))));
}
void BM_IncomeReport_PdfFloor(benchmark::State &state)
{
    pdfFloor(state, u"Incomereport.rpt"_s, incomeValues(int(state.range(0))));
}
void BM_IncomeReport_FirstPage(benchmark::State &state)
{
    const OnEngine engine(state.range(1) != 0);
    firstPage(state, u"Incomereport.rpt"_s, incomeValues(int(state.range(0))));
}

// The engine's part of the first page: every table of the report read as far as page one needs
// it (the main table's first row; whole for the others but those only the report footer
// shows), on a connection already open.
void BM_IncomeReport_FirstRowFloor(benchmark::State &state)
{
    const OnEngine engine(state.range(1) != 0);
    const report::ReportTemplate report =
        report::TemplateReader::read(QStringLiteral(VEKU_REPORTS_DIR) + u"/Incomereport.rpt"_s);
    // The dates of incomeValues as the report binds them.
    const int years = int(state.range(0)) / ChargesAYear;
    const QList<ado::Variant> values{u"2025-01-01"_s, u"%1-12-31"_s.arg(2025 + years - 1)};
    const QList<int> footerTables = report::ReportDataSource::footerTables(report);
    ado::Connection connection;
    connection.Open(connectionString);
    for (auto _ : state) {
        for (int i = 0; i < report.tables.size(); ++i) {
            if (footerTables.contains(i))
                continue;
            const report::TableDefinition &table = report.tables.at(i);
            QList<ado::Variant> arguments;
            for (int parameter : table.bindings)
                arguments.append(values.value(parameter));
            QList<QList<ado::Variant>> rows;
            const std::unique_ptr<ado::RowReader> reader = connection.OpenReader(table.command, arguments);
            while (reader->read(i == report.mainTable ? 1 : 500, rows) && i != report.mainTable) {
            }
            benchmark::DoNotOptimize(rows);
        }
    }
}

// The memory figures come from the first run of each, before the process holds anything bigger.
// The second argument is the engine: 0 SQLite, 1 PostgreSQL.
BENCHMARK(BM_IncomeReport_FirstPage)
    ->ArgsProduct({{50000, 200000}, {0, 1}})
    ->ArgNames({"rows", "postgres"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IncomeReport_FirstRowFloor)
    ->ArgsProduct({{50000, 200000}, {0, 1}})
    ->ArgNames({"rows", "postgres"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IncomeReport_Pdf)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IncomeReport_PdfFloor)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IncomeReport_AllPages)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VisitsReport_AllPages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VisitsReport_Pdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VisitsReport_FirstPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    openHospital();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    postgres.reset();
    folder.reset();
    return 0;
}
