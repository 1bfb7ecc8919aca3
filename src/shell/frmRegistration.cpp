#include "shell/frmRegistration.h"

#include "his/CurrentUserComponent.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/OptionGroup.h"
#include "platform/forms/Dates.h"
#include "platform/forms/DefaultInstances.h"
#include "platform/forms/ErrorGuard.h"
#include "platform/forms/KeyCodes.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Twips.h"
#include "shell/modGlobals.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>

using namespace modGlobals;
using namespace Qt::StringLiterals;

namespace {

// The window is laid out on three columns of a label and its box, one row every 400 twips.
constexpr int Margin = 120;
constexpr int ColumnWidth = 3540;
constexpr int LabelWidth = 1700;
constexpr int BoxWidth = 1740;
constexpr int RowHeight = 400;
constexpr int BoxHeight = 315;
// The option frames: the treatment type and the purpose on the left, the catheter and the
// peritonitis on the right.
constexpr int LeftFrameWidth = 6300;
constexpr int RightFrameLeft = Margin + LeftFrameWidth + Margin;
constexpr int RightFrameWidth = 3 * ColumnWidth - LeftFrameWidth - Margin;

int columnLeft(int column)
{
    return Margin + column * ColumnWidth;
}

int rowTop(int row)
{
    return Margin + row * RowHeight;
}

int formWidth()
{
    return 2 * Margin + 3 * ColumnWidth;
}

int boxWidth(int span)
{
    return BoxWidth + (span - 1) * ColumnWidth;
}

void addLabel(QWidget *parent, const QString &caption, int column, int row)
{
    auto *label = new QLabel(caption, parent);
    forms::twips::setGeometry(label, columnLeft(column), rowTop(row) + 30, LabelWidth, BoxHeight - 60);
}

QLineEdit *addBox(QWidget *parent, const QString &caption, int column, int row, int span = 1)
{
    if (!caption.isEmpty())
        addLabel(parent, caption, column, row);
    auto *box = new QLineEdit(parent);
    forms::twips::setGeometry(box, columnLeft(column) + LabelWidth, rowTop(row), boxWidth(span), BoxHeight);
    return box;
}

// A picker that can hold no date: a registration without the date sends empty text.
controls::DatePicker *addPicker(QWidget *parent, const QString &caption, int column, int row)
{
    addLabel(parent, caption, column, row);
    auto *picker = new controls::DatePicker(parent);
    picker->setCheckBox(true);
    picker->setValue(QDate());
    forms::twips::setGeometry(picker, columnLeft(column) + LabelWidth, rowTop(row), BoxWidth, BoxHeight);
    return picker;
}

// A frame two rows high holding a group of option buttons side by side.
controls::OptionGroup *addOptions(QWidget *parent, const QString &caption, const QStringList &captions,
                                  int left, int row, int width, int buttonWidth)
{
    auto *frame = new QGroupBox(caption, parent);
    forms::twips::setGeometry(frame, left, rowTop(row), width, 2 * RowHeight - 80);
    auto *group = new controls::OptionGroup(parent);
    for (int index = 0; index < captions.size(); ++index) {
        auto *button = group->Add(index, captions.at(index), frame);
        forms::twips::setGeometry(button, Margin + index * buttonWidth, 300, buttonWidth - 60, 300);
    }
    return group;
}

// Enter moves on to the next box of the record.
void moveOnEnter(int keyAscii, QWidget *next)
{
    if (keyAscii == forms::vbKeyReturn)
        next->setFocus();
}

} // namespace

frmRegistration &frmRegistration::instance()
{
    return forms::DefaultInstances::get<frmRegistration>();
}

frmRegistration::frmRegistration()
{
    setObjectName(u"frmRegistration"_s);
    setCaption(u"Registration"_s);
}

void frmRegistration::createControls()
{
    createPatientControls();
    createTreatmentControls();

    auto *save = new QPushButton(u"&Save"_s, this);
    forms::twips::setGeometry(save, formWidth() - Margin - 3120, rowTop(18), 1500, 400);
    cmdSave = save;
    auto *close = new QPushButton(u"&Close"_s, this);
    forms::twips::setGeometry(close, formWidth() - Margin - 1500, rowTop(18), 1500, 400);
    cmdClose = close;

    resize(forms::twips::toPixels(formWidth()), forms::twips::toPixels(rowTop(19) + Margin));
    connectHandlers();
}

