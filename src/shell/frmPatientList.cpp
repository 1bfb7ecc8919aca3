/*
 * Searches for patients by type, number or name, lists the matches and opens the services window
 * for the one double-clicked. Every search goes through SearchPatients, which runs the procedure
 * and passes a non-empty result to fillList; that takes the rows over and adds them in batches, so
 * rows can still be arriving after the search has returned. A click stores the selected row's
 * numbers in the str members, which the hand-over and the next Form_Load read.
 */
#include "shell/frmPatientList.h"

#include "his/CurrentUserComponent.h"
#include "his/RadiologySearchComponent.h"
#include "platform/ado/Connection.h"
#include "platform/controls/ColumnHeader.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/ListView.h"
#include "platform/controls/OptionGroup.h"
#include "platform/forms/DefaultInstances.h"
#include "platform/forms/ErrorGuard.h"
#include "platform/forms/KeyCodes.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Twips.h"
#include "program/modGlobals.h"
#include "shell/PatientListPictures.h"
#include "workspace/frmFinal.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <exception>
#include <memory>

using namespace Qt::StringLiterals;
using namespace modGlobals;
namespace twips = forms::twips;

namespace {

// The left column (patient types over the search boxes); the list takes the rest.
constexpr int leftColumnWidth = 3360;
// Serves both as the height of the type frame and as the top of the search frame below it.
constexpr int patientTypeFrameHeight = 2400;

// One list column: its header text, its width in twips and the result field that fills it.
struct ListColumn
{
    QString title;
    int width;
    QString field;
};

// The order here is the order on screen and also fixes the sub-item numbers. Column 0 supplies the
// item's own text, rememberSelected expects the hospital number in column 1, and vekuNumColumn
// must follow if columns move.
const QList<ListColumn> &listColumns()
{
    static const QList<ListColumn> columns{
        {u" Adm. No."_s, 1000, u"IdNum"_s},       {u" Hosp.No."_s, 1050, u"HospNum"_s},
        {u" Adm.Date"_s, 1900, u"AdmDate"_s},     {u" Last Name"_s, 1550, u"LastName"_s},
        {u" First Name"_s, 1550, u"FirstName"_s}, {u" Middle Name"_s, 1550, u"MiddleName"_s},
        {u" VEKU Num"_s, 1050, u"VEKUNum"_s},     {u" PatientType  "_s, 1350, u"roomid"_s},
        {u" Address"_s, 2300, u"Address"_s},
    };
    return columns;
}

// Position of "VEKUNum" in listColumns, counted from 0.
constexpr int vekuNumColumn = 6;

QString recordCountText(int count)
{
    return u"Total No. of Records: "_s + QString::number(count);
}

// Once the list has its first row, a step that fails is passed over so one bad value does not
// cost the rows after it.
template <typename Step> bool passOver(const Step &step)
{
    // Only exceptions derived from std::exception are swallowed; others still reach the caller.
    // The result tells addRow whether the item was made.
    try {
        step();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// Resizes a widget in twips and leaves its position alone, by reading the current left and top
// back.
void setTwipsSize(QWidget *widget, int width, int height)
{
    twips::setGeometry(widget, twips::left(widget), twips::top(widget), width, height);
}

} // namespace

frmPatientList &frmPatientList::instance()
{
    return forms::DefaultInstances::get<frmPatientList>();
}

frmPatientList::frmPatientList()
{
    setObjectName(u"frmPatientList"_s);
    setCaption(u"Patient Listing"_s);
}

void frmPatientList::createControls()
{
    // The image list has to exist before createListFrame, which hands it to the list for both row
    // and header icons. The keys are used as plain texts in addRow and the column click, so they
    // must match there.
    auto *images = new controls::ImageList(this);
    images->Add(u"Star"_s, PatientListPictures::star());
    images->Add(u"ArrowUp"_s, PatientListPictures::arrowUp());
    images->Add(u"ArrowDown"_s, PatientListPictures::arrowDown());
    images->Add(u"Blank"_s, PatientListPictures::blank());
    ImageList1 = images;

    createPatientTypeFrame();
    createSearchFrame();
    createListFrame();
    connectHandlers();
}

void frmPatientList::createPatientTypeFrame()
{
    auto *frame = new QGroupBox(this);
    frame->setObjectName(u"Frame3"_s);
    twips::setGeometry(frame, 0, 0, leftColumnWidth, patientTypeFrameHeight);
    Frame3 = frame;

    auto *options = new controls::OptionGroup(this);
    options->setObjectName(u"OptPatientType"_s);
    const QStringList captions{u"VEKU Patients "_s, u"Out Patients "_s, u"In-Patients "_s, u"ER Patients "_s};
    // The index is the option's identity elsewhere: 0 VEKU, 1 out-patients, 2 in-patients, 3 ER.
    // patientTypeCode, Form_Load and the double click test these numbers, so a new caption belongs
    // at the end.
    for (int index = 0; index < captions.size(); ++index) {
        QRadioButton *button = options->Add(index, captions.at(index), frame);
        button->setObjectName(u"OptPatientType_%1"_s.arg(index));
        twips::setGeometry(button, 240, 300 + index * 360, 2880, 300);
    }
    OptPatientType = options;

    auto *current = new QCheckBox(u"Current Registration"_s, frame);
    current->setObjectName(u"chkCurrent"_s);
    twips::setGeometry(current, 240, 1860, 2880, 300);
    chkCurrent = current;
}

void frmPatientList::createSearchFrame()
{
    auto *frame = new QGroupBox(this);
    frame->setObjectName(u"Frame1"_s);
    twips::setGeometry(frame, 0, patientTypeFrameHeight, leftColumnWidth, 3600);
    Frame1 = frame;

    // The two helpers give every label and box the same left edge and width, so only the top
    // varies. Positions are relative to the frame.
    auto label = [frame](const char *name, const QString &caption, int top) {
        auto *made = new QLabel(caption, frame);
        made->setObjectName(QLatin1String(name));
        twips::setGeometry(made, 240, top, 2880, 255);
        return made;
    };
    auto box = [frame](const char *name, int top) {
        auto *made = new QLineEdit(frame);
        made->setObjectName(QLatin1String(name));
        twips::setGeometry(made, 240, top, 2880, 315);
        return made;
    };
    lblHospNum = label("lblHospNum", u"Enter Hospital Number :"_s, 300);
    txtHospNum = box("txtHospNum", 570);
    lblIDNum = label("lblIDNum", u"Enter Admission Number :"_s, 1050);
    txtIDNum = box("txtIDNum", 1320);
    lblLastName = label("lblLastName", u"Enter Lastname :"_s, 1800);
    txtLastName = box("txtLastName", 2070);

    auto *search = new QPushButton(u"&Search"_s, frame);
    search->setObjectName(u"cmdSearch"_s);
    twips::setGeometry(search, 1920, 2580, 1200, 375);
    cmdSearch = search;

    lblRecCount = label("lblRecCount", u"Total Number of Records : "_s, 3180);
}

void frmPatientList::createListFrame()
{
    auto *frame = new QGroupBox(this);
    frame->setObjectName(u"Frame2"_s);
    twips::setGeometry(frame, leftColumnWidth, 0, 9000, 6000);
    Frame2 = frame;

    auto *list = new controls::ListView(frame);
    list->setObjectName(u"lvwSearchPatient"_s);
    list->setSmallIcons(ImageList1);
    list->setColumnHeaderIcons(ImageList1);
    // The list starts 50 twips below the frame's top, so its height is the frame's less 50: 6000 -
    // 50 = 5950. sizeToScreen keeps the same difference.
    twips::setGeometry(list, 0, 50, 9000, 5950);
    lvwSearchPatient = list;
}

void frmPatientList::connectHandlers()
{
    // Connected last, when the button, boxes and list exist.
    forms::connectGuarded(cmdSearch.get(), &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    forms::onKeyPress(txtHospNum, [this](int &KeyAscii) { txtHospNum_KeyPress(KeyAscii); });
    forms::onKeyPress(txtIDNum, [this](int &KeyAscii) { txtIDNum_KeyPress(KeyAscii); });
    forms::onKeyPress(txtLastName, [this](int &KeyAscii) { txtLastName_KeyPress(KeyAscii); });
    controls::ListView *list = lvwSearchPatient;
    forms::connectGuarded(list, &controls::ListView::Click, this, [this] { lvwSearchPatient_Click(); });
    forms::connectGuarded(list, &controls::ListView::DblClick, this, [this] { lvwSearchPatient_DblClick(); });
    forms::connectGuarded(
        list, &controls::ListView::ColumnClick, this,
        [this](const controls::ColumnHeader *header) { lvwSearchPatient_ColumnClick(header); });
}

void frmPatientList::Form_Load()
{
    // The order matters: the type and the check box are set before the search at the end, because
    // SearchPatients reads both to choose its code. On load that gives "1", current out-patients.
    sizeToScreen();
    chkCurrent->setChecked(true);
    OptPatientType->setValue(1, true);

    controls::ColumnHeaders &headers = lvwSearchPatient->ColumnHeaders();
    // Cleared first so that loading again does not add the nine columns a second time.
    headers.Clear();
    for (const ListColumn &column : listColumns())
        headers.Add(QString(), column.title, column.width);
    // The list stays disabled until a search returns rows.
    lvwSearchPatient->setEnabled(false);

    // Numbers already held in the members narrow the first search to that patient; the name is
    // left empty in either case.
    if (!strHospNum.isEmpty() || !strIdNum.isEmpty())
        SearchPatients(strHospNum, strIdNum, QString());
    else
        SearchPatients(QString(), u"A"_s, QString());
}

void frmPatientList::Form_Unload(bool &cancel)
{
    (void)cancel;
    // Rows still waiting would call addRow on this window from the event loop, so they are dropped
    // before it goes.
    lvwSearchPatient->dropPendingItems();
}

void frmPatientList::sizeToScreen()
{
    const int screenWidth = twips::screenWidth();
    const int screenHeight = twips::screenHeight();
    // Each call changes one dimension and reads the other back, heights first and widths after. On
    // a screen of 15360 by 11520 twips the list frame becomes 15360 - 3360 = 12000 wide and 11520
    // - 1380 = 10140 high, and the search frame 11520 - 2400 - 1350 = 7770 high.
    setTwipsSize(Frame2, twips::width(Frame2), screenHeight - 1380);
    setTwipsSize(lvwSearchPatient, twips::width(lvwSearchPatient), twips::height(Frame2) - 50);
    setTwipsSize(Frame2, screenWidth - twips::width(Frame1), twips::height(Frame2));
    setTwipsSize(lvwSearchPatient, screenWidth - twips::width(Frame1), twips::height(lvwSearchPatient));
    setTwipsSize(Frame1, twips::width(Frame1), screenHeight - twips::height(Frame3) - 1350);
    // The window ends at the list frame's right and bottom edges; resize takes pixels, hence the
    // conversion.
    resize(twips::toPixels(twips::left(Frame2) + twips::width(Frame2)),
           twips::toPixels(twips::height(Frame2)));
}

void frmPatientList::cmdSearch_Click()
{
    // Stops a search with no criteria at all; one filled box is enough, and the others go along as
    // empty texts.
    if (txtHospNum->text().isEmpty() && txtIDNum->text().isEmpty() && txtLastName->text().isEmpty()) {
        forms::MsgBox(u"Please Enter a search text."_s, forms::vbInformation, u"Message"_s);
        return;
    }
    SearchPatients(txtHospNum->text(), txtIDNum->text(), txtLastName->text());
}

// Enter in any of the three boxes runs the same search as the button, with the contents of all
// three and not just this one.
void frmPatientList::txtHospNum_KeyPress(int &KeyAscii)
{
    if (KeyAscii == forms::vbKeyReturn)
        cmdSearch_Click();
}

void frmPatientList::txtIDNum_KeyPress(int &KeyAscii)
{
    if (KeyAscii == forms::vbKeyReturn)
        cmdSearch_Click();
}

void frmPatientList::txtLastName_KeyPress(int &KeyAscii)
{
    if (KeyAscii == forms::vbKeyReturn)
        cmdSearch_Click();
}

// Translates the chosen option into the code the search procedure takes. The check box matters for
// two types only: out-patients give "1" when current and "2" otherwise, VEKU patients "3" or "4".
// In-patients are "6" and ER patients "5" whether it is ticked or not.
QString frmPatientList::patientTypeCode() const
{
    const bool current = chkCurrent->isChecked();
    if (OptPatientType->Value(1))
        return current ? u"1"_s : u"2"_s;
    if (OptPatientType->Value(0))
        return current ? u"3"_s : u"4"_s;
    if (OptPatientType->Value(2))
        return u"6"_s;
    if (OptPatientType->Value(3))
        return u"5"_s;
    // Reached when no option is chosen; the procedure then gets an empty code.
    return QString();
}

void frmPatientList::SearchPatients(const QString &hospNum, const QString &idNum, const QString &lastName)
{
    const QString code = patientTypeCode();
    // A search that failed between opening and closing can leave the recordset open, so it is
    // closed before it is used again.
    if (rsSearch.State() == ado::Recordset::adStateOpen)
        rsSearch.Close();
    // The arguments go by position: type code, hospital number, admission number, last name.
    rsSearch.OpenProcedure(u"CLINICAL_AREA..sp_VEKU_Patientsearch"_s, *gCurrentUser->SQLConnection(),
                           {code, hospNum.trimmed(), idNum.trimmed(), lastName.trimmed()});
    // An empty result clears the old rows and disables the list, so a patient from the previous
    // search cannot be picked.
    if (rsSearch.Eof()) {
        lvwSearchPatient->ListItems().Clear();
        lvwSearchPatient->setEnabled(false);
        lblRecCount->setText(recordCountText(0));
    } else {
        fillList();
    }
    rsSearch.Close();
}

// Expects rsSearch open with at least one row. It copies what it needs out of the recordset,
// closes it and leaves the adding of rows to the list.
void frmPatientList::fillList()
{
    controls::ListView *list = lvwSearchPatient;
    list->setEnabled(true);
    list->ListItems().Clear();
    // Read while the recordset is still open. It counts the rows of the result, including any that
    // addRow later leaves out.
    lblRecCount->setText(recordCountText(rsSearch.RecordCount()));

    // Each column's place in the rows, looked up once: -1 for a column the result lacks.
    QList<int> places;
    // Gives one entry for each list column, in the same order, so a place in this list is a column
    // number on screen.
    for (const ListColumn &column : listColumns())
        places << rsSearch.indexOf(column.field);
    // Without its item text the first row raises the result's own error, as a row read would.
    if (places.constFirst() < 0)
        rsSearch.Fields(listColumns().constFirst().field);
    // The items share the rows' texts: each row goes once its item is made, so that the
    // result is not held beside the list. The first screen is shown at once, the rest follow
    // from the event loop.
    auto rows = std::make_shared<QList<QList<ado::Variant>>>(rsSearch.rows());
    rsSearch.Close();
    // The callback may run after this method has returned, so it holds the rows through a shared
    // pointer and the places as a copy. Only row 0 is marked as first, which lets its failure
    // surface.
    list->addItemsInBatches(static_cast<int>(rows->size()), [this, rows, places](int row) {
        addRow(rows->at(row), places, row == 0);
        (*rows)[row] = QList<ado::Variant>();
    });
    // During Form_Load the window may not be visible yet, and then the focus is left where it is.
    if (list->isVisible())
        list->setFocus();
}

// Adds one result row to the list. The item itself must succeed; the other cells and the star are
// each tried separately, so a bad value costs its own cell and nothing else.
void frmPatientList::addRow(const QList<ado::Variant> &row, const QList<int> &places, bool first)
{
    const auto text = [&](int column) {
        const int place = places.at(column);
        return place < 0 ? QString() : row.at(place).toText(); // a column the result lacks stays empty
    };
    controls::ListItem *item = nullptr;
    // The item is assigned only if Add returns, so it is still null when the step has failed and
    // the method leaves before using it.
    const auto add = [&] { item = lvwSearchPatient->ListItems().Add(QString(), text(0)); };
    if (first)
        add();
    else if (!passOver(add))
        return; // a row without its item is left out, not written over the row before
    // Starts at 1 because column 0 is already the item's text.
    for (int column = 1; column < places.size(); ++column)
        passOver([&] { item->setSubItems(column, text(column)); });
    // A row with a VEKU number gets the star. If the result lacks that column the text is empty
    // and no row is marked.
    passOver([&] {
        if (!text(vekuNumColumn).isEmpty())
            item->setSmallIcon(u"Star"_s);
    });
}

// Copies the selected row's numbers into the members and reports whether there was a selection.
// Without one the members keep their earlier values, so callers must stop on false.
bool frmPatientList::rememberSelected()
{
    const controls::ListItem *item = lvwSearchPatient->SelectedItem();
    if (!item)
        return false;
    strIdNum = item->Text();
    strHospNum = item->SubItems(1);
    strVEKUNum = item->SubItems(vekuNumColumn);
    return true;
}

void frmPatientList::lvwSearchPatient_Click()
{
    if (!rememberSelected())
        return;
    // Picking a patient raises all eight load flags together, where modGlobals::reset lowers them.
    // A click on no row leaves them alone.
    gLoadUltrasound = true;
    gLoadCT = true;
    gLoadLab = true;
    gLoadXray = true;
    gLoadSpare = true;
    gLoadRequests = true;
    gLoadClinical = true;
    gLoadNuclear = true;
}

void frmPatientList::lvwSearchPatient_ColumnClick(const controls::ColumnHeader *ColumnHeader)
{
    controls::ListView *list = lvwSearchPatient;
    // The direction flips on every click, whichever column is hit: after an ascending sort on one
    // column, a click on another sorts that one descending.
    const bool ascending = list->SortOrder() != controls::lvwAscending;
    list->setSortOrder(ascending ? controls::lvwAscending : controls::lvwDescending);
    // Header indexes count from 1 and sort keys from 0, so the seventh header, the VEKU number,
    // gives key 6, and the first gives key 0, the item's own text.
    list->setSortKey(ColumnHeader->Index() - 1);
    list->setSorted(true);

    controls::ColumnHeaders &headers = list->ColumnHeaders();
    // Only the sorted column shows an arrow. The others get the blank picture, which also removes
    // the arrow of the column sorted before.
    for (int index = 1; index <= headers.Count(); ++index) {
        if (index == ColumnHeader->Index())
            headers.Item(index)->setIcon(ascending ? u"ArrowUp"_s : u"ArrowDown"_s);
        else
            headers.Item(index)->setIcon(u"Blank"_s);
    }
}

void frmPatientList::lvwSearchPatient_DblClick()
{
    if (!rememberSelected())
        return;
    // Only in-patients use the in-patient listing; out-patients, VEKU and ER patients all go
    // through the out-patient one. The same flag later decides which record is read and how the
    // room is filled.
    const bool inPatient = OptPatientType->Value(2);
    const int listingCode = inPatient ? his::RadiologySearchComponent::InPatientListing
                                      : his::RadiologySearchComponent::OutPatientListing;
    // The list holds only display texts, so the full record is fetched by admission number. If the
    // lookup reports false, nothing is opened.
    if (!gRadiologySearch->PatientListing(strIdNum, listingCode, false).toBool())
        return;
    // A copy: the services window's start-up looks its own patient up in the same component.
    const his::PatientRecord record =
        inPatient ? gRadiologySearch->Inpatient() : gRadiologySearch->Outpatient();
    handOver(record, inPatient);
}

// Fills the services window's header from the record and brings the window up. The fields are set
// before PatientPicked and Show, so both find the new patient in place.
void frmPatientList::handOver(const his::PatientRecord &record, bool inPatient)
{
    frmFinal &services = frmFinal::instance();
    // Read before this method touches the controls or shows the window, so that it tells the state
    // the window was in. Only a window already open is told of the change through PatientPicked.
    const bool wasOpen = services.isLoaded();
    services.setOutPatientsListed(OptPatientType->Value(1));
    services.setIdNum(record.IDNumber());
    services.txtHospNum->setText(record.HospitalNumber());
    services.txtIDNum->setText(record.IDNumber());
    services.txtLastName->setText(record.LastName());
    services.txtFirstName->setText(record.FirstName());
    services.txtMiddleName->setText(record.MiddleName());
    services.txtAge->setText(record.Age());
    services.txtSex->setText(record.Sex());
    // Patients other than in-patients get the fixed text "OPD" as their room, and the window's
    // room class is not set for them.
    services.txtRoomID->setText(inPatient ? record.roomid() : u"OPD"_s);
    if (inPatient)
        services.setRoomClassID(record.RoomClassID());
    // Account number and company share one box, parted by a space; with no account number the text
    // starts with that space.
    services.txtCompany->setText(record.AccountNum() + u" "_s + record.Company());
    // This number comes from the list row that rememberSelected stored, not from the fetched
    // record, so the selection must be remembered before the hand-over.
    services.txtVEKUNum->setText(strVEKUNum);
    if (wasOpen)
        services.PatientPicked();
    services.Show();
}
