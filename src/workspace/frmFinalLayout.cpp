// The services window's controls as laid out, in twips.
#include "workspace/frmFinal.h"

#include "platform/forms/Twips.h"

using namespace Qt::StringLiterals;
namespace twips = forms::twips;

namespace {

// Twips are 1440 to the inch, so at 96 dpi, 15 to the pixel, the window measures 800 by 600
// pixels.
constexpr int windowWidth = 12000;
constexpr int windowHeight = 9000;
constexpr int listWidth = 11400;
constexpr int requestListWidth = 7245;
// The lists above end at 120 + 2760 = 2880, which leaves a gap of 120. Panes are 2100 high, so
// they end at 5100, above the buttons at 5300.
constexpr int paneTop = 3000;

// Returns the widget it was given, so a caller can create, place and store it in one expression.
// The position is relative to the parent passed to the widget's constructor.
template <typename T> T *place(T *widget, const QString &name, int left, int top, int width, int height)
{
    widget->setObjectName(name);
    twips::setGeometry(widget, left, top, width, height);
    return widget;
}

// The fixed width of 1215 is what the 1335 step in addButtons relies on.
QPushButton *button(QWidget *parent, const QString &name, const QString &caption, int left, int top)
{
    return place(new QPushButton(caption, parent), name, left, top, 1215, 400);
}

// Starts at 5400 because the value labels beside it end at 1500 + 3780 = 5280.
QPlainTextEdit *interpretationBox(QWidget *parent, const QString &name)
{
    auto *box = place(new QPlainTextEdit(parent), name, 5400, paneTop, 6000, 2100);
    box->setReadOnly(true);
    return box;
}

// Buttons of a sub-tab, right to left along its foot.
void addButtons(controls::ControlArray<QPushButton> &array, QWidget *page, const QString &name,
                const QList<std::pair<int, QString>> &buttons, int firstLeft)
{
    // Each step is a button's width of 1215 plus a gap of 120: from 10185 the next lands at 8850,
    // then 7515. The index comes from the pair, not the position, so the first entry stands
    // rightmost whatever its number.
    int left = firstLeft;
    for (const auto &[index, caption] : buttons) {
        array.Add(index, button(page, u"%1_%2"_s.arg(name).arg(index), caption, left, 5300));
        left -= 1335;
    }
}

// Six caption labels over their six value labels, as the radiology panes lay them out.
struct PaneLabels
{
    // The three lists run in parallel and must be equally long, since addPaneLabels counts the
    // captions and reads the other two at the same position.
    QList<int> captions;
    QList<int> values;
    QStringList texts;
};

// Several panes may share one array, so the indexes passed in must not be in use there already.
// Row 5 starts at 3000 + 1800 = 4800 and ends at 5100, level with the foot of the interpretation
// box.
void addPaneLabels(controls::ControlArray<QLabel> &array, QWidget *page, const QString &name,
                   const PaneLabels &labels)
{
    for (int row = 0; row < labels.captions.size(); ++row) {
        const int top = paneTop + row * 360;
        const int caption = labels.captions.at(row);
        const int value = labels.values.at(row);
        array.Add(caption, place(new QLabel(labels.texts.at(row), page), u"%1_%2"_s.arg(name).arg(caption),
                                 120, top, 1335, 300));
        array.Add(value, place(new QLabel(page), u"%1_%2"_s.arg(name).arg(value), 1500, top, 3780, 300));
    }
}

// Only the sixth caption varies, naming the kind of doctor who reads the images.
const QStringList radiologyCaptions(const QString &doctor)
{
    return {u"Trans. No."_s, u"Trans.Date"_s, u"Result Date"_s, u"Exam. Name"_s, u"No. of Films"_s, doctor};
}

} // namespace

// The order of the AddTab calls gives the tab numbers that frmFinal.cpp tests. connectHandlers
// comes last because it needs every control to exist.
void frmFinal::createControls()
{
    resize(twips::toPixels(windowWidth), twips::toPixels(windowHeight));
    createHeader();

    auto *tabs = place(new controls::TabControl(this), u"tabSSTab1"_s, 120, 1560, 11760, 7320);
    tabSSTab1 = tabs;
    createRequestTab(tabs->AddTab(u"VEKU Activity Request"_s));
    createResultTabs(tabs->AddTab(u"Result Viewing"_s));
    createClinicalTab(tabs->AddTab(u"Clinical Summary"_s));
    connectHandlers();
}

