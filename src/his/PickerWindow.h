#pragma once

// Base of the hospital system's pickers: a search box searched as the user types, a
// report-style list of what matches, and Select and Cancel. The caller shows it modally and
// then reads the key of the item picked.

#include "platform/forms/Control.h"
#include "platform/forms/Form.h"

#include <QString>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace controls {
class ColumnHeaders;
class ListView;
} // namespace controls

namespace his {

class PickerWindow : public forms::Form
{
    Q_OBJECT

public:
    // Lists longer than this show their first rows only and ask for more typing.
    static constexpr int MaxRows = 300;

    explicit PickerWindow(QWidget *parent = nullptr);

    // The text the search starts with; set before the window is shown.
    void setSearchText(const QString &text) { m_searchText = text; }
    // The key of the item picked; empty when the window was cancelled.
    const QString &pickedKey() const { return m_pickedKey; }

    forms::Control<QLabel> lblTitle{this};
    forms::Control<QLineEdit> txtSearch{this};
    forms::Control<controls::ListView> lvwList{this};
    forms::Control<QLabel> lblCount{this};
    forms::Control<QPushButton> cmdSelect{this};
    forms::Control<QPushButton> cmdCancel{this};

    void txtSearch_Change();
    void cmdSelect_Click();
    void cmdCancel_Click();

protected:
    void createControls() override;
    void Form_Load() override;

    // The list's columns, added once at load.
    virtual void addColumns(controls::ColumnHeaders &headers) = 0;
    // Adds the items matching the text, at most MaxRows; each item's key is what a pick hands
    // back. True when more items match than were added.
    virtual bool fillList(const QString &text) = 0;
    // Controls of the subclass's own, put on the row under the search box.
    virtual void createOptions(QBoxLayout &row) { (void)row; }
    // Runs the search again with the box's text.
    void refresh();

private:
    QString m_searchText;
    QString m_pickedKey;
};

} // namespace his
