#pragma once

// The services window: one picked patient's header, request lists and result lists of the
// other departments, with the load-once wiring of its tabs.
#include "platform/ado/Recordset.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/ProgressBar.h"
#include "platform/controls/RichTextBox.h"
#include "platform/controls/TabControl.h"
#include "platform/forms/Control.h"
#include "platform/forms/Form.h"

// Complete types: a control member's unload step needs them wherever the class is compiled.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>

class frmFinal : public forms::Form
{
    Q_OBJECT

public:
    static frmFinal &instance();

    frmFinal();

    bool isMdiChild() const override { return true; }

    void Get_HeartResults();
    void Get_PTResults();
    void setIdNum(const QString &idNum);
    void Get_CanPenProc();
    QString RoomClassID() const { return strRoomClassID; }
    void setRoomClassID(const QString &roomClassId) { strRoomClassID = roomClassId; }

    // Whether the patient list listed out-patients when it handed the patient over; read by
    // the start-up's account check.
    void setOutPatientsListed(bool listed) { m_outPatientsListed = listed; }
    // A patient handed over while the window is open: the start-up checks again, and the list
    // on the tab in front fetched anew.
    void PatientPicked();

    forms::Control<QGroupBox> fraPatient{this};
    forms::Control<QLabel> lblLastName{this};
    forms::Control<QLineEdit> txtLastName{this};
    forms::Control<QLabel> lblHospNum{this};
    forms::Control<QLineEdit> txtHospNum{this};
    forms::Control<QLabel> lblAge{this};
    forms::Control<QLineEdit> txtAge{this};
    forms::Control<QLabel> lblSex{this};
    forms::Control<QLineEdit> txtSex{this};
    forms::Control<QLabel> lblFirstName{this};
    forms::Control<QLineEdit> txtFirstName{this};
    forms::Control<QLabel> lblIDNum{this};
    forms::Control<QLineEdit> txtIDNum{this};
    forms::Control<QLabel> lblPatClass{this};
    forms::Control<QLineEdit> txtPatClass{this};
    forms::Control<QLabel> lblRoomID{this};
    forms::Control<QLineEdit> txtRoomID{this};
    forms::Control<QLabel> lblMiddleName{this};
    forms::Control<QLineEdit> txtMiddleName{this};
    forms::Control<QLabel> lblVEKUNum{this};
    forms::Control<QLineEdit> txtVEKUNum{this};
    forms::Control<QLabel> lblCompany{this};
    forms::Control<QLineEdit> txtCompany{this};

    forms::Control<controls::TabControl> tabSSTab1{this};
    forms::Control<QLabel> imgPending{this};
    forms::Control<QLabel> imgProcessed{this};
    forms::Control<controls::ControlArray<controls::FlexGrid>> mshflexProcessed{this};
    forms::Control<controls::ControlArray<QPushButton>> cmdPostCharges{this};
    forms::Control<QPushButton> cmdCSR{this};
    forms::Control<QPushButton> cmdPharmacy{this};
    forms::Control<QPushButton> cmdNextPatient{this};
    forms::Control<controls::ProgressBar> ProgressBarMeter{this};

