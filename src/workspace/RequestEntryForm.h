#pragma once

// What the pharmacy and central-supply request windows share: a grid of request lines with one
// floating box that takes all typing, its keys and row bookkeeping, and the save of the lines
// into the nursing log book in one transaction.
#include "platform/controls/ControlArray.h"
#include "platform/controls/FlexGrid.h"
#include "platform/forms/Control.h"
#include "platform/forms/Form.h"

// Complete types: a control member's unload step needs them wherever the class is compiled.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include <array>
#include <functional>

namespace his {
class DrugRecord;
}

class RequestEntryForm : public forms::Form
{
    Q_OBJECT

public:
    // Columns of a request line.
    enum Column {
        ColNumber = 0,
        ColCode,
        ColDescription,
        ColFreq,
        ColQuantity,
        ColAmount,
        ColRemarks,
        ColPrice7,
        ColPrice8
    };

    forms::Control<controls::FlexGrid> mshflexEntry{this};
    forms::Control<QLineEdit> txtEntry{this};
    forms::Control<QLabel> lblMessage{this};
    forms::Control<controls::ControlArray<QPushButton>> cmdMedOption{this};

    // Save (0), Cancel (1), Delete (2).
    void cmdMedOption_Click(int Index);
    virtual void txtEntry_KeyDown(int &KeyCode, int Shift);
    void txtEntry_KeyPress(int &KeyAscii);
    void txtEntry_Change();
    void mshflexEntry_EnterCell();
    void mshflexEntry_LeaveCell();
    void Form_KeyDown(int &KeyCode, int Shift);

    void PutTextBox(int col, int row);
    bool ExcemptCol(int col) const;
    virtual bool CompleteRow(int row) const = 0;
    void AddRow(int row);
    void DeleteRow(int row);
    // True when another line than the current one holds the code.
    bool Check_Code(const QString &code) const;
    bool QualifiedRow(int row) const;
    int ItemCount() const { return m_itemCount; }

protected:
    RequestEntryForm(const QString &name, const QString &caption);

    void createControls() override;
    void Form_Load() override;

    // "PH" or "CS".
    virtual QString department() const = 0;
    virtual QString saveErrorText() const = 0;
    // What a line needs to be complete, for the message on incomplete lines.
    virtual QString completeLineNeeds() const = 0;
    // The column that keeps the line's unit price.
    virtual int unitPriceCol() const = 0;
    // Enter in the Code column; false when it ended with a message or an empty pick.
    virtual bool itemStep() = 0;

    // Enter in the Freq. column: the dosage look-up.
    virtual bool freqStep() { return dosageStep(); }

    // Enter in the current column; false when the step stopped the handler.
    bool enterStep(int col);
    bool dosageStep();
    // The request checks for the code; true refuses it.
    bool requestChecksRefuse(const QString &code) const;
    // Writes the found item on the current line with its unit price.
    void storeItem(const his::DrugRecord &drug, qint64 unitCents);
    // The patient kind of the services window's admission: "I" in-patient, "O" out-patient.
    static QString patientKind();
    static QString admission();
    QString cell(int col) const;
    void setCell(int col, const QString &text);

    std::array<int, 8> ExcemptCols{};

private:
    void layOutGrid();
    void reposition();
    void enterTail(int col);
    void moveTo(int row, int col);
    // Amount = unit price x quantity (the unit price alone while the quantity is no number).
    void writeAmount(int row);
    bool quantityStep();
    void save();
    QString incompleteLines() const;
    void appendLines();
    void deleteLine();
    void renumber();

    std::array<int, 8> ColMaxLen{};
    std::array<bool, 8> NumericCol{};
    int m_itemCount = 1;
};
