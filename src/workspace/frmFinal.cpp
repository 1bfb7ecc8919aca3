/*
 * Drives one patient's window: an account check decides whether charges may be posted, two lists
 * show the patient's requests, and each result list is fetched when its tab first comes to the
 * front. Load-once flags control that fetching. A raised flag lets the tab's loader run and is
 * lowered only once the loader has returned, so a loader that throws leaves its tab due for
 * another try. The admission number in strIdNum feeds both the check and the request lists, so it
 * must be set before the window loads or PatientPicked runs. Handlers such as cmdResultX_Click
 * call a loader directly, past the flags.
 */
#include "workspace/frmFinal.h"

#include "charging/frmRequest.h"
#include "his/CurrentUserComponent.h"
#include "his/LabResultViewerComponent.h"
#include "his/NursingRequestComponent.h"
#include "his/RadiologySearchComponent.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Convert.h"
#include "platform/ado/ProcedureCall.h"
#include "platform/forms/DefaultInstances.h"
#include "platform/forms/ErrorGuard.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Twips.h"
#include "program/modGlobals.h"
#include "workspace/frmCSREntry.h"
#include "workspace/frmPHEntry.h"

using namespace Qt::StringLiterals;
using namespace modGlobals;

namespace {

// These follow the order of the AddTab calls in createControls; xrayTab counts within tabSSTab2
// instead, following createResultTabs. Reordering tabs there means changing these too.
constexpr int requestTab = 0;
constexpr int resultTab = 1;
constexpr int clinicalTab = 2;
constexpr int xrayTab = 0;

// Recordset field names in column order. They must stay in step with requestTitles, since rows are
// filled from this list and headings from the other.
const QStringList &requestFields()
{
    static const QStringList fields{
        u"ITEM DESCRIPTION"_s,  u"QTY"_s,          u"DEPT"_s,
        u"REQUEST DATE/TIME"_s, u"Code"_s,         u"REQUESTED BY"_s,
        u"PROCESS DATE/TIME"_s, u"PROCESSED BY"_s, u"RESULT DATE/TIME"_s,
        u"RESULT BY"_s,         u"Remarks"_s,
    };
    return fields;
}

// Entry i heads column i + 1, because column 0 is the narrow blank one; the eleven titles
// therefore need twelve columns.
const QStringList &requestTitles()
{
    static const QStringList titles{
        u"ITEM DESCRIPTION"_s,  u"QTY"_s,          u"DEPT"_s,
        u"REQUEST DATE/TIME"_s, u"Code"_s,         u"REQUESTED BY"_s,
        u"PROCESS DATE/TIME"_s, u"PROCESSED BY"_s, u"RESULT DATE/TIME"_s,
        u"RESULT BY"_s,         u"REMARKS"_s,
    };
    return titles;
}

// Headings for a list without requests: the blank column 0 and five named ones. A bar separates
// columns, "<" aligns left, and the padding spaces widen a column.
QString emptyRequestFormat()
{
    return u" |<ITEM DESCRIPTION"_s + QString(37, QLatin1Char(' ')) + u"|QTY|DEPT|<DATE/TIME"_s +
           QString(21, QLatin1Char(' ')) + u"|<Code"_s;
}

// The divisor is a double so that the division keeps its fraction until the rounding. A width of
// 7245 over 13 is 557.3 and gives 557; with 200 extra it gives 757.
int widthShare(int width, double divisor, int extra = 0)
{
    return static_cast<int>(ado::convert::roundHalfEven(width / divisor + extra));
}

} // namespace

frmFinal &frmFinal::instance()
{
    return forms::DefaultInstances::get<frmFinal>();
}

frmFinal::frmFinal()
{
    setObjectName(u"frmFinal"_s);
    setCaption(u"VEKU Services"_s);
}

// Only stores the number and raises the one flag that belongs to the window; the other load flags
// are globals and stay as they are. Nothing is fetched until Form_Load or PatientPicked.
void frmFinal::setIdNum(const QString &idNum)
{
    strIdNum = idNum;
    m_loadPT = true;
}

