#pragma once

#include <memory>

// An object variable that creates its object on first use when nothing was assigned to it.
template <typename T> class AutoNew
{
public:
    AutoNew &operator=(std::shared_ptr<T> object)
    {
        m_object = std::move(object);
        return *this;
    }

    T *operator->() { return &get(); }
    T &operator*() { return get(); }
    T &get()
    {
        if (!m_object)
            m_object = std::make_shared<T>();
        return *m_object;
    }
    // The object without creating one.
    const std::shared_ptr<T> &shared() const { return m_object; }
    void reset() { m_object.reset(); }

private:
    std::shared_ptr<T> m_object;
};
