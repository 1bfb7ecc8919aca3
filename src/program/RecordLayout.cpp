/*
 * Builds the labels, boxes, date pickers and option frames of a record window on one twip grid:
 * the caller names a column and a row, and the header's constants turn them into positions. Each
 * builder parents its widgets to the given window and returns the control the caller keeps; labels
 * are held by their parent alone.
 */
#include "program/RecordLayout.h"

#include "platform/controls/DatePicker.h"
#include "platform/controls/OptionGroup.h"
#include "platform/forms/KeyCodes.h"
#include "platform/forms/Twips.h"

#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

void RecordLayout::addLabel(QWidget *parent, const QString &caption, int column, int row)
{
    auto *label = new QLabel(caption, parent);
    forms::twips::setGeometry(label, columnLeft(column), rowTop(row) + 30, LabelWidth, BoxHeight - 60);
}

QLineEdit *RecordLayout::addBox(QWidget *parent, const QString &caption, int column, int row, int span)
{
    if (!caption.isEmpty())
        addLabel(parent, caption, column, row);
    auto *box = new QLineEdit(parent);
    // A span of 3 gives 1740 + 2 * 3540 = 8820 twips, so a box from column 0 ends at 10640, level
    // with a single box in column 2.
    forms::twips::setGeometry(box, columnLeft(column) + LabelWidth, rowTop(row), boxWidth(span), BoxHeight);
    return box;
}

controls::DatePicker *RecordLayout::addPicker(QWidget *parent, const QString &caption, int column, int row)
{
    addLabel(parent, caption, column, row);
    auto *picker = new controls::DatePicker(parent);
    picker->setCheckBox(true);
    picker->setValue(QDate());
    forms::twips::setGeometry(picker, columnLeft(column) + LabelWidth, rowTop(row), BoxWidth, BoxHeight);
    return picker;
}

controls::OptionGroup *RecordLayout::addOptions(QWidget *parent, const QString &caption,
                                                const QStringList &captions, int left, int row, int width,
                                                int buttonWidth)
{
    auto *frame = new QGroupBox(caption, parent);
    forms::twips::setGeometry(frame, left, rowTop(row), width, 2 * RowHeight - 80);
    auto *group = new controls::OptionGroup(parent);
    for (int index = 0; index < captions.size(); ++index) {
        auto *button = group->Add(index, captions.at(index), frame);
        // With a buttonWidth of 1200, button 2 starts at 120 + 2 * 1200 = 2520 and is 1140 wide,
        // leaving 60 twips before the next.
        forms::twips::setGeometry(button, Margin + index * buttonWidth, 300, buttonWidth - 60, 300);
    }
    return group;
}

void RecordLayout::moveOnEnter(int keyAscii, QWidget *next)
{
    if (keyAscii == forms::vbKeyReturn)
        next->setFocus();
}