    forms::Control<controls::TabControl> tabSSTab2{this};
    forms::Control<controls::ControlArray<QLabel>> lblXrayInfo{this};
    forms::Control<controls::FlexGrid> mshflexXray{this};
    forms::Control<QPlainTextEdit> txtXrayInterp{this};
    forms::Control<controls::ControlArray<QPushButton>> cmdResultX{this};
    forms::Control<controls::FlexGrid> mshflexUltra{this};
    forms::Control<QPlainTextEdit> txtUltraInterp{this};
    forms::Control<controls::ControlArray<QPushButton>> cmdResultU{this};
    forms::Control<controls::FlexGrid> mshflexHeart{this};
    forms::Control<controls::ControlArray<QLabel>> lblHEart{this};
    forms::Control<controls::ControlArray<QPushButton>> cmdOption{this};
    forms::Control<QPushButton> cmdExitResultE{this};
    forms::Control<controls::FlexGrid> mshflexLab{this};
    forms::Control<QPushButton> cmdLabView{this};
    forms::Control<controls::ControlArray<QPushButton>> cmdExitResultL{this};
    forms::Control<controls::FlexGrid> mshflexCT{this};
    forms::Control<QPlainTextEdit> txtCTInterp{this};
    forms::Control<controls::ControlArray<QPushButton>> cmdCTexit{this};
    forms::Control<controls::FlexGrid> mshflexPT{this};
    forms::Control<controls::ControlArray<QPlainTextEdit>> txtPT{this};
    forms::Control<QPushButton> Command1{this};
    forms::Control<QPushButton> Command2{this};
    forms::Control<QGroupBox> fraPosted{this};
    forms::Control<controls::FlexGrid> MSHFlexPosted{this};
    forms::Control<controls::FlexGrid> mshflexNuclear{this};
    forms::Control<controls::ControlArray<QLabel>> lblNuclear{this};
    forms::Control<QPlainTextEdit> txtNuclearInterp{this};
    forms::Control<controls::ControlArray<QPushButton>> cmdNuclear{this};

    forms::Control<controls::ControlArray<QLabel>> lblClinHEad{this};
    forms::Control<controls::FlexGrid> mshflexClin{this};
    forms::Control<controls::ControlArray<QPushButton>> cmdClinical{this};
    forms::Control<controls::RichTextBox> rtbClinical{this};

    void tabSSTab1_Click(int PreviousTab);
    void tabSSTab2_Click(int PreviousTab);
    void mshflexXray_Click();
    void mshflexUltra_Click();
    void mshflexCT_Click();
    void cmdLabView_Click();
    void cmdPostCharges_Click(int Index);
    void cmdPharmacy_Click();
    void cmdCSR_Click();
    void cmdNextPatient_Click();
    void cmdResultX_Click(int Index);
    void cmdResultU_Click(int Index);
    void cmdOption_Click(int Index);
    void cmdExitResultE_Click();
    void cmdExitResultL_Click(int Index);
    void cmdCTexit_Click(int Index);
    void Command1_Click();
    void Command2_Click();
    void cmdNuclear_Click(int Index);
    void cmdClinical_Click(int Index);

protected:
    void createControls() override;
    void Form_Load() override;

private:
    struct RadiologyPane;

    void createHeader();
    void createRequestTab(QWidget *page);
    void createResultTabs(QWidget *page);
    void createXrayTab(QWidget *page);
    void createUltraTab(QWidget *page);
    void createHeartTab(QWidget *page);
    void createLabTab(QWidget *page);
    void createCTTab(QWidget *page);
    void createPTTab(QWidget *page);
    void createNuclearTab(QWidget *page);
    void createClinicalTab(QWidget *page);
    void connectHandlers();

    // Start-up: the account check, then the request lists unless the account is closed.
    void checkAccountAndLoad();
    bool accountOpen();
    void layOutRequestLists();
    void fillRequestList(controls::FlexGrid &list, const QString &type);
    // The sub-tab's list while its load-once flag is raised; then the flag is lowered.
    void loadResultTab(int tab);
    bool *loadFlagOf(int tab);

    void Get_XrayResults();
    void Get_UltraResults();
    void Get_CTResults();
    void Get_LabResults();
    void Get_ClinicalInfo();
    // The clinical summary tab's loader while its load-once flag is raised; then the flag is
    // lowered.
    void loadClinicalTab();
    void showClinicalSummary();
    void bindImagingResults(controls::FlexGrid &list, QPlainTextEdit &interpretation, const QString &type,
                            int &resultCount);
    void showRadiologyRow(const controls::FlexGrid &list, int resultCount, const RadiologyPane &pane);

    QString strIdNum;
    QString strRoomClassID;
    bool m_outPatientsListed = false;
    // The rehabilitation sub-tab's load-once flag: raised for every patient handed over.
    bool m_loadPT = false;
    // Results in each radiology list since its last load; a result may have an empty first cell.
    int m_xrayCount = 0;
    int m_ultraCount = 0;
    int m_ctCount = 0;
    ado::Recordset rsResults;
};
