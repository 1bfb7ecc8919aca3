#pragma once

// The entry grid's cell editors: a line for typed and look-up cells (numbers only in number
// cells), a closed list for drop-down cells. Keys that commit or leave a cell go to the grid.
#include <QStyledItemDelegate>

#include <functional>

class QKeyEvent;

namespace controls {

class ctlGridModel;

class ctlGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // Answers true when the grid took the key typed into the editor.
    using KeyHook = std::function<bool(QWidget *editor, const QKeyEvent &key)>;
    using OpenHook = std::function<void(QWidget *editor)>;

    ctlGridDelegate(const ctlGridModel &lines, KeyHook keyHook, OpenHook openHook, QObject *parent);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    const ctlGridModel &m_lines;
    KeyHook m_keyHook;
    OpenHook m_openHook;
};

} // namespace controls
