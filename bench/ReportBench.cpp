// The unit's visits and income reports on a generated year (SQLite): 10,000 visits and 50,000
// posted charge lines. Each is timed from opening the template to the last page painted (to a
// screen-sized image, and to PDF), and to the first page on screen (open, lay out, paint page 1).
#include "hospitaldb/HospitalDatabases.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Transaction.h"
#include "platform/report/ReportApplication.h"
#include "platform/report/ReportDatabase.h"
#include "platform/report/ReportDatabaseTable.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPainter.h"
#include "platform/report/ReportParameterField.h"

#include <QApplication>
#include <QDate>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int Patients = 400;
constexpr int Visits = 10000;
constexpr int Charges = 50000;
constexpr int Days = 365;
const QDate firstDay(2025, 1, 1);

std::unique_ptr<QTemporaryDir> folder;
QString connectionString;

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
    for (int k = 0; k < Charges; ++k) {
        const int patient = k / 4 % Patients;
        const QString day = firstDay.addDays(k * Days / Charges).toString(Qt::ISODate);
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

void openHospital()
{
    folder = std::make_unique<QTemporaryDir>();
    hospitaldb::registerProcedures();
    connectionString = u"Engine=SQLite;Data Folder="_s + folder->path();
    ado::Connection connection;
    connection.Open(connectionString);
    hospitaldb::createOrUpgrade(connection);
    generate(connection);
}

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

// A page as the viewer shows it: A4 at the screen's 96 dots an inch.
void paintPage(const report::ReportPages &pages, int page, QImage &image)
{
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(image.logicalDpiX() / 25.4, image.logicalDpiY() / 25.4);
    report::ReportPainter::paint(painter, pages, page);
}

const QList<ado::Variant> visitValues{u"01/01/2025"_s, u"12/31/2025"_s, u"Bench General Hospital"_s,
                                      u"1 Bench Road"_s, u"Bench Nurse"_s};
const QList<ado::Variant> incomeValues{u"01/01/2025"_s, u"12/31/2025"_s};

void allPages(benchmark::State &state, const QString &file, const QList<ado::Variant> &values)
{
    QImage image(794, 1123, QImage::Format_ARGB32_Premultiplied);
    int pageCount = 0;
    for (auto _ : state) {
        const auto document = open(file, values);
        const report::ReportPages &pages = document->pages();
        for (int page = 0; page < pages.pages.size(); ++page)
            paintPage(pages, page, image);
        pageCount = int(pages.pages.size());
    }
    state.counters["pages"] = pageCount;
}

void allPagesPdf(benchmark::State &state, const QString &file, const QList<ado::Variant> &values)
{
    qsizetype bytes = 0;
    for (auto _ : state)
        bytes = open(file, values)->toPdf().size();
    state.counters["pdf_kB"] = double(bytes) / 1024;
}

void firstPage(benchmark::State &state, const QString &file, const QList<ado::Variant> &values)
{
    QImage image(794, 1123, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        const auto document = open(file, values);
        paintPage(document->pages(), 0, image);
    }
}

void BM_VisitsReport_AllPages(benchmark::State &state)
{
    allPages(state, u"VEKUVisits.rpt"_s, visitValues);
}
void BM_VisitsReport_AllPagesPdf(benchmark::State &state)
{
    allPagesPdf(state, u"VEKUVisits.rpt"_s, visitValues);
}
void BM_VisitsReport_FirstPage(benchmark::State &state)
{
    firstPage(state, u"VEKUVisits.rpt"_s, visitValues);
}
void BM_IncomeReport_AllPages(benchmark::State &state)
{
    allPages(state, u"Incomereport.rpt"_s, incomeValues);
}
void BM_IncomeReport_AllPagesPdf(benchmark::State &state)
{
    allPagesPdf(state, u"Incomereport.rpt"_s, incomeValues);
}
void BM_IncomeReport_FirstPage(benchmark::State &state)
{
    firstPage(state, u"Incomereport.rpt"_s, incomeValues);
}

BENCHMARK(BM_VisitsReport_AllPages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VisitsReport_AllPagesPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VisitsReport_FirstPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IncomeReport_AllPages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IncomeReport_AllPagesPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IncomeReport_FirstPage)->Unit(benchmark::kMillisecond);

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
    folder.reset();
    return 0;
}
