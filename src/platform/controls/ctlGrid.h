#pragma once

// The hospital's entry grid: charge and assessment lines typed into look-up, drop-down, number
// and locked cells over a table model, with a commit event for every cell the user commits.
#include "ctlGridModel.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QTableView>

#include <optional>

namespace controls {

class ctlGrid : public QTableView
{
    Q_OBJECT

public:
    explicit ctlGrid(QWidget *parent = nullptr);
    ~ctlGrid() override;

    // The lines, for the windows that save them.
    const ctlGridModel &lines() const { return *m_lines; }

    // The grid takes entry (typing and the cell events) only while this is true.
    bool InitFlag() const { return m_initFlag; }
    void setInitFlag(bool on) { m_initFlag = on; }
    // In a look-up cell this key confirms the cell, so that the window opens its picker.
    int LookupKey() const { return m_lookupKey; }
    void setLookupKey(int keyCode) { m_lookupKey = keyCode; }
    // Abandons the edit in progress: the cell keeps its text and raises nothing.
    int CancelKey() const { return m_cancelKey; }
    void setCancelKey(int keyCode) { m_cancelKey = keyCode; }
    // Takes the focus when entry leaves the grid: Tab past the last cell, or Enter past the last
    // cell of a blank last line.
    QWidget *NextControl() const { return m_nextControl; }
    void setNextControl(QWidget *control) { m_nextControl = control; }

    // The layout in effect. The setters take effect at the next ApplyLayout; at most one
    // fixed row (the titles) and one fixed column.
    int FixedRows() const { return m_lines->fixedRows(); }
    void setFixedRows(int rows);
    int FixedCols() const { return m_lines->fixedCols(); }
    void setFixedCols(int cols);
    int Cols() const { return m_lines->cols(); }
    void setCols(int cols);
    int Rows() const { return m_lines->rows(); }
    void setRows(int rows);
    // Keeps the texts of the cells that stay and puts the cursor on the first data cell.
    void ApplyLayout();

    // The current cell, always a data cell while there is one. Setting Col from a cell event
    // places the cursor for good; from elsewhere it leaves the cell as the user would.
    int Col() const { return m_col; }
    void setCol(int col);
    int Row() const { return m_row; }

    // Twips per column in column order; 0 hides a column.
    void SetColumnWidths(const QList<int> &twips);
    int ColumnWidth(int col) const;

    // Row 0 holds the titles. A number is written as its plain text ("12.5", "3").
    void SetCellText(int row, int col, const QString &text);
    void SetCellText(int row, int col, double number);
    QString CellText(int row, int col) const;

    // target 1 (the column's data cells, the only target there is); style 1 typed, 2 a list
    // of the items, each followed by CR LF, 3 a typed look-up cell (items empty).
    void SetColumnEditor(int target, int col, int style, const QString &items);
    // Code 4: a number cell (see ctlGridModel::NumberFormat); 0 plain text.
    void SetColumnFormat(int col, int format);
    void LockColumn(int col);
    // Exact sum in whole cents of the column's numbers over rows first to last (none when
    // first > last).
    qint64 ColumnSum(int col, int firstRow, int lastRow) const;

    bool Visible() const { return !isHidden(); }
    void SetFocus() { setFocus(Qt::OtherFocusReason); }

    // One event per commit, raised with Row and Col on the committed cell: leaving a cell
    // whose text the user changed raises CellChanged; Enter, or the look-up key in a look-up
    // cell, raises CellConfirmed with the key's code. Locked cells raise nothing.
    Q_SIGNAL void CellChanged();
    Q_SIGNAL void CellConfirmed(int &keyCode);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void commitData(QWidget *editor) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    struct Cell
    {
        int row;
        int col;
    };
    struct PendingLayout
    {
        std::optional<int> fixedRows;
        std::optional<int> fixedCols;
        std::optional<int> cols;
        std::optional<int> rows;
    };

    bool editorKey(QWidget *editor, const QKeyEvent &key);
    bool onDataCell() const;
    bool takesEntry() const;
    bool isEntryCol(int col) const;
    bool isShownCol(int col) const;
    void startEdit(QKeyEvent *typed);
    void commitOpenEditor();
    void abandonEdit();
    bool raise(bool confirmed, int keyCode);
    void leaveTo(Cell target);
    void confirm(int keyCode, bool advance);
    void tabForward();
    void tabBack();
    void arrow(int key);
    void focusNext();
    void focusChanged(QWidget *old, QWidget *now);
    bool owns(const QWidget *widget) const;
    std::optional<Cell> nextEntryCell(Cell from) const;
    std::optional<Cell> previousEntryCell(Cell from) const;
    std::optional<int> firstEntryCol() const;
    std::optional<int> shownCol(int from, int step) const;
    void placeCursor(Cell cell);
    void applyWidths();
    void checkCell(int row, int col) const;
    void checkCol(int col) const;

    ctlGridModel *m_lines;
    QList<int> m_widths;
    PendingLayout m_pending;
    QPointer<QWidget> m_nextControl;
    QPointer<QWidget> m_editor;
    int m_lookupKey = 0;
    int m_cancelKey = 0;
    int m_row = 0;
    int m_col = 0;
    bool m_initFlag = false;
    bool m_changed = false;
    bool m_inEvent = false;
    bool m_placedInEvent = false;
    bool m_placing = false;
};

} // namespace controls
