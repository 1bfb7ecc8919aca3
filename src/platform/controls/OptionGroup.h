#pragma once

// A group of option buttons reached by index (a control array of option buttons): at most one
// is chosen, none until one is; the windows save the chosen index or its caption.
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

class QButtonGroup;
class QRadioButton;
class QWidget;

namespace controls {

class OptionGroup : public QObject
{
    Q_OBJECT

public:
    explicit OptionGroup(QObject *parent = nullptr);
    ~OptionGroup() override;

    // Creates the button of an index on a container; the caption is kept exactly, blanks too.
    QRadioButton *Add(int index, const QString &caption, QWidget *container);
    // The button of an index; a missing index is the runtime's control array error.
    QRadioButton *Item(int index) const;
    int Count() const { return static_cast<int>(m_buttons.size()); }

    QString Caption(int index) const;
    void setCaption(int index, const QString &caption);
    // Whether the button of an index is chosen. Choosing one clears the others; clearing the
    // chosen one leaves the group with none.
    bool Value(int index) const;
    void setValue(int index, bool chosen);

    // The chosen index, or -1 for none; -1 clears the group.
    int CheckedIndex() const;
    void setCheckedIndex(int index);
    // The chosen button's caption, as shown; empty text when none is chosen.
    QString CheckedCaption() const;

    // A button became the chosen one, by a click or by the code.
    Q_SIGNAL void Click(int index);

private:
    QButtonGroup *m_group;
    QMap<int, QPointer<QRadioButton>> m_buttons;
};

} // namespace controls
