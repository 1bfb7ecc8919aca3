/*
 * Keeps a date in a QDateEdit and lays an optional check box over its left edge. Whether there is
 * a value rests on holdsDate, which the reading methods, the change signal and the editable state
 * all ask. Clearing the box leaves the date in the editor, so ticking it again brings the same
 * date back.
 */
#include "DatePicker.h"

#include "ControlError.h"

#include "platform/base/Dates.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QStyle>

namespace controls {

DatePicker::DatePicker(QWidget *parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    // Set before the connection below, so the starting date raises no Change.
    setDate(QDate::currentDate());
    applyFormat();
    connect(this, &QDateEdit::dateChanged, this, [this] {
        // A date that moves while the box is clear is not the value, so it stays silent.
        if (holdsDate())
            Q_EMIT Change();
    });
}

QDate DatePicker::Value() const
{
    return holdsDate() ? date() : QDate();
}

void DatePicker::setValue(const QDate &value)
{
    if (!value.isValid()) {
        // Only the check box can express "no date", so without one an invalid date has no meaning
        // here.
        if (!m_checkBox)
            raiseError(ErrInvalidPropertyValue);
        m_checkBox->setChecked(false);
        return;
    }
    if (value < minimumDate() || value > maximumDate())
        raiseError(ErrInvalidPropertyValue);
    if (m_checkBox && !m_checkBox->isChecked()) {
        // One change: the date first, quietly, then the box that makes it the value.
        const QSignalBlocker quiet(this);
        setDate(value);
    } else {
        setDate(value);
    }
    // If the box was clear, its toggled signal now raises the one Change; if it was ticked,
    // nothing happens here and setDate has already reported a new date.
    if (m_checkBox)
        m_checkBox->setChecked(true);
}

QString DatePicker::ValueText() const
{
    // Uses the short format whatever Format says, so the text can differ from what the picker
    // displays.
    return holdsDate() ? base::dates::shortDate(date()) : QString();
}

void DatePicker::setFormat(DatePickerFormat format)
{
    m_format = format;
    applyFormat();
}

void DatePicker::setCustomFormat(const QString &format)
{
    m_customFormat = format;
    applyFormat();
}

void DatePicker::setMinDate(const QDate &value)
{
    if (!value.isValid() || value > maximumDate())
        raiseError(ErrInvalidPropertyValue);
    // Qt moves a date that falls below the new minimum up to it, which reaches Change through
    // dateChanged.
    setMinimumDate(value);
}

void DatePicker::setMaxDate(const QDate &value)
{
    if (!value.isValid() || value < minimumDate())
        raiseError(ErrInvalidPropertyValue);
    setMaximumDate(value);
}

void DatePicker::setCheckBox(bool shown)
{
    if (shown == CheckBox())
        return;
    if (shown) {
        m_checkBox = new QCheckBox(this);
        m_checkBox->setFocusPolicy(Qt::NoFocus);
        // Ticked before the connection, so showing the box keeps the current date as the value and
        // raises no Change.
        m_checkBox->setChecked(true);
        connect(m_checkBox, &QCheckBox::toggled, this, [this] {
            applyChecked();
            Q_EMIT Change();
        });
        m_checkBox->show();
        placeCheckBox();
    } else {
        delete m_checkBox;
        m_checkBox = nullptr;
        lineEdit()->setTextMargins(0, 0, 0, 0);
    }
    // Needed after removal too: a picker whose box was clear must become editable again.
    applyChecked();
}

void DatePicker::resizeEvent(QResizeEvent *event)
{
    QDateEdit::resizeEvent(event);
    placeCheckBox();
}

bool DatePicker::holdsDate() const
{
    return !m_checkBox || m_checkBox->isChecked();
}

void DatePicker::applyFormat()
{
    switch (m_format) {
    case dtpLongDate:
        setDisplayFormat(QStringLiteral("dddd, MMMM dd, yyyy"));
        return;
    case dtpCustom:
        if (!m_customFormat.isEmpty()) {
            setDisplayFormat(m_customFormat);
            return;
        }
        // An empty custom format falls through to the short date.
        break;
    case dtpShortDate:
        break;
    }
    setDisplayFormat(QString::fromLatin1(base::dates::shortDateFormat));
}

void DatePicker::applyChecked()
{
    // Without a date the picker shows its last date greyed and takes no typing.
    const bool editable = holdsDate();
    setReadOnly(!editable);
    lineEdit()->setEnabled(editable);
}

void DatePicker::placeCheckBox()
{
    // Resizing calls this whether or not there is a box.
    if (!m_checkBox)
        return;
    const QSize box = m_checkBox->sizeHint();
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    // Centred upright: a 16 pixel box in a 30 pixel picker starts at 7. The text margin below
    // keeps the date from running under it.
    m_checkBox->setGeometry(frame + 2, (height() - box.height()) / 2, box.width(), box.height());
    lineEdit()->setTextMargins(box.width() + 2, 0, 0, 0);
}

} // namespace controls
