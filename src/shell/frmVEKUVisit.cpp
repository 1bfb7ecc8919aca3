#include "shell/frmVEKUVisit.h"

#include "his/CurrentUserComponent.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/OptionGroup.h"
#include "platform/forms/DefaultInstances.h"
#include "platform/forms/ErrorGuard.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Twips.h"
#include "program/modGlobals.h"
#include "program/RecordLayout.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>

using namespace modGlobals;
using namespace Qt::StringLiterals;

namespace {

// The list of visits lies below the entry fields and shows once the window is made taller.
constexpr int EntryRows = 13;
constexpr int HeightWithVisits = 8820;

QPushButton *addButton(QWidget *parent, const QString &caption, int left, int width)
{
    auto *button = new QPushButton(caption, parent);
    forms::twips::setGeometry(button, left, RecordLayout::rowTop(12), width, 400);
    return button;
}

} // namespace

frmVEKUVisit &frmVEKUVisit::instance()
{
    return forms::DefaultInstances::get<frmVEKUVisit>();
}

frmVEKUVisit::frmVEKUVisit()
{
    setObjectName(u"frmVEKUVisit"_s);
    setCaption(u"Register Visit"_s);
    setTitleBarClose([this] { cmdClose_Click(); });
}

void frmVEKUVisit::createControls()
{
    txtVEKUNum = RecordLayout::addBox(this, u"  VEKU Number"_s, 0, 0);
    createTreatmentControls();

    cmdView = addButton(this, u"View Previous Visits"_s, RecordLayout::columnLeft(0), 2100);
    cmdSave = addButton(this, u"&Save"_s, RecordLayout::formWidth() - RecordLayout::Margin - 3120, 1500);
    cmdClose = addButton(this, u"&Close"_s, RecordLayout::formWidth() - RecordLayout::Margin - 1500, 1500);
    createVisitList();

    resize(forms::twips::toPixels(RecordLayout::formWidth()),
           forms::twips::toPixels(RecordLayout::rowTop(EntryRows)));
    forms::connectGuarded(cmdSave.get(), &QPushButton::clicked, this, &frmVEKUVisit::cmdSave_Click);
    forms::connectGuarded(cmdClose.get(), &QPushButton::clicked, this, &frmVEKUVisit::cmdClose_Click);
    forms::connectGuarded(cmdView.get(), &QPushButton::clicked, this, &frmVEKUVisit::cmdView_Click);
}

void frmVEKUVisit::createTreatmentControls()
{
    txtDiagnosis = RecordLayout::addBox(this, u"Diagnosis"_s, 0, 1, 3);
    dtAcutePDStart = RecordLayout::addPicker(this, u"Acute PD Start"_s, 0, 2);
    dtChronicPDStart = RecordLayout::addPicker(this, u"Chronic PD Start"_s, 1, 2);
    optChronicPD = RecordLayout::addOptions(
        this, u"Type of Chronic PD"_s, {u"  VEKU"_s, u"  CIPD-C"_s, u"  CIPD-M"_s, u"  CCPD"_s, u"  NIPD"_s},
        RecordLayout::Margin, 3, RecordLayout::LeftFrameWidth, 1200);
    optCatheter = RecordLayout::addOptions(
        this, u"Type of Catheter"_s, {u"  Silatic "_s, u"  Stiff"_s, u"  Tenchkoff"_s},
        RecordLayout::RightFrameLeft, 3, RecordLayout::RightFrameWidth, 1360);
    txtWeight = RecordLayout::addBox(this, u"Weight"_s, 0, 5);
    txtDiet = RecordLayout::addBox(this, u"Diet"_s, 1, 5);
    txtBloodPressure = RecordLayout::addBox(this, u"Blood Pressure"_s, 2, 5);
    txtFluidRestriction = RecordLayout::addBox(this, u"Fluid Restriction"_s, 0, 6);
    dtShifted = RecordLayout::addPicker(this, u"Date Shifted"_s, 1, 6);
    txtBloodType = RecordLayout::addBox(this, u"Blood Type"_s, 2, 6);
    txtHBsAg = RecordLayout::addBox(this, u"HBsAg"_s, 0, 7);
    txtNewdialysis = RecordLayout::addBox(this, u"New Dialysis"_s, 1, 7);
    txtReson = RecordLayout::addBox(this, u"Reason"_s, 2, 7);
    dtShiftedBack = RecordLayout::addPicker(this, u"Date Shifted Back"_s, 0, 8);
    dtTransplant = RecordLayout::addPicker(this, u"Transplant Date"_s, 1, 8);
    dtRejected = RecordLayout::addPicker(this, u"Date Rejected"_s, 2, 8);
    txtComments = RecordLayout::addBox(this, u"Remarks"_s, 0, 9, 3);
    optPurpose =
        RecordLayout::addOptions(this, u"Purpose"_s, {u" Presciption"_s, u" Inquiry"_s, u"Treatment"_s},
                                 RecordLayout::Margin, 10, RecordLayout::LeftFrameWidth, 1500);
}

