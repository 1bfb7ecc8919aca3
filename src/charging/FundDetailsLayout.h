#pragma once

#include <QList>
#include <QString>

#include <utility>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The layout the two fund details windows share: a title, labelled boxes top to bottom and a
// Close button under them.
class FundDetailsLayout
{
public:
    struct Row
    {
        QLabel *label;
        QLineEdit *box;
    };

    FundDetailsLayout(QWidget *window, const QList<QString> &captions);

    QLabel *title() const { return m_title; }
    const QList<Row> &rows() const { return m_rows; }
    QPushButton *close() const { return m_close; }

private:
    QLabel *m_title;
    QList<Row> m_rows;
    QPushButton *m_close;
};
