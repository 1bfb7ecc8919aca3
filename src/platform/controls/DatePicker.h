#pragma once

// The date picker: a date with a drop-down calendar, shown in the system's short date format
// unless told otherwise, optionally with a check box that lets it hold no date at all.
#include <QDate>
#include <QDateEdit>
#include <QString>

class QCheckBox;

namespace controls {

enum DatePickerFormat { dtpLongDate = 0, dtpShortDate = 1, dtpCustom = 3 };

class DatePicker : public QDateEdit
{
    Q_OBJECT

public:
    // Starts on today's date, between 1 January 1601 and 31 December 9999.
    explicit DatePicker(QWidget *parent = nullptr);

    // The date; an invalid date while the check box is clear.
    QDate Value() const;
    // A date outside MinDate..MaxDate is refused. An invalid date clears the check box, and
    // is refused when the picker has none.
    void setValue(const QDate &date);
    // The value in the system's short date format; empty text while the check box is clear.
    QString ValueText() const;

    DatePickerFormat Format() const { return m_format; }
    void setFormat(DatePickerFormat format);
    // A Qt date format ("dd-MMM-yyyy"), shown when Format is dtpCustom.
    QString CustomFormat() const { return m_customFormat; }
    void setCustomFormat(const QString &format);

    QDate MinDate() const { return minimumDate(); }
    void setMinDate(const QDate &date);
    QDate MaxDate() const { return maximumDate(); }
    void setMaxDate(const QDate &date);

    bool CheckBox() const { return m_checkBox != nullptr; }
    void setCheckBox(bool shown);

    // The value changed, by the user or the code (the check box included).
    Q_SIGNAL void Change();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool holdsDate() const;
    void applyFormat();
    void applyChecked();
    void placeCheckBox();

    DatePickerFormat m_format = dtpShortDate;
    QString m_customFormat;
    QCheckBox *m_checkBox = nullptr;
};

} // namespace controls
