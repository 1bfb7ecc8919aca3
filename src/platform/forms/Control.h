#pragma once

#include "Form.h"

#include <QPointer>

namespace forms {

// A control member of a window. Touching it (->, *, get()) loads its window first, so that a
// caller writing a box runs the window's load as the runtime would.
template<typename T>
class Control
{
public:
    explicit Control(Form *owner) : m_owner(owner) {}
    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;

    // Used by createControls() to put the freshly built widget in place.
    Control &operator=(T *widget)
    {
        m_widget = widget;
        return *this;
    }

    T *get() const
    {
        m_owner->ensureLoaded();
        return m_widget.data();
    }
    T *operator->() const { return get(); }
    T &operator*() const { return *get(); }
    operator T *() const { return get(); } // NOLINT: reads like the control itself

private:
    Form *m_owner;
    QPointer<T> m_widget;
};

} // namespace forms
