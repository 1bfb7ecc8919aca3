#pragma once

#include "Form.h"

#include <QPointer>

namespace forms {

// A control member of a window. Touching it (->, *, get()) loads its window first, so that a
// caller writing a box runs the window's load as the runtime would. An unload empties it.
// Held as a QObject pointer so that window headers may declare their control types only.
template <typename T> class Control : private Form::ControlSlot
{
public:
    explicit Control(Form *owner) : m_owner(owner) { owner->registerControl(this); }
    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;
    ~Control() = default;

    // Used by createControls() to put the freshly built widget in place.
    Control &operator=(T *widget)
    {
        m_widget = static_cast<QObject *>(widget);
        return *this;
    }

    T *get() const
    {
        m_owner->ensureLoaded();
        return static_cast<T *>(m_widget.data());
    }
    T *operator->() const { return get(); }
    T &operator*() const { return *get(); }
    operator T *() const { return get(); } // NOLINT: reads like the control itself

private:
    void reset() override { m_widget = nullptr; }

    Form *m_owner;
    QPointer<QObject> m_widget;
};

} // namespace forms