void frmFinal::createHeader()
{
    auto *frame =
        place(new QGroupBox(u"Patient's Information"_s, this), u"fraPatient"_s, 120, 0, 11760, 1500);
    fraPatient = frame;

    // Holds pointers to the window's control members, so that one loop can create each label and
    // box and store them where the rest of the class finds them.
    struct HeaderBox
    {
        forms::Control<QLabel> *label;
        QString labelName;
        QString caption;
        forms::Control<QLineEdit> *box;
        QString boxName;
        int left;
        int width;
    };
    // The third row has only three entries because Company takes the space of two: its box runs
    // from 8220 to 11700, just inside the frame's 11760.
    const QList<QList<HeaderBox>> rows{
        {{&lblLastName, u"lblLastName"_s, u"Lastname    :"_s, &txtLastName, u"txtLastName"_s, 120, 3000},
         {&lblHospNum, u"lblHospNum"_s, u"HospNum     :"_s, &txtHospNum, u"txtHospNum"_s, 4320, 1500},
         {&lblAge, u"lblAge"_s, u"Age  :"_s, &txtAge, u"txtAge"_s, 7080, 900},
         {&lblSex, u"lblSex"_s, u"Sex :"_s, &txtSex, u"txtSex"_s, 9360, 900}},
        {{&lblFirstName, u"lblFirstName"_s, u"Firstname    :"_s, &txtFirstName, u"txtFirstName"_s, 120, 3000},
         {&lblIDNum, u"lblIDNum"_s, u"Adm.Num.   :"_s, &txtIDNum, u"txtIDNum"_s, 4320, 1500},
         {&lblPatClass, u"lblPatClass"_s, u"Patient Class  :"_s, &txtPatClass, u"txtPatClass"_s, 7080, 900},
         {&lblRoomID, u"lblRoomID"_s, u"Room #:"_s, &txtRoomID, u"txtRoomID"_s, 9360, 1200}},
        {{&lblMiddleName, u"lblMiddleName"_s, u"Middlename :"_s, &txtMiddleName, u"txtMiddleName"_s, 120,
          3000},
         {&lblVEKUNum, u"lblVEKUNum"_s, u"VEKU Num.  :"_s, &txtVEKUNum, u"txtVEKUNum"_s, 4320, 1500},
         {&lblCompany, u"lblCompany"_s, u"Company  :"_s, &txtCompany, u"txtCompany"_s, 7080, 3480}},
    };
    // Rows start at 270, 660 and 1050; the last ends at 1365, within the frame's height of 1500.
    for (int row = 0; row < rows.size(); ++row) {
        const int top = 270 + row * 390;
        // A box begins where its label ends, 1140 further right. Lastname's box thus spans 1260 to
        // 4260, and the next label starts at 4320.
        for (const HeaderBox &header : rows.at(row)) {
            *header.label =
                place(new QLabel(header.caption, frame), header.labelName, header.left, top, 1140, 315);
            *header.box =
                place(new QLineEdit(frame), header.boxName, header.left + 1140, top, header.width, 315);
        }
    }
}

// List 1 holds the pending requests and stands above list 0 with the processed ones;
// Get_CanPenProc fills them by these indexes.
void frmFinal::createRequestTab(QWidget *page)
{
    auto *lists = new controls::ControlArray<controls::FlexGrid>(this);
    mshflexProcessed = lists;
    imgPending = place(new QLabel(u"List of Pending Requests"_s, page), u"imgPending"_s, 120, 120,
                       requestListWidth, 300);
    lists->Add(
        1, place(new controls::FlexGrid(page), u"mshflexProcessed_1"_s, 120, 420, requestListWidth, 2880));
    imgProcessed = place(new QLabel(u"List of Processed Requests"_s, page), u"imgProcessed"_s, 120, 3420,
                         requestListWidth, 300);
    lists->Add(
        0, place(new controls::FlexGrid(page), u"mshflexProcessed_0"_s, 120, 3720, requestListWidth, 2880));

    // An array with a single button, at index 9; its handler ignores the index.
    auto *postCharges = new controls::ControlArray<QPushButton>(this);
    cmdPostCharges = postCharges;
    postCharges->Add(
        9, place(new QPushButton(u"&Post Charges"_s, page), u"cmdPostCharges_9"_s, 7680, 420, 2000, 495));
    cmdCSR = place(new QPushButton(u"&Central Supply"_s, page), u"cmdCSR"_s, 7680, 1035, 2000, 495);
    cmdPharmacy = place(new QPushButton(u"&Pharmacy"_s, page), u"cmdPharmacy"_s, 7680, 1650, 2000, 495);
    cmdNextPatient =
        place(new QPushButton(u"&Next Patient"_s, page), u"cmdNextPatient"_s, 7680, 2265, 2000, 495);
    // The clinical tab's loader and summary also report their progress on this bar, although it
    // sits on the request page.
    ProgressBarMeter = place(new controls::ProgressBar(page), u"ProgressBarMeter"_s, 7680, 6345, 3840, 255);
}

