/*
 * Builds the registration window, fills it from the unit's record of one patient and writes it
 * back through one procedure call. Loading is keyed by the hospital number held in m_hospNum,
 * which has to be set before the window loads. One row from the search procedure supplies both the
 * patient's details and the treatment fields, the latter through loadTreatment. Saving starts from
 * the call that registerPatientCall prepares, adds this window's own fields, runs it on the
 * current user's connection and then unloads the window.
 */
#include "shell/frmRegistration.h"

#include "his/CurrentUserComponent.h"
#include "platform/ado/Connection.h"
#include "platform/ado/ProcedureCall.h"
#include "platform/ado/Recordset.h"
#include "platform/base/Dates.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/OptionGroup.h"
#include "platform/forms/ErrorGuard.h"
#include "platform/forms/KeyCodes.h"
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

// The treatment block lies below the patient's details, the peritonitis beside its purpose.
constexpr int TreatmentRow = 7;
// Counted in rows from TreatmentRow, so the peritonitis choice lands on row 7 + 9 = 16.
constexpr int PurposeOffset = 9;

} // namespace

// The form hands itself to TreatmentBlock while still being constructed. Form comes first in the
// class's base list, so that part is already built by then; keep this order. The title bar's close
// runs the same handler as the Close button, so both ways out stay alike.
frmRegistration::frmRegistration() : TreatmentBlock(this)
{
    setObjectName(u"frmRegistration"_s);
    setCaption(u"Registration"_s);
    setTitleBarClose([this] { cmdClose_Click(); });
}

// Handlers are connected last because connectHandlers reads the control pointers, including those
// of the treatment block and the two buttons, at the moment it runs.
void frmRegistration::createControls()
{
    createPatientControls();
    createTreatmentControls(this, TreatmentRow, {u"  Silastic "_s, u"  Stiff"_s, u"  Tenckhoff"_s});
    optWithPeritonitis = RecordLayout::addOptions(this, u"With Peritonitis"_s, {u"No"_s, u"Yes"_s},
                                                  RecordLayout::RightFrameLeft, TreatmentRow + PurposeOffset,
                                                  RecordLayout::RightFrameWidth, 1140);

    auto *save = new QPushButton(u"&Save"_s, this);
    // Both buttons are placed from the right margin: Save starts 3120 twips before it and is 1500
    // wide, Close starts 1500 before it, which leaves a gap of 120 between them.
    forms::twips::setGeometry(save, RecordLayout::formWidth() - RecordLayout::Margin - 3120,
                              RecordLayout::rowTop(18), 1500, 400);
    cmdSave = save;
    auto *close = new QPushButton(u"&Close"_s, this);
    forms::twips::setGeometry(close, RecordLayout::formWidth() - RecordLayout::Margin - 1500,
                              RecordLayout::rowTop(18), 1500, 400);
    cmdClose = close;

    // The buttons stand on row 18, so the height runs to the top of row 19 plus one margin.
    resize(forms::twips::toPixels(RecordLayout::formWidth()),
           forms::twips::toPixels(RecordLayout::rowTop(19) + RecordLayout::Margin));
    connectHandlers();
}