// Must run after all the tabs are built, since it dereferences their controls. The Clinical
// Summary buttons are missing here because createClinicalTab connects its own.
void frmFinal::connectHandlers()
{
    forms::connectGuarded(tabSSTab1.get(), &controls::TabControl::Click, this, &frmFinal::tabSSTab1_Click);
    forms::connectGuarded(tabSSTab2.get(), &controls::TabControl::Click, this, &frmFinal::tabSSTab2_Click);
    forms::connectGuarded(mshflexXray.get(), &controls::FlexGrid::Click, this, &frmFinal::mshflexXray_Click);
    forms::connectGuarded(mshflexUltra.get(), &controls::FlexGrid::Click, this,
                          &frmFinal::mshflexUltra_Click);
    forms::connectGuarded(mshflexCT.get(), &controls::FlexGrid::Click, this, &frmFinal::mshflexCT_Click);
    forms::connectGuarded(cmdLabView.get(), &QPushButton::clicked, this, [this] { cmdLabView_Click(); });
    forms::connectGuarded(cmdNextPatient.get(), &QPushButton::clicked, this,
                          [this] { cmdNextPatient_Click(); });
    forms::connectGuarded(cmdPharmacy.get(), &QPushButton::clicked, this, [this] { cmdPharmacy_Click(); });
    forms::connectGuarded(cmdCSR.get(), &QPushButton::clicked, this, [this] { cmdCSR_Click(); });
    forms::connectGuarded(cmdExitResultE.get(), &QPushButton::clicked, this,
                          [this] { cmdExitResultE_Click(); });
    forms::connectGuarded(Command1.get(), &QPushButton::clicked, this, [this] { Command1_Click(); });
    forms::connectGuarded(Command2.get(), &QPushButton::clicked, this, [this] { Command2_Click(); });
    // onEach hands over the index within the control array, which need not start at 0: the single
    // Post Charges button reports 9.
    cmdResultX->onEach(&QPushButton::clicked, [this](int index) { cmdResultX_Click(index); });
    cmdResultU->onEach(&QPushButton::clicked, [this](int index) { cmdResultU_Click(index); });
    cmdOption->onEach(&QPushButton::clicked, [this](int index) { cmdOption_Click(index); });
    cmdPostCharges->onEach(&QPushButton::clicked, [this](int index) { cmdPostCharges_Click(index); });
    cmdExitResultL->onEach(&QPushButton::clicked, [this](int index) { cmdExitResultL_Click(index); });
    cmdCTexit->onEach(&QPushButton::clicked, [this](int index) { cmdCTexit_Click(index); });
    cmdNuclear->onEach(&QPushButton::clicked, [this](int index) { cmdNuclear_Click(index); });
}

void frmFinal::Form_Load()
{
    m_xrayCount = 0;
    m_ultraCount = 0;
    m_ctCount = 0;
    checkAccountAndLoad();
}

// A closed account leaves the request lists unfilled; nothing else is loaded at start-up, as the
// result tabs wait for a click.
void frmFinal::checkAccountAndLoad()
{
    if (accountOpen())
        Get_CanPenProc();
}

// The return value says whether the request lists should be fetched, not whether charges can be
// posted; the latter shows in the request tab being enabled. The two differ for out-patients.
bool frmFinal::accountOpen()
{
    // As laid out, so a patient handed over while open starts from the same state.
    tabSSTab1->setTabEnabled(requestTab, true);
    // For a patient from the out-patient listing the tab is disabled without a message and the
    // lookup is skipped, yet true is returned, so the lists are still fetched.
    if (m_outPatientsListed) {
        tabSSTab1->setTabEnabled(requestTab, false);
        return true;
    }
    // A registration that is not found counts as open, and so does one with an empty billing date;
    // only a filled date closes the account.
    if (!gRadiologySearch->FindRegistration(strIdNum, his::RadiologySearchComponent::OutPatientListing))
        return true;
    if (gRadiologySearch->Outpatient().BillingDate().isEmpty())
        return true;
    tabSSTab1->setTabEnabled(requestTab, false);
    forms::MsgBox(u"Cannot post charges because the patient's account has already been closed. "_s
                  u"Please contact BILLING DEPARTMENT for further instructions."_s,
                  forms::vbExclamation);
    return false;
}

// For a closed account the lists are still laid out afresh, which clears the previous patient's
// rows.
void frmFinal::PatientPicked()
{
    if (accountOpen())
        Get_CanPenProc();
    else
        layOutRequestLists();
    // The request tab needs no case, as its lists were dealt with above. Tabs behind the front one
    // keep waiting for their own flags.
    switch (tabSSTab1->Tab()) {
    // The flag is raised first because loadResultTab returns at once on a lowered one and would
    // leave the former patient's results showing.
    case resultTab:
        *loadFlagOf(tabSSTab2->Tab()) = true;
        loadResultTab(tabSSTab2->Tab());
        break;
    case clinicalTab:
        gLoadClinical = true;
        loadClinicalTab();
        break;
    default:
        break;
    }
}