// The sub-tab order fixes the numbers used by loadFlagOf and loadResultTab, so a tab added or
// moved here needs the same change in both.
void frmFinal::createResultTabs(QWidget *page)
{
    auto *tabs = place(new controls::TabControl(page), u"tabSSTab2"_s, 0, 0, 11700, 6600);
    tabSSTab2 = tabs;
    // X-ray, Ultrasound and CT-Scan share this label array, so it has to exist before their tabs
    // are built.
    lblXrayInfo = new controls::ControlArray<QLabel>(this);
    createXrayTab(tabs->AddTab(u"&X-ray"_s));
    createUltraTab(tabs->AddTab(u"&Ultrasound"_s));
    createHeartTab(tabs->AddTab(u"&Heart Station"_s));
    createLabTab(tabs->AddTab(u"&Laboratory"_s));
    createCTTab(tabs->AddTab(u"CT-Scan"_s));
    createPTTab(tabs->AddTab(u"Rehab. Medicine"_s));
    createNuclearTab(tabs->AddTab(u"Nuclear"_s));
}

void frmFinal::createXrayTab(QWidget *page)
{
    mshflexXray = place(new controls::FlexGrid(page), u"mshflexXray"_s, 120, 120, listWidth, 2760);
    // X-ray takes indexes 0 to 11 of the shared array: captions first, each value six above its
    // caption.
    addPaneLabels(*lblXrayInfo, page, u"lblXrayInfo"_s,
                  {{0, 1, 2, 3, 4, 5}, {6, 7, 8, 9, 10, 11}, radiologyCaptions(u"Radiologist"_s)});
    txtXrayInterp = interpretationBox(page, u"txtXrayInterp"_s);
    auto *buttons = new controls::ControlArray<QPushButton>(this);
    cmdResultX = buttons;
    addButtons(*buttons, page, u"cmdResultX"_s, {{1, u"Exit"_s}, {0, u"Refresh"_s}}, 10185);
}

void frmFinal::createUltraTab(QWidget *page)
{
    mshflexUltra = place(new controls::FlexGrid(page), u"mshflexUltra"_s, 120, 120, listWidth, 2760);
    // Indexes run downwards here, with each value six below its caption: "Trans. No." is caption
    // 23 and its value is label 17.
    addPaneLabels(*lblXrayInfo, page, u"lblXrayInfo"_s,
                  {{23, 22, 21, 20, 19, 18}, {17, 16, 15, 14, 13, 12}, radiologyCaptions(u"Sonologist"_s)});
    txtUltraInterp = interpretationBox(page, u"txtUltraInterp"_s);
    auto *buttons = new controls::ControlArray<QPushButton>(this);
    cmdResultU = buttons;
    addButtons(*buttons, page, u"cmdResultU"_s, {{1, u"Exit"_s}, {0, u"Refresh"_s}}, 10185);
}

void frmFinal::createHeartTab(QWidget *page)
{
    mshflexHeart = place(new controls::FlexGrid(page), u"mshflexHeart"_s, 120, 120, listWidth, 2760);
    auto *labels = new controls::ControlArray<QLabel>(this);
    lblHEart = labels;
    addPaneLabels(*labels, page, u"lblHEart"_s,
                  {{0, 1, 2, 3, 4, 5},
                   {6, 7, 8, 9, 10, 11},
                   {u"Request No."_s, u"Exam. Date"_s, u"Result Date"_s, u"Exam. Name"_s,
                    u"Attending Doctor"_s, u"Cardiologist"_s}});
    auto *buttons = new controls::ControlArray<QPushButton>(this);
    cmdOption = buttons;
    // Starting at 8850 keeps the rightmost place, 10185, free for Exit, which is a separate
    // control here rather than part of the array.
    addButtons(*buttons, page, u"cmdOption"_s, {{1, u"Print"_s}, {0, u"Refresh"_s}}, 8850);
    // Nothing prints a heart-station result.
    buttons->Item(1)->setEnabled(false);
    cmdExitResultE = button(page, u"cmdExitResultE"_s, u"Exit"_s, 10185, 5300);
}

