#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <typeindex>

namespace forms {

// The one default instance of each window class, reached by its name from anywhere.
// destroyAll() ends them before the application object goes (and between tests).
class DefaultInstances
{
public:
    template <typename T> static T &get()
    {
        QPointer<QWidget> &slot = slotFor(std::type_index(typeid(T)));
        if (!slot)
            slot = new T();
        return static_cast<T &>(*slot.data());
    }

    static void destroyAll();

private:
    static QPointer<QWidget> &slotFor(std::type_index type);
};

} // namespace forms