// The layout comes first: it empties both lists and writes the titles, and a filled list gets its
// headings from nowhere else.
void frmFinal::Get_CanPenProc()
{
    layOutRequestLists();
    ado::Connection &connection = *gCurrentUser->SQLConnection();
    connection.setCursorLocation(ado::Connection::adUseClient);
    // List indexes and request types run opposite ways: the pending list is index 1 with type "2",
    // the processed list index 0 with type "1".
    fillRequestList(*mshflexProcessed->Item(1), u"2"_s);
    fillRequestList(*mshflexProcessed->Item(0), u"1"_s);
}

void frmFinal::layOutRequestLists()
{
    for (const int index : {0, 1}) {
        controls::FlexGrid &list = *mshflexProcessed->Item(index);
        list.Clear();
        // One heading row and one blank row, the same size fillRequestList gives an empty list.
        list.setRows(2);
        list.setCols(12);
        const int width = forms::twips::width(&list);
        // The width is read back from the grid and used as the base for the fixed columns; if it
        // reads 1, the description column becomes 3001 twips.
        list.setColWidth(0, 1);
        const int fixed = list.ColWidth(0);
        list.setColWidths({fixed, fixed + 3000, widthShare(width, 13), widthShare(width, 13), fixed + 2000,
                           widthShare(width, 13, 200), widthShare(width, 5), fixed + 2000,
                           widthShare(width, 5), fixed + 2000, widthShare(width, 5), fixed + 3000});
        for (int col = 1; col <= requestTitles().size(); ++col)
            list.setTextMatrix(0, col, requestTitles().at(col - 1));
    }
}

void frmFinal::fillRequestList(controls::FlexGrid &list, const QString &type)
{
    ado::Recordset requests =
        gNursingRequest->GetRequests(gCurrentUser->SQLConnection()->ConnectionString(), strIdNum, type);
    if (requests.Eof()) {
        list.setFormatString(emptyRequestFormat());
        list.setRows(2);
        list.setEnabled(false);
    } else {
        // An earlier empty answer may have disabled this list, so it has to be enabled again.
        list.setEnabled(true);
        list.AddRecords(requests, requestFields(), 1);
    }
    requests.Close();
}

void frmFinal::tabSSTab1_Click(int PreviousTab)
{
    (void)PreviousTab;
    switch (tabSSTab1->Tab()) {
    case resultTab:
        // Entering the results always starts at X-ray. If setTab raises a Click of its own, the
        // second load finds the flag lowered and returns.
        tabSSTab2->setTab(xrayTab);
        loadResultTab(xrayTab);
        break;
    case requestTab:
        if (gLoadRequests) {
            Get_CanPenProc();
            gLoadRequests = false;
        }
        break;
    case clinicalTab:
        loadClinicalTab();
        break;
    default:
        break;
    }
}

void frmFinal::tabSSTab2_Click(int PreviousTab)
{
    (void)PreviousTab;
    loadResultTab(tabSSTab2->Tab());
}

// The array follows the sub-tab order of createResultTabs, so tab must be 0 to 6; 5, for example,
// yields m_loadPT. It is built on each call because it holds the address of this window's member.
bool *frmFinal::loadFlagOf(int tab)
{
    bool *const flags[] = {&gLoadXray, &gLoadUltrasound, &gLoadSpare,  &gLoadLab,
                           &gLoadCT,   &m_loadPT,        &gLoadNuclear};
    return flags[tab];
}

// With the flag lowered the rows of the last load stay, so going back to a sub-tab costs no query.
void frmFinal::loadResultTab(int tab)
{
    bool *flag = loadFlagOf(tab);
    if (!*flag)
        return;
    switch (tab) {
    case 0:
        Get_XrayResults();
        break;
    case 1:
        Get_UltraResults();
        break;
    case 2:
        Get_HeartResults();
        break;
    case 3:
        Get_LabResults();
        break;
    case 4:
        Get_CTResults();
        break;
    case 5:
        Get_PTResults();
        break;
    default: // the Nuclear sub-tab has nothing to load
        break;
    }
    *flag = false;
}

