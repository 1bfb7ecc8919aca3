#pragma once

// Controls of one kind reached by index, as a window's control arrays are (cmdOption(1),
// lblInfo(6)); indexes need not be contiguous.
#include "ControlError.h"

#include "platform/forms/ErrorGuard.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

namespace controls {

template <typename T> class ControlArray : public QObject
{
public:
    explicit ControlArray(QObject *parent = nullptr) : QObject(parent) {}

    // Takes a control (owned by its parent widget) as the element of an index.
    T *Add(int index, T *control)
    {
        if (index < 0)
            raiseError(ErrInvalidPropertyValue);
        if (m_items.value(index))
            raiseError(ErrObjectAlreadyLoaded);
        m_items.insert(index, control);
        return control;
    }

    // The element of an index; a missing one is the runtime's control array error.
    T *Item(int index) const
    {
        T *control = m_items.value(index);
        if (!control)
            raiseError(ErrControlArrayElement, QString::number(index));
        return control;
    }
    T *operator()(int index) const { return Item(index); }

    int Count() const { return static_cast<int>(indexes().size()); }
    QList<int> indexes() const
    {
        QList<int> alive;
        for (auto it = m_items.cbegin(); it != m_items.cend(); ++it) {
            if (it.value())
                alive.append(it.key());
        }
        return alive;
    }

    // Connects a signal of every element added so far to handler(index), entered through the
    // runtime's error guard (cmdOption_Click(Index)).
    template <typename Signal, typename Handler> void onEach(Signal signal, Handler handler)
    {
        for (auto it = m_items.cbegin(); it != m_items.cend(); ++it) {
            if (!it.value())
                continue;
            const int index = it.key();
            forms::connectGuarded(it.value().data(), signal, this,
                                  [handler, index](auto &&...) { handler(index); });
        }
    }

private:
    QMap<int, QPointer<T>> m_items;
};

} // namespace controls