// The numbers given to addBox are column, row and, where a box is wider, the columns it covers.
// Address takes 0, 3, 2 and so fills columns 0 and 1 of row 3, leaving column 2 for Age. The
// details end on row 6; another row here means moving TreatmentRow, which is 7.
void frmRegistration::createPatientControls()
{
    auto *vekuNum = new QLabel(this);
    forms::twips::setGeometry(vekuNum, RecordLayout::columnLeft(2), RecordLayout::rowTop(0),
                              RecordLayout::LabelWidth + RecordLayout::BoxWidth, RecordLayout::BoxHeight);
    lblVEKUNum = vekuNum;

    txtHospNum = RecordLayout::addBox(this, u"Hospital No."_s, 0, 1);
    txtIDNum = RecordLayout::addBox(this, u"Admission No."_s, 1, 1);
    txtStatus = RecordLayout::addBox(this, u"Status"_s, 2, 1);
    txtLastName = RecordLayout::addBox(this, u"Last Name"_s, 0, 2);
    txtFirstName = RecordLayout::addBox(this, u"First Name"_s, 1, 2);
    txtMiddleName = RecordLayout::addBox(this, u"Middle Name"_s, 2, 2);
    txtAddress1 = RecordLayout::addBox(this, u"Address"_s, 0, 3, 2);
    txtAge = RecordLayout::addBox(this, u"Age"_s, 2, 3);
    txtAddress2 = RecordLayout::addBox(this, QString(), 0, 4, 2);
    txtSex = RecordLayout::addBox(this, u"Sex"_s, 2, 4);
    txtAddress3 = RecordLayout::addBox(this, QString(), 0, 5, 2);
    txtOccupation = RecordLayout::addBox(this, u"Occupation"_s, 2, 5);
    txtNextKin = RecordLayout::addBox(this, u"Next of Kin"_s, 0, 6, 2);
}

void frmRegistration::connectHandlers()
{
    forms::connectGuarded(cmdSave.get(), &QPushButton::clicked, this, &frmRegistration::cmdSave_Click);
    forms::connectGuarded(cmdClose.get(), &QPushButton::clicked, this, &frmRegistration::cmdClose_Click);
    // Enter moves the focus on through the record.
    const std::pair<QLineEdit *, QWidget *> enterMoves[] = {{txtDiagnosis, dtAcutePDStart},
                                                            {txtWeight, txtDiet},
                                                            {txtDiet, txtBloodPressure},
                                                            {txtBloodPressure, txtFluidRestriction},
                                                            {txtFluidRestriction, txtBloodType},
                                                            {txtBloodType, txtHBsAg},
                                                            {txtHBsAg, dtShifted},
                                                            {txtNewdialysis, txtReson},
                                                            {txtReson, dtShiftedBack},
                                                            {txtComments, cmdSave}};
    // Each handler keeps its own copy of the target pointer, so it stays usable after the local
    // table is gone. KeyAscii is passed on by reference, which lets moveOnEnter change the key.
    for (const auto &[from, to] : enterMoves)
        forms::onKeyPress(from, [to](int &KeyAscii) { RecordLayout::moveOnEnter(KeyAscii, to); });
}

// Looks the patient up by m_hospNum and copies the row into the controls. The admission number and
// the three name boxes are not filled here.
void frmRegistration::Form_Load()
{
    lblVEKUNum->setVisible(false);
    ado::Recordset rs;
    rs.OpenProcedure(
        ado::ProcedureCall(u"CLINICAL_AREA..sp_VEKU_SearchPatientData"_s).set(u"HospNum"_s, m_hospNum),
        *gCurrentUser->SQLConnection());
    // Without a row the VEKU label stays hidden and the boxes keep what they held.
    if (rs.Eof())
        return;

    // Every column is taken with Null as empty text: a patient the unit does not know yet has
    // no status, and an address line may be missing.
    const auto text = [&rs](const QString &column) { return rs.Fields(column).Value().toText(); };
    txtHospNum->setText(text(u"HospNum"_s));
    txtAddress1->setText(text(u"address1"_s));
    txtAddress2->setText(text(u"address2"_s));
    txtAddress3->setText(text(u"address3"_s));
    const QString vekuNum = text(u"VEKUNum"_s);
    lblVEKUNum->setVisible(true);
    // A number of blanks only counts as none, so the label then reads "VEKU No. : (NEW)".
    lblVEKUNum->setText(vekuNum.trimmed().isEmpty() ? u"VEKU No. : (NEW)"_s : u"VEKU No. : "_s + vekuNum);
    txtAge->setText(text(u"Age"_s));
    txtSex->setText(text(u"Sex"_s));
    txtOccupation->setText(text(u"occupation"_s));
    txtNextKin->setText(text(u"nextKin"_s));
    loadTreatment(rs);
    txtStatus->setText(text(u"Status"_s));

    // An empty value is read as N. Only an exact Y selects option 1, "Yes"; for anything else the
    // group is left as it was created.
    QString peritonitis = text(u"WithPeritonitis"_s).trimmed();
    if (peritonitis.isEmpty())
        peritonitis = u"N"_s;
    if (peritonitis == u"Y"_s)
        optWithPeritonitis->setValue(1, true);
    rs.Close();
}