void frmFinal::cmdLabView_Click()
{
    const QString hospNum = txtHospNum->text().trimmed();
    const QString idNum = txtIDNum->text().trimmed();
    const std::shared_ptr<ado::Connection> connection = gCurrentUser->SQLConnection();
    // The query only tests whether the patient has laboratory exams; none of its fields are read
    // here, and an empty result opens no viewer.
    rsResults.OpenProcedure(ado::ProcedureCall(u"PATIENT_DATA..sp_AOPD_ViewLabExams"_s)
                                .set(u"HospNum"_s, hospNum)
                                .set(u"IdNum"_s, idNum),
                            *connection);
    if (!rsResults.Eof()) {
        his::LabResultViewerComponent &viewer = *gLabResultViewer;
        viewer.setSQLConnection(connection);
        viewer.setHospitalNumber(hospNum);
        viewer.setIDNumber(idNum);
        viewer.setRoomNumber(txtRoomID->text().trimmed());
        viewer.setPatientName(txtLastName->text() + u", "_s + txtFirstName->text() + u" "_s +
                              txtMiddleName->text());
        viewer.setAge(txtAge->text());
        viewer.setSex(txtSex->text());
        viewer.setStatus(QString());
        viewer.setUserID(gCurrentUser->EmployeeCode());
        // Both numbers come from the selected row, by column position; a change to the laboratory
        // list's columns has to be carried over here.
        viewer.setCSnumber(mshflexLab->TextMatrix(mshflexLab->Row(), 7));
        viewer.setRequestNum(mshflexLab->TextMatrix(mshflexLab->Row(), 2));
        viewer.setautoprint(true);
        viewer.Show_Results();
    }
    // Closing an ADO recordset that is not open is an error, hence the test. The recordset is a
    // member, so it must be closed before the next click opens it again.
    if (rsResults.State() == ado::Recordset::adStateOpen)
        rsResults.Close();
}

void frmFinal::cmdPharmacy_Click()
{
    frmPHEntry::instance().Show(forms::Form::vbModal);
}

void frmFinal::cmdCSR_Click()
{
    frmCSREntry::instance().Show(forms::Form::vbModal);
}

void frmFinal::cmdNextPatient_Click()
{
    Unload();
}

void frmFinal::cmdResultX_Click(int Index)
{
    if (Index == 0)
        Get_XrayResults();
    else
        Unload();
}

void frmFinal::cmdResultU_Click(int Index)
{
    if (Index == 0)
        Get_UltraResults();
    else
        Unload();
}

// Everything is handed over before Show, because a modal Show returns only when the request window
// closes.
void frmFinal::cmdPostCharges_Click(int)
{
    frmRequest &request = frmRequest::instance();
    request.setIdNum(txtIDNum->text().trimmed());
    request.setHospNum(txtHospNum->text().trimmed());
    // The header boxes are read when the source is called, not now. The lambda captures this
    // window, which must therefore still exist at that time.
    request.setHeaderSource([this] {
        return ChargeHeader{txtHospNum->text(), txtIDNum->text(), txtVEKUNum->text(),
                            txtCompany->text(), txtAge->text(),   txtSex->text()};
    });
    request.Show(forms::Form::vbModal);
}

void frmFinal::cmdOption_Click(int Index)
{
    if (Index == 0)
        Get_HeartResults();
}

void frmFinal::cmdExitResultE_Click()
{
    Unload();
}

// Numbered the other way round from the X-ray buttons: here 0 is Exit and 1 is Refresh.
void frmFinal::cmdExitResultL_Click(int Index)
{
    if (Index == 0)
        Unload();
    else
        Get_LabResults();
}

void frmFinal::cmdCTexit_Click(int Index)
{
    if (Index == 0)
        Get_CTResults();
    else
        Unload();
}

// Exit button of the rehabilitation sub-tab.
void frmFinal::Command1_Click()
{
    Unload();
}

// Refresh button of the rehabilitation sub-tab; it leaves m_loadPT as it is.
void frmFinal::Command2_Click()
{
    Get_PTResults();
}

// Only Exit, index 1, acts; Print is disabled and Refresh has no list to fetch.
void frmFinal::cmdNuclear_Click(int Index)
{
    if (Index == 1)
        Unload();
}
