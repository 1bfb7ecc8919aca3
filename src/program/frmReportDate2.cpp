/*
 * Asks for a start and an end date and keeps the answer for the caller after the dialog has
 * unloaded. Loading presets both pickers to today; Enter copies them into the stored texts, while
 * Close only raises a flag. The caller therefore checks CloseForm before it uses startdate and
 * enddate.
 */
#include "program/frmReportDate2.h"

#include "platform/controls/DatePicker.h"
#include "platform/forms/DefaultInstances.h"
#include "platform/forms/ErrorGuard.h"
#include "platform/forms/Twips.h"

#include <QDate>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

frmReportDate2 &frmReportDate2::instance()
{
    return forms::DefaultInstances::get<frmReportDate2>();
}

frmReportDate2::frmReportDate2()
{
    setObjectName(QStringLiteral("frmReportDate2"));
    setCaption(QStringLiteral("Report Date Entry"));
    // The title bar's close goes the same way as the Close button, so CloseForm reports true for
    // it too.
    setTitleBarClose([this] { cmdClose_Click(); });
}

void frmReportDate2::createControls()
{
    auto *title = new QLabel(QStringLiteral("Report Date"), this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSize(titleFont.pointSize() + 4);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    auto *start = new QLabel(QStringLiteral("Start Date :"), this);
    auto *end = new QLabel(QStringLiteral("End Date :"), this);
    auto *startPicker = new controls::DatePicker(this);
    auto *endPicker = new controls::DatePicker(this);
    auto *enter = new QPushButton(QStringLiteral("&Enter"), this);
    // As the default button, Enter is also triggered by the Return key.
    enter->setDefault(true);
    auto *close = new QPushButton(QStringLiteral("&Close"), this);

    forms::twips::setGeometry(this, 0, 0, 4335, 2745);
    forms::twips::setGeometry(title, 120, 120, 4095, 495);
    forms::twips::setGeometry(start, 240, 840, 1215, 315);
    forms::twips::setGeometry(startPicker, 1560, 780, 2535, 375);
    forms::twips::setGeometry(end, 240, 1320, 1215, 315);
    forms::twips::setGeometry(endPicker, 1560, 1260, 2535, 375);
    forms::twips::setGeometry(enter, 1080, 1860, 1335, 435);
    forms::twips::setGeometry(close, 2520, 1860, 1335, 435);

    // The members are bound only here, once the widgets exist; Form_Load and the click handlers
    // reach the pickers through them.
    lblTitle = title;
    lblStart = start;
    lblEnd = end;
    dtStart = startPicker;
    dtEnd = endPicker;
    cmdEnter = enter;
    cmdClose = close;

    forms::connectGuarded(enter, &QPushButton::clicked, this, [this] { cmdEnter_Click(); });
    forms::connectGuarded(close, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

void frmReportDate2::Form_Load()
{
    // The shared instance can be loaded again, so a Close from an earlier use must not carry over.
    m_closeForm = false;
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    dtStart->setValue(QDate::currentDate());
    dtEnd->setValue(QDate::currentDate());
}

void frmReportDate2::cmdEnter_Click()
{
    m_startDate = dtStart->ValueText();
    m_endDate = dtEnd->ValueText();
    Unload();
}

void frmReportDate2::cmdClose_Click()
{
    // The stored dates stay as the last Enter left them, or empty if there was none.
    m_closeForm = true;
    Unload();
}