void frmRegistration::createPatientControls()
{
    auto *vekuNum = new QLabel(this);
    forms::twips::setGeometry(vekuNum, columnLeft(2), rowTop(0), LabelWidth + BoxWidth, BoxHeight);
    lblVEKUNum = vekuNum;

    txtHospNum = addBox(this, u"Hospital No."_s, 0, 1);
    txtIDNum = addBox(this, u"Admission No."_s, 1, 1);
    txtStatus = addBox(this, u"Status"_s, 2, 1);
    txtLastName = addBox(this, u"Last Name"_s, 0, 2);
    txtFirstName = addBox(this, u"First Name"_s, 1, 2);
    txtMiddleName = addBox(this, u"Middle Name"_s, 2, 2);
    txtAddress1 = addBox(this, u"Address"_s, 0, 3, 2);
    txtAge = addBox(this, u"Age"_s, 2, 3);
    txtAddress2 = addBox(this, QString(), 0, 4, 2);
    txtSex = addBox(this, u"Sex"_s, 2, 4);
    txtAddress3 = addBox(this, QString(), 0, 5, 2);
    txtOccupation = addBox(this, u"Occupation"_s, 2, 5);
    txtNextKin = addBox(this, u"Next of Kin"_s, 0, 6, 2);
}

void frmRegistration::createTreatmentControls()
{
    txtDiagnosis = addBox(this, u"Diagnosis"_s, 0, 7, 3);
    dtAcutePDStart = addPicker(this, u"Acute PD Start"_s, 0, 8);
    dtChronicPDStart = addPicker(this, u"Chronic PD Start"_s, 1, 8);
    optChronicPD = addOptions(this, u"Type of Chronic PD"_s,
                              {u"  VEKU"_s, u"  CIPD-C"_s, u"  CIPD-M"_s, u"  CCPD"_s, u"  NIPD"_s}, Margin,
                              9, LeftFrameWidth, 1200);
    optCatheter = addOptions(this, u"Type of Catheter"_s, {u"  Silastic "_s, u"  Stiff"_s, u"  Tenckhoff"_s},
                             RightFrameLeft, 9, RightFrameWidth, 1360);
    txtWeight = addBox(this, u"Weight"_s, 0, 11);
    txtDiet = addBox(this, u"Diet"_s, 1, 11);
    txtBloodPressure = addBox(this, u"Blood Pressure"_s, 2, 11);
    txtFluidRestriction = addBox(this, u"Fluid Restriction"_s, 0, 12);
    dtShifted = addPicker(this, u"Date Shifted"_s, 1, 12);
    txtBloodType = addBox(this, u"Blood Type"_s, 2, 12);
    txtHBsAg = addBox(this, u"HBsAg"_s, 0, 13);
    txtNewdialysis = addBox(this, u"New Dialysis"_s, 1, 13);
    txtReson = addBox(this, u"Reason"_s, 2, 13);
    dtShiftedBack = addPicker(this, u"Date Shifted Back"_s, 0, 14);
    dtTransplant = addPicker(this, u"Transplant Date"_s, 1, 14);
    dtRejected = addPicker(this, u"Date Rejected"_s, 2, 14);
    txtComments = addBox(this, u"Remarks"_s, 0, 15, 3);
    optPurpose = addOptions(this, u"Purpose"_s, {u" Presciption"_s, u" Inquiry"_s, u"Treatment"_s}, Margin,
                            16, LeftFrameWidth, 1500);
    optWithPeritonitis = addOptions(this, u"With Peritonitis"_s, {u"No"_s, u"Yes"_s}, RightFrameLeft, 16,
                                    RightFrameWidth, 1140);
}

void frmRegistration::connectHandlers()
{
    forms::connectGuarded(cmdSave.get(), &QPushButton::clicked, this, &frmRegistration::cmdSave_Click);
    forms::connectGuarded(cmdClose.get(), &QPushButton::clicked, this, &frmRegistration::cmdClose_Click);
    const auto keyPress = [this](QLineEdit *box, void (frmRegistration::*handler)(int &)) {
        forms::onKeyPress(box, [this, handler](int &keyAscii) { (this->*handler)(keyAscii); });
    };
    keyPress(txtDiagnosis, &frmRegistration::txtDiagnosis_KeyPress);
    keyPress(txtWeight, &frmRegistration::txtWeight_KeyPress);
    keyPress(txtDiet, &frmRegistration::txtDiet_KeyPress);
    keyPress(txtBloodPressure, &frmRegistration::txtBloodPressure_KeyPress);
    keyPress(txtFluidRestriction, &frmRegistration::txtFluidRestriction_KeyPress);
    keyPress(txtBloodType, &frmRegistration::txtBloodType_KeyPress);
    keyPress(txtHBsAg, &frmRegistration::txtHBsAg_KeyPress);
    keyPress(txtNewdialysis, &frmRegistration::txtNewdialysis_KeyPress);
    keyPress(txtReson, &frmRegistration::txtReson_KeyPress);
    keyPress(txtComments, &frmRegistration::txtComments_KeyPress);
}