// Reads from the row the caller is positioned on, so it has to run before Form_Load closes the
// recordset.
void frmRegistration::loadTreatment(const ado::Recordset &rs)
{
    const auto text = [&rs](const QString &column) { return rs.Fields(column).Value().toText(); };
    // A date column without a date leaves its picker without one.
    const auto date = [&text](const QString &column) { return base::dates::parse(text(column)); };
    txtDiagnosis->setText(text(u"diagnosis"_s));
    dtAcutePDStart->setValue(date(u"acutepdstartdate"_s));
    dtChronicPDStart->setValue(date(u"chronicpdstartdate"_s));
    txtWeight->setText(text(u"Weight"_s));
    txtDiet->setText(text(u"diet"_s));
    txtBloodPressure->setText(text(u"bp"_s));
    txtFluidRestriction->setText(text(u"fluidrestriction"_s));
    dtShifted->setValue(date(u"dialysisshiftdate"_s));
    txtBloodType->setText(text(u"bloodtype"_s));
    txtHBsAg->setText(text(u"hbsag"_s));
    txtNewdialysis->setText(text(u"dialysis"_s));
    txtReson->setText(text(u"shiftreason"_s));
    dtShiftedBack->setValue(date(u"shiftbackdate"_s));
    dtTransplant->setValue(date(u"transplantdate"_s));
    dtRejected->setValue(date(u"rejectiondate"_s));
    txtComments->setText(text(u"Remarks"_s));
    const QString purpose = text(u"Purpose"_s).trimmed().left(1);
    if (purpose == u"P"_s)
        optPurpose->setValue(0, true);
    else if (purpose == u"I"_s)
        optPurpose->setValue(1, true);
    else if (purpose == u"T"_s)
        optPurpose->setValue(2, true);
    else
        optPurpose->setCheckedIndex(-1);
}

void frmRegistration::cmdSave_Click()
{
    SaveRegistration();
}

void frmRegistration::cmdClose_Click()
{
    Unload();
}

// Sends the boxes as they stand, with no check for empty ones.
void frmRegistration::SaveRegistration()
{
    // Option captions can carry blanks for spacing, so the value is trimmed before it is sent: "
    // Stiff" goes out as "Stiff".
    const QString chronicPD = optChronicPD->CheckedCaption();
    ado::ProcedureCall call = registerPatientCall();
    // Peritonitis is always sent as a letter: Value(1) is true only for "Yes", so a group with
    // nothing checked is saved as N.
    call.set(u"HospNum"_s, txtHospNum->text())
        .set(u"IdNum"_s, txtIDNum->text())
        .set(u"VEKUNum"_s, lblVEKUNum->text())
        .set(u"ChronicPDType"_s, chronicPD.trimmed())
        .set(u"NextKin"_s, txtNextKin->text())
        .set(u"Status"_s, txtStatus->text())
        .set(u"Purpose"_s, optPurpose->CheckedCaption())
        .set(u"WithPeritonitis"_s, optWithPeritonitis->Value(1) ? u"Y"_s : u"N"_s);
    // The message and the unload come after the call, so an exception thrown by it skips both and
    // the entries stay on screen.
    gCurrentUser->SQLConnection()->ExecuteProcedure(call);
    forms::MsgBox(u"Registration Successfully Saved."_s, forms::vbInformation, u"Message"_s);
    Unload();
}
