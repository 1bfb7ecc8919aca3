/*
 * Builds the widget that edits a grid cell, choosing its kind from the column settings in the
 * model, and carries the text from model to widget and back. The grid takes part through two
 * callbacks: one receives each new editor, the other sees key presses before the base delegate
 * applies its own handling.
 */
#include "ctlGridDelegate.h"

#include "ctlGridModel.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace controls {

ctlGridDelegate::ctlGridDelegate(const ctlGridModel &lines, KeyHook keyHook, OpenHook openHook,
                                 QObject *parent)
    : QStyledItemDelegate(parent), m_lines(lines), m_keyHook(std::move(keyHook)),
      m_openHook(std::move(openHook))
{
}

QWidget *ctlGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                       const QModelIndex &index) const
{
    const int col = m_lines.colOf(index);
    QWidget *editor = nullptr;
    if (m_lines.editorStyle(col) == ctlGridModel::ListCell) {
        auto *list = new QComboBox(parent);
        list->addItems(m_lines.listItems(col));
        editor = list;
    } else {
        auto *line = new QLineEdit(parent);
        line->setFrame(false);
        if (m_lines.format(col) == ctlGridModel::NumberFormat) {
            // Every part is optional, so a half-typed number passes: "-12.5" and "-" are accepted,
            // "1.234" is not. The model reads a lone "-" as 0 cents.
            static const QRegularExpression number(QStringLiteral("-?\\d{0,9}(\\.\\d{0,2})?"));
            line->setValidator(new QRegularExpressionValidator(number, line));
            line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        editor = line;
    }
    m_openHook(editor);
    return editor;
}

void ctlGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // A text missing from the list gives index -1, which leaves nothing selected; setModelData()
    // relies on that to tell "not picked" from a choice.
    const QString text = index.data(Qt::EditRole).toString();
    if (auto *list = qobject_cast<QComboBox *>(editor))
        list->setCurrentIndex(list->findText(text));
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void ctlGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *list = qobject_cast<QComboBox *>(editor)) {
        // Nothing picked keeps the cell, even a text that is not in the list.
        if (list->currentIndex() >= 0)
            model->setData(index, list->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

bool ctlGridDelegate::eventFilter(QObject *object, QEvent *event)
{
    // Returning true stops the key here, so the base class does not also commit or close the
    // editor for it.
    if (event->type() == QEvent::KeyPress) {
        auto *editor = qobject_cast<QWidget *>(object);
        if (editor && m_keyHook(editor, *static_cast<QKeyEvent *>(event)))
            return true;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace controls
