// The services window's Clinical Summary tab: the patient's personal data, the confinement
// list and the summary of the selected stay.
#include "workspace/frmFinal.h"

#include "his/ConfinementComponent.h"
#include "his/ConfinementResultsComponent.h"
#include "his/CurrentUserComponent.h"
#include "his/PatientSearchComponent.h"
#include "platform/ado/Connection.h"
#include "platform/forms/Twips.h"
#include "program/modGlobals.h"
#include "workspace/ClinicalSummaryDocument.h"

#include <iterator>

using namespace Qt::StringLiterals;
using namespace modGlobals;
namespace twips = forms::twips;

namespace {

// Column 0 is blank; showClinicalSummary reads columns 1 to 3 by number, so the order of these
// headings matters there.
const QString confinementFormat =
    u" |<Admision No. |<Admision Date/Time     |<Discharged Date/Time |<Room No."_s;

// Value label elements in the order the loader writes them.
constexpr int personalValues[] = {9, 12, 13, 14, 15, 16, 17, 18};

// Positions are twips within the widget's parent. The widget is returned so that creating, placing
// and storing it fit in one expression.
template <typename T> T *place(T *widget, const QString &name, int left, int top, int width, int height)
{
    widget->setObjectName(name);
    twips::setGeometry(widget, left, top, width, height);
    return widget;
}

} // namespace

// One control array holds headings, captions and values, so no index may repeat: 0 and 10 are
// headings, 1 to 8 captions, and personalValues supplies the rest.
void frmFinal::createClinicalTab(QWidget *page)
{
    auto *labels = new controls::ControlArray<QLabel>(this);
    lblClinHEad = labels;
    const auto label = [&](int index, const QString &caption, int left, int top, int width) {
        labels->Add(index,
                    place(new QLabel(caption, page), u"lblClinHEad_%1"_s.arg(index), left, top, width, 300));
    };
    label(10, u"Clinical Summary"_s, 120, 120, 3000);
    label(0, u"PERSONAL INFORMATION"_s, 120, 480, 3000);
    const QStringList captions{u"ADDRESS :"_s,      u"BIRTH PLACE :"_s, u"NATIONALITY :"_s, u"RELIGION :"_s,
                               u"CIVIL STATUS :"_s, u"SPOUSE :"_s,      u"FATHER :"_s,      u"MOTHER :"_s};
    // Row 0 pairs caption 1 with value label 9 at top 840; row 7 pairs caption 8 with label 18 at
    // 3150, ending just above the summary box at 3480.
    for (int row = 0; row < captions.size(); ++row) {
        const int top = 840 + row * 330;
        label(row + 1, captions.at(row), 120, top, 1500);
        label(personalValues[row], QString(), 1680, top, 3600);
    }

    mshflexClin = place(new controls::FlexGrid(page), u"mshflexClin"_s, 5400, 120, 6180, 3240);
    rtbClinical = place(new controls::RichTextBox(page), u"rtbClinical"_s, 120, 3480, 10200, 3240);

    auto *buttons = new controls::ControlArray<QPushButton>(this);
    cmdClinical = buttons;
    // The position in this list becomes the button's index, which cmdClinical_Click switches on.
    const QStringList buttonCaptions{u"&View"_s, u"Exit"_s, u"Refresh"_s};
    for (int index = 0; index < buttonCaptions.size(); ++index)
        buttons->Add(index, place(new QPushButton(buttonCaptions.at(index), page),
                                  u"cmdClinical_%1"_s.arg(index), 10440, 3480 + index * 480, 1140, 400));
    buttons->onEach(&QPushButton::clicked, [this](int index) { cmdClinical_Click(index); });
}

// The flag is lowered last, so a load that throws is tried again on the next visit.
void frmFinal::loadClinicalTab()
{
    if (!gLoadClinical)
        return;
    Get_ClinicalInfo();
    gLoadClinical = false;
}

