/*
 * Keeps radio buttons by index, in a map for lookup and in an exclusive button group that uses the
 * same indexes as its ids. Captions and values go through Item, which raises an error for a
 * missing index, and the checked index is set through setValue. A change of choice comes back
 * through the group's toggle signal, which becomes Click.
 */
#include "OptionGroup.h"

#include "ControlError.h"

#include <QButtonGroup>
#include <QRadioButton>

namespace controls {

OptionGroup::OptionGroup(QObject *parent) : QObject(parent), m_group(new QButtonGroup(this))
{
    m_group->setExclusive(true);
    // A move from button 0 to button 2 toggles both; passing on just the checked one gives a
    // single Click(2), and clearing gives none.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int index, bool checked) {
        if (checked)
            Q_EMIT Click(index);
    });
}

OptionGroup::~OptionGroup() = default;

QRadioButton *OptionGroup::Add(int index, const QString &caption, QWidget *container)
{
    // The group reports -1 when nothing is checked and takes an id of -1 as a request to pick one,
    // so negative indexes cannot name a button.
    if (index < 0)
        raiseError(ErrInvalidPropertyValue);
    if (m_buttons.value(index))
        raiseError(ErrObjectAlreadyLoaded);
    auto *button = new QRadioButton(caption, container);
    m_group->addButton(button, index);
    m_buttons.insert(index, button);
    return button;
}

QRadioButton *OptionGroup::Item(int index) const
{
    QRadioButton *button = m_buttons.value(index);
    if (!button)
        raiseError(ErrControlArrayElement, QString::number(index));
    return button;
}

QString OptionGroup::Caption(int index) const
{
    return Item(index)->text();
}

void OptionGroup::setCaption(int index, const QString &caption)
{
    Item(index)->setText(caption);
}

bool OptionGroup::Value(int index) const
{
    return Item(index)->isChecked();
}

void OptionGroup::setValue(int index, bool chosen)
{
    QRadioButton *button = Item(index);
    if (chosen) {
        button->setChecked(true);
    } else if (button->isChecked()) {
        // An exclusive group keeps its chosen button; let go of it for a moment.
        m_group->setExclusive(false);
        button->setChecked(false);
        m_group->setExclusive(true);
    }
}

int OptionGroup::CheckedIndex() const
{
    return m_group->checkedId();
}

void OptionGroup::setCheckedIndex(int index)
{
    if (index >= 0) {
        setValue(index, true);
        return;
    }
    if (index < -1)
        raiseError(ErrInvalidPropertyValue);
    // With nothing chosen there is nothing to clear, and Item would raise an error for -1.
    const int chosen = CheckedIndex();
    if (chosen >= 0)
        setValue(chosen, false);
}

QString OptionGroup::CheckedCaption() const
{
    const int chosen = CheckedIndex();
    return chosen < 0 ? QString() : Caption(chosen);
}

} // namespace controls