// With no detail pane below it, the list is 4980 high and ends at 5100, where the panes of the
// other sub-tabs end.
void frmFinal::createLabTab(QWidget *page)
{
    mshflexLab = place(new controls::FlexGrid(page), u"mshflexLab"_s, 120, 120, listWidth, 4980);
    // Takes the third place from the right, left of the two buttons that addButtons puts at 10185
    // and 8850.
    cmdLabView = button(page, u"cmdLabView"_s, u"View"_s, 7515, 5300);
    auto *buttons = new controls::ControlArray<QPushButton>(this);
    cmdExitResultL = buttons;
    // Exit is index 0 and Refresh 1, as cmdExitResultL_Click expects; the radiology sub-tabs
    // number them the other way.
    addButtons(*buttons, page, u"cmdExitResultL"_s, {{0, u"Exit"_s}, {1, u"Refresh"_s}}, 10185);
}

void frmFinal::createCTTab(QWidget *page)
{
    mshflexCT = place(new controls::FlexGrid(page), u"mshflexCT"_s, 120, 120, listWidth, 2760);
    // Takes the last twelve indexes of the shared array, 24 to 35, running downwards as for
    // Ultrasound.
    addPaneLabels(*lblXrayInfo, page, u"lblXrayInfo"_s,
                  {{35, 34, 33, 32, 31, 30}, {29, 28, 27, 26, 25, 24}, radiologyCaptions(u"Radiologist"_s)});
    txtCTInterp = interpretationBox(page, u"txtCTInterp"_s);
    auto *buttons = new controls::ControlArray<QPushButton>(this);
    cmdCTexit = buttons;
    addButtons(*buttons, page, u"cmdCTexit"_s, {{1, u"&Exit"_s}, {0, u"Refresh"_s}}, 10185);
}

void frmFinal::createPTTab(QWidget *page)
{
    mshflexPT = place(new controls::FlexGrid(page), u"mshflexPT"_s, 120, 120, listWidth, 2760);
    auto *boxes = new controls::ControlArray<QPlainTextEdit>(this);
    txtPT = boxes;
    // Add hands back the stored box, so it can be made read-only in the same statement.
    boxes->Add(0, place(new QPlainTextEdit(page), u"txtPT_0"_s, 120, paneTop, 5160, 2100))->setReadOnly(true);
    auto *posted =
        place(new QGroupBox(u"Management Posted"_s, page), u"fraPosted"_s, 5400, paneTop, 6120, 2100);
    fraPosted = posted;
    // A child of the group box, so its position counts from the frame's corner: 120 + 5880 = 6000
    // fits in the frame's 6120.
    MSHFlexPosted = place(new controls::FlexGrid(posted), u"MSHFlexPosted"_s, 120, 270, 5880, 1710);
    Command1 = button(page, u"Command1"_s, u"&Exit"_s, 10185, 5300);
    Command2 = button(page, u"Command2"_s, u"Refresh"_s, 8850, 5300);
}

void frmFinal::createNuclearTab(QWidget *page)
{
    mshflexNuclear = place(new controls::FlexGrid(page), u"mshflexNuclear"_s, 120, 120, listWidth, 2760);
    // An array of its own, which is why indexes 0 to 11 can be used again without clashing with
    // the X-ray labels.
    auto *labels = new controls::ControlArray<QLabel>(this);
    lblNuclear = labels;
    addPaneLabels(*labels, page, u"lblNuclear"_s,
                  {{0, 1, 2, 3, 4, 5}, {6, 7, 8, 9, 10, 11}, radiologyCaptions(u"Radiologist"_s)});
    txtNuclearInterp = interpretationBox(page, u"txtNuclearInterp"_s);
    auto *buttons = new controls::ControlArray<QPushButton>(this);
    cmdNuclear = buttons;
    // Exit, index 1, lands at 10185, Refresh, index 2, at 8850 and Print, index 0, at 7515;
    // cmdNuclear_Click goes by these indexes, not by the places.
    addButtons(*buttons, page, u"cmdNuclear"_s, {{1, u"&Exit"_s}, {2, u"Refresh"_s}, {0, u"&Print"_s}},
               10185);
    // Nothing prints a nuclear result.
    buttons->Item(0)->setEnabled(false);
}
