/*
 * Shows the lines of one laboratory request in a grid and prints the same lines as fixed-width
 * text. The constructor only stores the data and sets up the frame; createControls builds the
 * widgets and Form_Load fills them, so the controls must exist before the load runs. The grid and
 * the printed page both take their cells from cellsOf, which keeps their columns alike. Print asks
 * m_printDialog for consent first and then lays out printText on the chosen printer.
 */
#include "his/LabResultsWindow.h"

#include "platform/controls/FlexGrid.h"
#include "platform/forms/ErrorGuard.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStringList>
#include <QTextDocument>
#include <QVBoxLayout>

namespace his {

namespace {

// Exam, test, result, unit, reference range.
QStringList cellsOf(const LabResultLine &line)
{
    // The grid headings, the column widths and the printed titles follow this order by index, so a
    // change here must be made in each of them.
    return {line.examName, line.testName, line.value, line.unit, line.referenceRange};
}

// Fills short text with blanks and, because of the last argument, cuts long text to the width:
// with width 10, "mg/dL" gains five blanks and a text of 12 characters loses its last two. Without
// the cut, one long name would push the later columns of its row to the right.
QString padded(const QString &text, int width)
{
    return text.leftJustified(width, QLatin1Char(' '), true);
}

} // namespace

LabResultsWindow::LabResultsWindow(LabPatient patient, QList<LabResultLine> lines, bool printIsDefault,
                                   QWidget *parent)
    : forms::Form(parent), m_patient(std::move(patient)), m_lines(std::move(lines)),
      m_printIsDefault(printIsDefault)
{
    setCaption(QStringLiteral("Laboratory Results"));
    resize(760, 480);
    setTitleBarClose([this] { cmdClose_Click(); });
    // Held as a function so that setPrintDialog can replace it; this default shows the system
    // dialog with the window as its parent.
    m_printDialog = [this](QPrinter &printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };
}

void LabResultsWindow::createControls()
{
    auto *patient = new QLabel(this);
    auto *request = new QLabel(this);
    auto *grid = new controls::FlexGrid(this);
    auto *print = new QPushButton(QStringLiteral("&Print"), this);
    auto *close = new QPushButton(QStringLiteral("&Close"), this);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(print);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(patient);
    layout->addWidget(request);
    layout->addWidget(grid, 1);
    layout->addLayout(buttons);

    // Form_Load and the click handlers reach the widgets through these members, not through the
    // locals, so each one must be assigned here.
    lblPatient = patient;
    lblRequest = request;
    grdResults = grid;
    cmdPrint = print;
    cmdClose = close;

    forms::connectGuarded(print, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    forms::connectGuarded(close, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

void LabResultsWindow::Form_Load()
{
    const LabPatient &p = m_patient;
    // One arg call with all the texts fills the places in a single pass, so a "%1" inside a
    // patient's name is not taken for a place to fill.
    lblPatient->setText(
        QStringLiteral("%1    Hosp. No.: %2    Adm. No.: %3    Room: %4    Age: %5    Sex: %6")
            .arg(p.patientName, p.hospitalNumber, p.idNumber, p.roomNumber, p.age, p.sex));
    lblRequest->setText(
        QStringLiteral("Request No.: %1    Charge Slip: %2").arg(p.requestNumber, p.chargeSlipNumber));

    controls::FlexGrid &grid = *grdResults;
    grid.setFormatString(QStringLiteral(" |<Exam |<Test |<Result |<Unit |<Reference Range"));
    grid.setColWidths({1, 2600, 2600, 1400, 1200, 2000});
    // One heading row plus at least one body row: three lines give 4 rows, and no lines still give
    // 2, leaving an empty row under the headings.
    grid.setRows(1 + static_cast<int>(std::max<qsizetype>(m_lines.size(), 1)));
    for (int i = 0; i < m_lines.size(); ++i) {
        const QStringList cells = cellsOf(m_lines.at(i));
        for (int col = 0; col < cells.size(); ++col)
            grid.setTextMatrix(i + 1, col + 1, cells.at(col));
    }
    grid.setEnabled(!m_lines.isEmpty());
    cmdPrint->setEnabled(!m_lines.isEmpty());
    // Exactly one button is the default. With no lines Print is disabled and Close takes Enter,
    // even when printIsDefault was asked for.
    cmdPrint->setDefault(m_printIsDefault && !m_lines.isEmpty());
    cmdClose->setDefault(!cmdPrint->isDefault());
}

QString LabResultsWindow::printText() const
{
    const LabPatient &p = m_patient;
    QStringList text{
        QStringLiteral("LABORATORY RESULTS"), QStringLiteral("Patient: %1").arg(p.patientName),
        QStringLiteral("Hosp. No.: %1  Adm. No.: %2  Room: %3  Age: %4  Sex: %5")
            .arg(p.hospitalNumber, p.idNumber, p.roomNumber, p.age, p.sex),
        QStringLiteral("Request No.: %1  Charge Slip: %2").arg(p.requestNumber, p.chargeSlipNumber),
        QString()};
    // Characters per column, one entry for each cell of cellsOf. With one blank after each column
    // a row takes up to 97 characters before the trailing blanks are trimmed.
    const QList<int> widths{26, 26, 12, 10, 18};
    const QStringList titles{QStringLiteral("Exam"), QStringLiteral("Test"), QStringLiteral("Result"),
                             QStringLiteral("Unit"), QStringLiteral("Reference Range")};
    const auto line = [&widths](const QStringList &cells) {
        QString row;
        for (int i = 0; i < cells.size(); ++i)
            row += padded(cells.at(i), widths.at(i)) + QLatin1Char(' ');
        return row.trimmed();
    };
    text << line(titles);
    for (const LabResultLine &result : m_lines)
        text << line(cellsOf(result));
    return text.join(QLatin1Char('\n'));
}

bool LabResultsWindow::cmdPrint_Click()
{
    QPrinter printer(QPrinter::HighResolution);
    // The name is set before the dialog runs, so the printer already carries it when the user is
    // asked.
    printer.setDocName(QStringLiteral("Laboratory Results %1").arg(m_patient.requestNumber));
    if (!m_printDialog(printer))
        return false;
    QTextDocument document;
    // The columns of printText are lined up with blanks, which works only in a font whose
    // characters are all equally wide.
    document.setDefaultFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    document.setPlainText(printText());
    document.print(&printer);
    return true;
}

void LabResultsWindow::cmdClose_Click()
{
    Unload();
}

} // namespace his
