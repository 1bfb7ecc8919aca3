#pragma once

#include "platform/forms/Control.h"
#include "platform/forms/Form.h"

#include <QList>
#include <QString>

#include <utility>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace controls {
class FlexGrid;
}

// The generic search-as-you-type list: the caller gives a caption, a first search text and
// the procedure call that fills the list, and reads back whether a row was picked and its code.
class frmSearch : public forms::Form
{
    Q_OBJECT

public:
    // A procedure and its arguments by name; an argument given as "##" takes the search text.
    struct Query
    {
        QString procedure;
        QList<std::pair<QString, QString>> arguments;
    };
    static inline const QString placeholder = QStringLiteral("##");

    static frmSearch &instance();

    frmSearch();

    void setSearchCaption(const QString &caption) { m_searchCaption = caption; }
    void setQuery(Query query) { m_query = std::move(query); }
    void setCriteria(const QString &criteria) { m_criteria = criteria; }
    // List column 2 of the row picked.
    const QString &ResultCode() const { return m_resultCode; }
    // True when the last opening ended with a pick.
    bool Valid() const { return m_valid; }

    forms::Control<QLabel> imgTitle{this};
    forms::Control<QLabel> lblHospital{this};
    forms::Control<QLabel> lblSTitle{this};
    forms::Control<QLabel> lblTitle{this};
    forms::Control<QLineEdit> txtSearchStr{this};
    forms::Control<QGroupBox> fraDispWinFrame{this};
    forms::Control<controls::FlexGrid> grdDispWindow{this};
    forms::Control<QLabel> lblTotalCap{this};
    forms::Control<QLabel> lblTotal{this};
    forms::Control<QCheckBox> chkAutoSearch{this};
    forms::Control<QLabel> imgHelpTip{this};
    forms::Control<QLabel> lblHelpTip{this};
    forms::Control<QPushButton> cmdSelect{this};
    forms::Control<QPushButton> cmdCancel{this};

    void txtSearchStr_GotFocus();
    void txtSearchStr_KeyDown(int &keyCode, int shift);
    void txtSearchStr_Change();
    void grdDispWindow_RowColChange();
    void grdDispWindow_DblClick();
    void grdDispWindow_KeyPress(int &keyAscii);
    void cmdSelect_Click();
    void cmdCancel_Click();

protected:
    void createControls() override;
    void Form_Load() override;
    void Form_Activate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void RefreshList();
    // The first data row in sight, for Enter and Down arrow in the search box.
    int topVisibleRow() const;

    QString m_searchCaption;
    QString m_criteria;
    Query m_query;
    bool m_valid = false;
    QString m_resultCode;
    bool m_typed = false;
};