// The summary text is emptied first, since it describes a stay from the list about to be replaced.
void frmFinal::Get_ClinicalInfo()
{
    rtbClinical->setText(QString());
    controls::FlexGrid &list = *mshflexClin;
    list.Clear();
    list.setCols(5);
    list.setRows(2);
    list.setFormatString(confinementFormat);
    // Widths are set after the format string, which can size columns from its headings.
    list.setColWidths({1, 2500, 4000, 4000, 1000});

    // The component holds the admission last summarised, perhaps another patient's: then the
    // labels stay blank and every stay of the picked patient is listed.
    const his::AdmissionRecord &admission = gPatientSearch->Admission();
    // Both numbers are trimmed, so padding in either one does not make the same patient look like
    // another.
    const bool picked = admission.HospitalNumber().trimmed() == txtHospNum->text().trimmed();
    const his::PatientMasterRecord &patient = admission.Patient();
    // The order must match personalValues and the captions of createClinicalTab: the second entry,
    // the birth place, goes to label 12 beside caption 2.
    const QString values[] = {patient.Address().CompleteAddress().trimmed(),
                              patient.BirthPlace(),
                              patient.Nationality().Description(),
                              patient.Religion().Description(),
                              patient.CivilStatus().Description(),
                              patient.Spouse().SpouseName(),
                              patient.Father().FatherName(),
                              patient.Mother().MotherName()};
    for (int i = 0; i < std::ssize(personalValues); ++i)
        lblClinHEad->Item(personalValues[i])->setText(picked ? values[i] : QString());

    ado::Recordset stays = gConfinement->GetConfinementPeriod(
        gCurrentUser->SQLConnection()->ConnectionString(), txtHospNum->text(),
        picked ? admission.AdmissionDate() : QString());
    // Noted before AddRecords reads through the recordset, after which Eof no longer tells whether
    // there were any stays.
    const bool found = !stays.Eof();
    if (!found) {
        list.setFormatString(confinementFormat);
        list.setRows(2);
    }
    list.setEnabled(found);
    // View works on the selected row, so it is enabled only when there is a stay to select.
    cmdClinical->Item(0)->setEnabled(found);
    // These are the recordset's field names, which differ from the headings in places: "Room"
    // fills the column headed "Room No.".
    list.AddRecords(stays, {u"Admision No."_s, u"Admision Date/Time"_s, u"Discharged Date/Time"_s, u"Room"_s},
                    1, [&] {
                        // Progress as a percentage of the stays read: the third of four sets 75.
                        // The casts keep the fraction that integer division would drop.
                        ProgressBarMeter->setValue(100.0F * static_cast<float>(stays.AbsolutePosition()) /
                                                   static_cast<float>(stays.RecordCount()));
                    });
    stays.Close();
}

// Refresh arrives as index 2 through the default branch and fetches whatever gLoadClinical says.
void frmFinal::cmdClinical_Click(int Index)
{
    switch (Index) {
    case 0:
        showClinicalSummary();
        break;
    case 1:
        // Exit: the tab holds nothing to save and closes nothing.
        break;
    default:
        Get_ClinicalInfo();
        break;
    }
}

// The document is local to this call and writes into the window's own text box. The selected row
// supplies admission number, admission date and discharge date, in that order; the header boxes
// identify the patient.
void frmFinal::showClinicalSummary()
{
    ClinicalSummaryDocument document(
        *rtbClinical, [this](float percent) { ProgressBarMeter->setValue(percent); }, *gPatientSearch,
        *gConfinementResults, *gCurrentUser->SQLConnection());
    const controls::FlexGrid &list = *mshflexClin;
    const int row = list.Row();
    document.write({list.TextMatrix(row, 1), list.TextMatrix(row, 2), list.TextMatrix(row, 3)},
                   {txtHospNum->text(), txtIDNum->text(), gCompany, gAddress1});
}
