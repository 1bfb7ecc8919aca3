/*
 * Records a patient's visit for the day and, on request, shows the earlier ones. Saving first asks
 * the log book whether the admission number already has an entry today, and only then sends the
 * treatment fields through the registration procedure. The list of visits is created with the
 * other controls but lies below the window's initial height; the view button makes the window
 * taller and fetches the list by hospital number.
 */
#include "shell/frmVEKUVisit.h"

#include "his/CurrentUserComponent.h"
#include "platform/ado/Connection.h"
#include "platform/ado/ProcedureCall.h"
#include "platform/ado/Recordset.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/OptionGroup.h"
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
constexpr int EntryRows = 2 + TreatmentBlock::Rows;
// In twips, like the other measures here; at 96 dots per inch this is 8820 / 15 = 588 pixels.
constexpr int HeightWithVisits = 8820;

// Puts a button on the last entry row, EntryRows - 1, just above the list of visits. The parent
// owns the button.
QPushButton *addButton(QWidget *parent, const QString &caption, int left, int width)
{
    auto *button = new QPushButton(caption, parent);
    forms::twips::setGeometry(button, left, RecordLayout::rowTop(EntryRows - 1), width, 400);
    return button;
}

} // namespace

frmVEKUVisit::frmVEKUVisit() : TreatmentBlock(this)
{
    setObjectName(u"frmVEKUVisit"_s);
    setCaption(u"Register Visit"_s);
    setTitleBarClose([this] { cmdClose_Click(); });
}

// Row 0 holds the VEKU number and the treatment block starts on row 1. The three buttons have to
// exist before they are connected at the end.
void frmVEKUVisit::createControls()
{
    txtVEKUNum = RecordLayout::addBox(this, u"  VEKU Number"_s, 0, 0);
    createTreatmentControls(this, 1, {u"  Silatic "_s, u"  Stiff"_s, u"  Tenchkoff"_s});

    cmdView = addButton(this, u"View Previous Visits"_s, RecordLayout::columnLeft(0), 2100);
    cmdSave = addButton(this, u"&Save"_s, RecordLayout::formWidth() - RecordLayout::Margin - 3120, 1500);
    cmdClose = addButton(this, u"&Close"_s, RecordLayout::formWidth() - RecordLayout::Margin - 1500, 1500);
    createVisitList();

    // The height ends exactly where the frame of visits begins, at the top of row EntryRows, which
    // keeps the list out of sight until cmdView_Click enlarges the window.
    resize(forms::twips::toPixels(RecordLayout::formWidth()),
           forms::twips::toPixels(RecordLayout::rowTop(EntryRows)));
    forms::connectGuarded(cmdSave.get(), &QPushButton::clicked, this, &frmVEKUVisit::cmdSave_Click);
    forms::connectGuarded(cmdClose.get(), &QPushButton::clicked, this, &frmVEKUVisit::cmdClose_Click);
    forms::connectGuarded(cmdView.get(), &QPushButton::clicked, this, &frmVEKUVisit::cmdView_Click);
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
    // The frame is already one margin in from each side of the form, so the grid gives up four
    // margins in all to keep one on either side within the frame. It ends at 300 + 2340 = 2640 of
    // the frame's 2760 twips.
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

// Keeps the window's place and width and changes only its height. Qt reports the position in
// pixels, so it is converted to twips first.
void frmVEKUVisit::cmdView_Click()
{
    const QRect place = geometry();
    forms::twips::setGeometry(this, forms::twips::fromPixels(place.x()), forms::twips::fromPixels(place.y()),
                              forms::twips::width(this), HeightWithVisits);

    // Clearing comes before the query, so a patient without visits gets an empty grid and not the
    // rows of an earlier look.
    grdTable->Clear();
    grdTable->setColWidths({100, 1100, 2100, 1000, 3000});
    ado::Recordset rs;
    rs.OpenProcedure(ado::ProcedureCall(u"CLINICAL_AREA..sp_VEKU_GetVisits"_s).set(u"HospNum"_s, m_hospNum),
                     *gCurrentUser->SQLConnection());
    if (!rs.Eof())
        grdTable->setDataSource(rs);
}

// True when the log book has an entry for m_idNum between midnight and the present moment.
bool frmVEKUVisit::IsVisitRegisteredToday()
{
    ado::Connection &connection = *gCurrentUser->SQLConnection();
    // Today and now by the database's clock, so that every workstation agrees where a day ends.
    const QString now = connection.ExecuteFunction(u"CLINICAL_AREA..fn_ServerNow"_s).toText();
    ado::Recordset rs;
    // The first ten characters of the server's time are its date. At 14:20 the range runs from
    // 00:00:00 to 14:20 of that day, both ends included. The values fill the question marks in
    // order.
    rs.Open(u"SELECT IdNum FROM CLINICAL_AREA..tbVEKULogBook WHERE IdNum = ? AND TransDate BETWEEN ? AND ?"_s,
            connection, {m_idNum, now.left(10) + u" 00:00:00"_s, now});
    const bool registered = !rs.Eof();
    rs.Close();
    return registered;
}

// A visit already entered today ends the save with a message and leaves the window open.
void frmVEKUVisit::SaveVisit()
{
    // The purpose is shown but not sent.
    if (IsVisitRegisteredToday()) {
        forms::MsgBox(u"Patient's visit for this day is already registered."_s, forms::vbInformation,
                      u"Message"_s);
        return;
    }
    ado::ProcedureCall call = registerPatientCall();
    // The procedure is shared with the registration window. The catheter type, next of kin and
    // status are not taken from this window and go out as empty text.
    call.set(u"HospNum"_s, m_hospNum)
        .set(u"IdNum"_s, m_idNum)
        .set(u"VEKUNum"_s, txtVEKUNum->text())
        .set(u"ChronicPDType"_s, QString())
        .set(u"NextKin"_s, QString())
        .set(u"Status"_s, QString());
    gCurrentUser->SQLConnection()->ExecuteProcedure(call);
    forms::MsgBox(u"Registration Successfully Saved."_s, forms::vbInformation, u"Message"_s);
    Unload();
}
