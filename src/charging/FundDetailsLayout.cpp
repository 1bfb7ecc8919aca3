/*
 * Builds the controls of a fund details window and places them in twips, with one label and box
 * for each caption, in the order given. The widgets are children of the window, which deletes
 * them, so the pointers handed out are valid no longer than the window is.
 */
#include "charging/FundDetailsLayout.h"

#include "platform/forms/Twips.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

FundDetailsLayout::FundDetailsLayout(QWidget *window, const QList<QString> &captions)
    : m_title(new QLabel(u"CDF Details"_s, window)), m_close(new QPushButton(u"&Close"_s, window))
{
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    titleFont.setPointSize(titleFont.pointSize() + 4);
    m_title->setFont(titleFont);
    m_title->setAlignment(Qt::AlignCenter);

    constexpr int rowHeight = 480;
    constexpr int firstRow = 840;
    // The window grows with the captions: three give 840 + 480 * 3 + 1080 = 3360. The rows then
    // end at 2280, which puts the Close button at 2400.
    forms::twips::setGeometry(window, 0, 0, 5415, firstRow + rowHeight * int(captions.size()) + 1080);
    forms::twips::setGeometry(m_title, 120, 120, 5055, 495);
    int top = firstRow;
    for (const QString &caption : captions) {
        auto *label = new QLabel(caption, window);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *box = new QLineEdit(window);
        box->setAlignment(Qt::AlignRight);
        forms::twips::setGeometry(label, 120, top, 2655, 315);
        forms::twips::setGeometry(box, 2880, top, 2295, 315);
        m_rows.append({label, box});
        top += rowHeight;
    }
    forms::twips::setGeometry(m_close, 3840, top + 120, 1335, 435);
}
