#pragma once

// The cells of a flex grid as an item model. The model's rows and columns are the grid's
// scrolling cells; the fixed row and column are the model's header sections.
#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

namespace controls {

class FlexGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // Column alignments, as the grid numbers them.
    enum Alignment {
        flexAlignLeftCenter = 1,
        flexAlignCenterCenter = 4,
        flexAlignRightCenter = 7,
        flexAlignGeneral = 9
    };

    explicit FlexGridModel(QObject *parent = nullptr);

    // The grid's own coordinates: fixed cells included. Callers check the ranges.
    int rows() const { return static_cast<int>(m_cells.size()); }
    int cols() const { return m_cols; }
    int fixedRows() const { return m_fixedRows; }
    int fixedCols() const { return m_fixedCols; }
    void setRows(int rows);
    void setCols(int cols);
    void setFixed(int fixedRows, int fixedCols);
    // Removes one row below the fixed ones.
    void removeItem(int row);

    const QString &text(int row, int col) const { return m_cells.at(row).at(col); }
    void setText(int row, int col, const QString &text);
    int alignment(int col) const { return m_alignment.at(col); }
    void setAlignment(int col, int alignment);
    void clearTexts();
    // Replaces every cell at once (rows of cols texts each).
    void assign(QList<QStringList> cells, int cols);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QVariant alignmentOf(int col, const QString &text) const;

    QList<QStringList> m_cells;
    int m_cols = 0;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    QList<int> m_alignment;
};

} // namespace controls
