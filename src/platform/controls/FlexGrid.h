#pragma once

// The hierarchical flex grid: a text matrix with a fixed title row and fixed left column,
// twips column widths, format strings, a current cell with enter/leave events, cell geometry
// in twips, and binding to a recordset (its rows copied, its field names as titles).
#include "FlexGridModel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTableView>

#include <functional>

namespace ado {
class Recordset;
}

namespace controls {

class FlexGrid : public QTableView
{
    Q_OBJECT

public:
    enum Alignment {
        flexAlignLeftCenter = FlexGridModel::flexAlignLeftCenter,
        flexAlignCenterCenter = FlexGridModel::flexAlignCenterCenter,
        flexAlignRightCenter = FlexGridModel::flexAlignRightCenter,
        flexAlignGeneral = FlexGridModel::flexAlignGeneral,
    };
    static constexpr int DefaultColWidth = 960;

    // Starts as the grid does: 2 rows, 2 columns, one fixed row, one fixed column, current
    // cell (1, 1).
    explicit FlexGrid(QWidget *parent = nullptr);
    ~FlexGrid() override;

    int Rows() const { return m_model->rows(); }
    void setRows(int rows);
    int Cols() const { return m_model->cols(); }
    void setCols(int cols);
    // At most one fixed row and one fixed column (the title row and the narrow left column).
    int FixedRows() const { return m_model->fixedRows(); }
    void setFixedRows(int rows);
    int FixedCols() const { return m_model->fixedCols(); }
    void setFixedCols(int cols);

    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);

    // Twips, as given.
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    // Widths of columns 0, 1, ... in turn.
    void setColWidths(const QList<int> &twips);
    int ColAlignment(int col) const;
    void setColAlignment(int col, int alignment);
    int RowHeight(int row) const;

    // Columns separated by "|"; a leading "<", "^" or ">" aligns the column left, centred or
    // right. Sets the number of columns, the titles of row 0, the alignments, and each
    // column's width to that of its title's text.
    QString FormatString() const { return m_formatString; }
    void setFormatString(const QString &format);

    // The current cell. Changing it raises LeaveCell (on the old cell), then EnterCell and
    // RowColChange (on the new), whether the user or the code moves it.
    int Row() const { return m_row; }
    void setRow(int row);
    int Col() const { return m_col; }
    void setCol(int col);

    // Empties every cell, titles included; rows, columns and widths stay.
    void Clear();
    // Removes a row below the fixed ones, even the last: the rows under it move up and Rows
    // drops by one. The current cell keeps its row number (the last row's, if that is gone),
    // and no cell event is raised.
    void RemoveItem(int row);

    // Binds a recordset: one row per record below the fixed row, its fields from the first
    // column after the fixed one, the field names as titles; Null shows as empty text.
    // The rows are copied, so the recordset may be closed afterwards.
    void setDataSource(const ado::Recordset &records);
    // Writes the records from the recordset's current one to its end, one grid row each: the
    // first into the first row below the fixed ones, each further into a row added at the end.
    // Column firstCol + i takes field fields[i] as text (Null as empty). beforeEach runs as
    // each record is reached, before its row is written.
    void AddRecords(ado::Recordset &records, const QStringList &fields, int firstCol,
                    const std::function<void()> &beforeEach = {});

    // Position and size, in twips, from the grid's inner top left corner.
    int ColPos(int col) const;
    int RowPos(int row) const;
    int CellLeft() const { return ColPos(m_col); }
    int CellTop() const { return RowPos(m_row); }
    int CellWidth() const { return ColWidth(m_col); }
    int CellHeight() const { return RowHeight(m_row); }

    Q_SIGNAL void EnterCell();
    Q_SIGNAL void LeaveCell();
    Q_SIGNAL void RowColChange();
    Q_SIGNAL void Click();
    Q_SIGNAL void DblClick();

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void checkCell(int row, int col) const;
    void checkRow(int row) const;
    void checkCol(int col) const;
    void moveTo(int row, int col);
    void showCurrent();
    void applyFixed();
    void applyWidths();
    void applyWidth(int col);
    int titleWidth(const QString &title) const;

    FlexGridModel *m_model;
    QList<int> m_colWidth;
    QString m_formatString;
    int m_row = 1;
    int m_col = 1;
    int m_rowHeight;
    bool m_showingCurrent = false;
    bool m_releaseOfDoubleClick = false;
};

} // namespace controls
