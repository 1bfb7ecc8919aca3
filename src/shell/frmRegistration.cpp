#include "shell/frmRegistration.h"

#include "his/CurrentUserComponent.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/base/Dates.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/OptionGroup.h"
#include "platform/forms/DefaultInstances.h"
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

frmRegistration &frmRegistration::instance()
{
    return forms::DefaultInstances::get<frmRegistration>();
}

frmRegistration::frmRegistration()
{
    setObjectName(u"frmRegistration"_s);
    setCaption(u"Registration"_s);
    setTitleBarClose([this] { cmdClose_Click(); });
}

void frmRegistration::createControls()
{
    createPatientControls();
    createTreatmentControls();

    auto *save = new QPushButton(u"&Save"_s, this);
    forms::twips::setGeometry(save, RecordLayout::formWidth() - RecordLayout::Margin - 3120,
                              RecordLayout::rowTop(18), 1500, 400);
    cmdSave = save;
    auto *close = new QPushButton(u"&Close"_s, this);
    forms::twips::setGeometry(close, RecordLayout::formWidth() - RecordLayout::Margin - 1500,
                              RecordLayout::rowTop(18), 1500, 400);
    cmdClose = close;

    resize(forms::twips::toPixels(RecordLayout::formWidth()),
           forms::twips::toPixels(RecordLayout::rowTop(19) + RecordLayout::Margin));
    connectHandlers();
}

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

void frmRegistration::createTreatmentControls()
{
    txtDiagnosis = RecordLayout::addBox(this, u"Diagnosis"_s, 0, 7, 3);
    dtAcutePDStart = RecordLayout::addPicker(this, u"Acute PD Start"_s, 0, 8);
    dtChronicPDStart = RecordLayout::addPicker(this, u"Chronic PD Start"_s, 1, 8);
    optChronicPD = RecordLayout::addOptions(
        this, u"Type of Chronic PD"_s, {u"  VEKU"_s, u"  CIPD-C"_s, u"  CIPD-M"_s, u"  CCPD"_s, u"  NIPD"_s},
        RecordLayout::Margin, 9, RecordLayout::LeftFrameWidth, 1200);
    optCatheter = RecordLayout::addOptions(
        this, u"Type of Catheter"_s, {u"  Silastic "_s, u"  Stiff"_s, u"  Tenckhoff"_s},
        RecordLayout::RightFrameLeft, 9, RecordLayout::RightFrameWidth, 1360);
    txtWeight = RecordLayout::addBox(this, u"Weight"_s, 0, 11);
    txtDiet = RecordLayout::addBox(this, u"Diet"_s, 1, 11);
    txtBloodPressure = RecordLayout::addBox(this, u"Blood Pressure"_s, 2, 11);
    txtFluidRestriction = RecordLayout::addBox(this, u"Fluid Restriction"_s, 0, 12);
    dtShifted = RecordLayout::addPicker(this, u"Date Shifted"_s, 1, 12);
    txtBloodType = RecordLayout::addBox(this, u"Blood Type"_s, 2, 12);
    txtHBsAg = RecordLayout::addBox(this, u"HBsAg"_s, 0, 13);
    txtNewdialysis = RecordLayout::addBox(this, u"New Dialysis"_s, 1, 13);
    txtReson = RecordLayout::addBox(this, u"Reason"_s, 2, 13);
    dtShiftedBack = RecordLayout::addPicker(this, u"Date Shifted Back"_s, 0, 14);
    dtTransplant = RecordLayout::addPicker(this, u"Transplant Date"_s, 1, 14);
    dtRejected = RecordLayout::addPicker(this, u"Date Rejected"_s, 2, 14);
    txtComments = RecordLayout::addBox(this, u"Remarks"_s, 0, 15, 3);
    optPurpose =
        RecordLayout::addOptions(this, u"Purpose"_s, {u" Presciption"_s, u" Inquiry"_s, u"Treatment"_s},
                                 RecordLayout::Margin, 16, RecordLayout::LeftFrameWidth, 1500);
    optWithPeritonitis =
        RecordLayout::addOptions(this, u"With Peritonitis"_s, {u"No"_s, u"Yes"_s},
                                 RecordLayout::RightFrameLeft, 16, RecordLayout::RightFrameWidth, 1140);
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
    const auto date = [&text](const QString &column) { return base::dates::parse(text(column)); };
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
    RecordLayout::moveOnEnter(KeyAscii, dtAcutePDStart);
}

void frmRegistration::txtWeight_KeyPress(int &KeyAscii)
{
    RecordLayout::moveOnEnter(KeyAscii, txtDiet);
}

void frmRegistration::txtDiet_KeyPress(int &KeyAscii)
{
    RecordLayout::moveOnEnter(KeyAscii, txtBloodPressure);
}

void frmRegistration::txtBloodPressure_KeyPress(int &KeyAscii)
{
    RecordLayout::moveOnEnter(KeyAscii, txtFluidRestriction);
}

void frmRegistration::txtFluidRestriction_KeyPress(int &KeyAscii)
{
    RecordLayout::moveOnEnter(KeyAscii, txtBloodType);
}

void frmRegistration::txtBloodType_KeyPress(int &KeyAscii)
{
    RecordLayout::moveOnEnter(KeyAscii, txtHBsAg);
}

void frmRegistration::txtHBsAg_KeyPress(int &KeyAscii)
{
    RecordLayout::moveOnEnter(KeyAscii, dtShifted);
}

void frmRegistration::txtNewdialysis_KeyPress(int &KeyAscii)
{
    RecordLayout::moveOnEnter(KeyAscii, txtReson);
}

void frmRegistration::txtReson_KeyPress(int &KeyAscii)
{
    RecordLayout::moveOnEnter(KeyAscii, dtShiftedBack);
}

void frmRegistration::txtComments_KeyPress(int &KeyAscii)
{
    RecordLayout::moveOnEnter(KeyAscii, cmdSave);
}