void frmRegistration::Form_Load()
{
    lblVEKUNum->setVisible(false);
    ado::Recordset rs;
    rs.OpenProcedure(u"CLINICAL_AREA..sp_VEKU_SearchPatientData"_s, *gCurrentUser->SQLConnection(),
                     {m_hospNum});
    if (rs.Eof())
        return;

    // Every column is taken with Null as empty text: a patient the unit does not know yet has
    // no status, and an address line may be missing.
    const auto text = [&rs](const QString &column) { return rs.Fields(column).Value().toText(); };
    // A date column without a date leaves its picker without one.
    const auto date = [&text](const QString &column) { return forms::dates::parse(text(column)); };
    txtHospNum->setText(text(u"HospNum"_s));
    txtAddress1->setText(text(u"address1"_s));
    txtAddress2->setText(text(u"address2"_s));
    txtAddress3->setText(text(u"address3"_s));
    const QString vekuNum = text(u"VEKUNum"_s);
    lblVEKUNum->setVisible(true);
    lblVEKUNum->setText(vekuNum.trimmed().isEmpty() ? u"VEKU No. : (NEW)"_s : u"VEKU No. : "_s + vekuNum);
    txtAge->setText(text(u"Age"_s));
    txtSex->setText(text(u"Sex"_s));
    txtOccupation->setText(text(u"occupation"_s));
    txtNextKin->setText(text(u"nextKin"_s));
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
    txtStatus->setText(text(u"Status"_s));

    const QString purpose = text(u"Purpose"_s).trimmed().left(1);
    if (purpose == u"P"_s)
        optPurpose->setValue(0, true);
    else if (purpose == u"I"_s)
        optPurpose->setValue(1, true);
    else if (purpose == u"T"_s)
        optPurpose->setValue(2, true);
    else
        optPurpose->setCheckedIndex(-1);

    QString peritonitis = text(u"WithPeritonitis"_s).trimmed();
    if (peritonitis.isEmpty())
        peritonitis = u"N"_s;
    if (peritonitis == u"Y"_s)
        optWithPeritonitis->setValue(1, true);
    rs.Close();
}

void frmRegistration::cmdSave_Click()
{
    SaveRegistration();
}

void frmRegistration::cmdClose_Click()
{
    Unload();
}

void frmRegistration::SaveRegistration()
{
    const QString chronicPD = optChronicPD->CheckedCaption();
    const QString catheter = optCatheter->CheckedCaption();
    const QString purpose = optPurpose->CheckedCaption();
    const QString peritonitis = optWithPeritonitis->Value(1) ? u"Y"_s : u"N"_s;

    gCurrentUser->SQLConnection()->ExecuteProcedure(u"CLINICAL_AREA..sp_VEKU_RegisterPatient"_s,
                                                    {txtHospNum->text(),
                                                     txtIDNum->text(),
                                                     lblVEKUNum->text(),
                                                     chronicPD.trimmed(),
                                                     QString(),
                                                     txtNextKin->text(),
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
                                                     txtStatus->text(),
                                                     gCurrentUser->EmployeeCode(),
                                                     purpose,
                                                     peritonitis});
    forms::MsgBox(u"Registration Successfully Saved."_s, forms::vbInformation, u"Message"_s);
    Unload();
}

void frmRegistration::txtDiagnosis_KeyPress(int &KeyAscii)
{
    moveOnEnter(KeyAscii, dtAcutePDStart);
}

void frmRegistration::txtWeight_KeyPress(int &KeyAscii)
{
    moveOnEnter(KeyAscii, txtDiet);
}

void frmRegistration::txtDiet_KeyPress(int &KeyAscii)
{
    moveOnEnter(KeyAscii, txtBloodPressure);
}

void frmRegistration::txtBloodPressure_KeyPress(int &KeyAscii)
{
    moveOnEnter(KeyAscii, txtFluidRestriction);
}

void frmRegistration::txtFluidRestriction_KeyPress(int &KeyAscii)
{
    moveOnEnter(KeyAscii, txtBloodType);
}

void frmRegistration::txtBloodType_KeyPress(int &KeyAscii)
{
    moveOnEnter(KeyAscii, txtHBsAg);
}

void frmRegistration::txtHBsAg_KeyPress(int &KeyAscii)
{
    moveOnEnter(KeyAscii, dtShifted);
}

void frmRegistration::txtNewdialysis_KeyPress(int &KeyAscii)
{
    moveOnEnter(KeyAscii, txtReson);
}

void frmRegistration::txtReson_KeyPress(int &KeyAscii)
{
    moveOnEnter(KeyAscii, dtShiftedBack);
}

void frmRegistration::txtComments_KeyPress(int &KeyAscii)
{
    moveOnEnter(KeyAscii, cmdSave);
}
