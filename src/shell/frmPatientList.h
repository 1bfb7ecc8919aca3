#pragma once

// The home screen: the user picks a patient type, searches the unit's patients and picks one
// for the registration, visit and services windows.
#include "platform/ado/Recordset.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/ListView.h"
#include "platform/controls/OptionGroup.h"
#include "platform/forms/Control.h"
#include "platform/forms/Form.h"

// Complete types: a control member's unload step needs them wherever the class is compiled.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QString>

namespace his {
class PatientRecord;
}

class frmPatientList : public forms::Form
{
    Q_OBJECT

public:
    static frmPatientList &instance();

    frmPatientList();

    bool isMdiChild() const override { return true; }

    // The patient last clicked or double-clicked in the list; empty until then.
    QString HospNum() const { return strHospNum; }
    QString IdNum() const { return strIdNum; }
    QString VEKUNum() const { return strVEKUNum; }

    forms::Control<QGroupBox> Frame3{this};
    forms::Control<controls::OptionGroup> OptPatientType{this};
    forms::Control<QCheckBox> chkCurrent{this};
    forms::Control<QGroupBox> Frame1{this};
    forms::Control<QLabel> lblHospNum{this};
    forms::Control<QLineEdit> txtHospNum{this};
    forms::Control<QLabel> lblIDNum{this};
    forms::Control<QLineEdit> txtIDNum{this};
    forms::Control<QLabel> lblLastName{this};
    forms::Control<QLineEdit> txtLastName{this};
    forms::Control<QPushButton> cmdSearch{this};
    forms::Control<QLabel> lblRecCount{this};
    forms::Control<QGroupBox> Frame2{this};
    forms::Control<controls::ListView> lvwSearchPatient{this};
    forms::Control<controls::ImageList> ImageList1{this};

    void cmdSearch_Click();
    void txtHospNum_KeyPress(int &KeyAscii);
    void txtIDNum_KeyPress(int &KeyAscii);
    void txtLastName_KeyPress(int &KeyAscii);
    void lvwSearchPatient_Click();
    void lvwSearchPatient_ColumnClick(const controls::ColumnHeader *ColumnHeader);
    void lvwSearchPatient_DblClick();

protected:
    void createControls() override;
    void Form_Load() override;
    void Form_Unload(bool &cancel) override;

private:
    void createPatientTypeFrame();
    void createSearchFrame();
    void createListFrame();
    void connectHandlers();
    void sizeToScreen();
    void SearchPatients(const QString &hospNum, const QString &idNum, const QString &lastName);
    QString patientTypeCode() const;
    void fillList();
    void addRow(const QList<ado::Variant> &row, const QList<int> &places, bool first);
    // Takes the selected row as the remembered patient; false when no row is selected.
    bool rememberSelected();
    // Fills the services window's header with the record and shows the window on it.
    void handOver(const his::PatientRecord &record, bool inPatient);

    ado::Recordset rsSearch;
    QString strHospNum;
    QString strIdNum;
    QString strVEKUNum;
};