void frmVEKUVisit::createVisitList()
{
    auto *frame = new QGroupBox(u"List of VEKU Visits"_s, this);
    forms::twips::setGeometry(frame, RecordLayout::Margin, RecordLayout::rowTop(EntryRows),
                              RecordLayout::formWidth() - 2 * RecordLayout::Margin, 2760);
    fraVisits = frame;
    auto *grid = new controls::FlexGrid(frame);
    grid->setObjectName(u"grdTable"_s);
    // Room for the visit list's four columns after the fixed one.
    grid->setCols(5);
    forms::twips::setGeometry(grid, RecordLayout::Margin, 300,
                              RecordLayout::formWidth() - 4 * RecordLayout::Margin, 2340);
    grdTable = grid;
}

void frmVEKUVisit::cmdSave_Click()
{
    SaveVisit();
}

void frmVEKUVisit::cmdClose_Click()
{
    Unload();
}

void frmVEKUVisit::cmdView_Click()
{
    const QRect place = geometry();
    forms::twips::setGeometry(this, forms::twips::fromPixels(place.x()), forms::twips::fromPixels(place.y()),
                              forms::twips::width(this), HeightWithVisits);

    grdTable->Clear();
    grdTable->setColWidths({100, 1100, 2100, 1000, 3000});
    ado::Recordset rs;
    rs.OpenProcedure(u"CLINICAL_AREA..sp_VEKU_GetVisits"_s, *gCurrentUser->SQLConnection(), {m_hospNum});
    if (!rs.Eof())
        grdTable->setDataSource(rs);
}

bool frmVEKUVisit::IsVisitRegisteredToday()
{
    ado::Connection &connection = *gCurrentUser->SQLConnection();
    // Today and now by the database's clock, so that every workstation agrees where a day ends.
    const QString now = connection.ExecuteFunction(u"CLINICAL_AREA..fn_ServerNow"_s).toText();
    ado::Recordset rs;
    rs.Open(u"SELECT IdNum FROM CLINICAL_AREA..tbVEKULogBook WHERE IdNum = ? AND TransDate BETWEEN ? AND ?"_s,
            connection, {m_idNum, now.left(10) + u" 00:00:00"_s, now});
    const bool registered = !rs.Eof();
    rs.Close();
    return registered;
}

void frmVEKUVisit::SaveVisit()
{
    const QString chronicPD = optChronicPD->CheckedCaption();
    const QString catheter = optCatheter->CheckedCaption();

    if (IsVisitRegisteredToday()) {
        forms::MsgBox(u"Patient's visit for this day is already registered."_s, forms::vbInformation,
                      u"Message"_s);
        return;
    }
    gCurrentUser->SQLConnection()->ExecuteProcedure(u"CLINICAL_AREA..sp_VEKU_RegisterPatient"_s,
                                                    {m_hospNum,
                                                     m_idNum,
                                                     txtVEKUNum->text(),
                                                     QString(),
                                                     QString(),
                                                     QString(),
                                                     txtDiagnosis->text(),
                                                     dtAcutePDStart->ValueText(),
                                                     dtChronicPDStart->ValueText(),
                                                     chronicPD,
                                                     catheter,
                                                     txtWeight->text(),
                                                     QString(),
                                                     txtDiet->text(),
                                                     txtBloodPressure->text(),
                                                     txtFluidRestriction->text(),
                                                     dtShifted->ValueText(),
                                                     txtBloodType->text(),
                                                     txtHBsAg->text(),
                                                     txtNewdialysis->text(),
                                                     txtReson->text(),
                                                     dtShiftedBack->ValueText(),
                                                     dtTransplant->ValueText(),
                                                     dtRejected->ValueText(),
                                                     txtComments->text(),
                                                     QString(),
                                                     gCurrentUser->EmployeeCode()});
    forms::MsgBox(u"Registration Successfully Saved."_s, forms::vbInformation, u"Message"_s);
    Unload();
}
