#pragma once

// The lines behind the entry grid: every cell's text, each column's kind of entry, and the sums
// a window takes of them. Windows save from here, never from the widget.
#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

namespace controls {

class ctlGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // How the user enters a column's cells.
    enum EditorStyle { TextCell = 1, ListCell = 2, LookupCell = 3 };
    // Format codes: a number cell is right-aligned and takes only a number with at most two
    // decimals from the user.
    enum Format { PlainFormat = 0, NumberFormat = 4 };

    explicit ctlGridModel(QObject *parent = nullptr);

    // The grid's own coordinates, fixed cells included. The fixed row holds the column titles
    // (the model's horizontal header), the fixed column the row marks (its vertical header).
    // Callers check the ranges.
    int rows() const { return static_cast<int>(m_cells.size()); }
    int cols() const { return static_cast<int>(m_columns.size()); }
    int fixedRows() const { return m_fixedRows; }
    int fixedCols() const { return m_fixedCols; }
    // Texts and column settings survive where the new layout keeps their cells.
    void setLayout(int fixedRows, int fixedCols, int cols, int rows);
    void appendRow();

    const QString &text(int row, int col) const { return m_cells.at(row).at(col); }
    void setText(int row, int col, const QString &text);
    // True when no cell of the row right of the fixed column holds text.
    bool isBlankRow(int row) const;
    // The sum of the leading numbers of the column's texts over rows first to last, in whole
    // cents (see cents()).
    qint64 sumCents(int col, int first, int last) const;
    // The leading number of a text in whole cents, read digit by digit (no binary fraction on
    // the way): "0.10" is 10, "12.5kg" 1250, "abc" 0; past two decimals it rounds half away
    // from zero ("1.005" is 101).
    static qint64 cents(const QString &text);

    EditorStyle editorStyle(int col) const { return m_columns.at(col).style; }
    const QStringList &listItems(int col) const { return m_columns.at(col).items; }
    void setEditor(int col, EditorStyle style, const QStringList &items);
    int format(int col) const { return m_columns.at(col).format; }
    void setFormat(int col, int format);
    bool isLocked(int col) const { return m_columns.at(col).locked; }
    void lock(int col);

    // The grid column of a model index.
    int colOf(const QModelIndex &index) const { return index.column() + m_fixedCols; }
    int rowOf(const QModelIndex &index) const { return index.row() + m_fixedRows; }
    QModelIndex cellIndex(int row, int col) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    struct Column
    {
        EditorStyle style = TextCell;
        QStringList items;
        int format = PlainFormat;
        bool locked = false;
    };

    Qt::Alignment alignmentOf(int col) const;

    QList<QStringList> m_cells;
    QList<Column> m_columns;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
};

} // namespace controls
