#pragma once

#include <QString>
#include <QStringList>

class QLineEdit;
class QWidget;

namespace controls {
class DatePicker;
class OptionGroup;
} // namespace controls

// The layout the registration and visit windows share: three columns of a label and its box,
// one row every 400 twips, with the option frames side by side.
class RecordLayout
{
public:
    static constexpr int Margin = 120;
    static constexpr int ColumnWidth = 3540;
    static constexpr int LabelWidth = 1700;
    static constexpr int BoxWidth = 1740;
    static constexpr int RowHeight = 400;
    static constexpr int BoxHeight = 315;
    // The treatment type and the purpose on the left, the catheter and the peritonitis on the right.
    static constexpr int LeftFrameWidth = 6300;
    static constexpr int RightFrameLeft = Margin + LeftFrameWidth + Margin;
    static constexpr int RightFrameWidth = 3 * ColumnWidth - LeftFrameWidth - Margin;

    static constexpr int columnLeft(int column) { return Margin + column * ColumnWidth; }
    static constexpr int rowTop(int row) { return Margin + row * RowHeight; }
    static constexpr int formWidth() { return 2 * Margin + 3 * ColumnWidth; }
    static constexpr int boxWidth(int span) { return BoxWidth + (span - 1) * ColumnWidth; }

    static void addLabel(QWidget *parent, const QString &caption, int column, int row);
    // A box with its label (none when the caption is empty), spanning columns to the right.
    static QLineEdit *addBox(QWidget *parent, const QString &caption, int column, int row, int span = 1);
    // A picker that can hold no date; without one the record sends empty text.
    static controls::DatePicker *addPicker(QWidget *parent, const QString &caption, int column, int row);
    // A frame two rows high holding a group of option buttons side by side.
    static controls::OptionGroup *addOptions(QWidget *parent, const QString &caption,
                                             const QStringList &captions, int left, int row, int width,
                                             int buttonWidth);
    // Enter moves on to the next box of the record.
    static void moveOnEnter(int keyAscii, QWidget *next);
};
