#pragma once

#include <QObject>

#include <cstddef>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace forms {

// Every handler the toolkit calls is entered through here. A failure that escapes shows the
// runtime's error report (a critical box with the error's number and description), abandons
// that handler, and the program goes on.
void guard(const std::function<void()> &handler);

namespace detail {

// The class that declares a signal.
template <typename Signal> struct SignalClass;

template <typename C, typename R, typename... A> struct SignalClass<R (C::*)(A...)>
{
    using type = C;
};

template <typename F, typename Tuple, typename Indices> struct InvocableWithPrefix;

template <typename F, typename Tuple, std::size_t... I>
struct InvocableWithPrefix<F, Tuple, std::index_sequence<I...>>
    : std::is_invocable<F &, std::tuple_element_t<I, Tuple>...>
{
};

// Calls f with as many leading arguments as it takes, as Qt does for a slot.
template <std::size_t N, typename F, typename Tuple> void invokeLeading(F &f, Tuple &arguments)
{
    if constexpr (InvocableWithPrefix<F, Tuple, std::make_index_sequence<N>>::value) {
        [&]<std::size_t... I>(std::index_sequence<I...>)
        {
            std::invoke(f, std::get<I>(arguments)...);
        }
        (std::make_index_sequence<N>{});
    } else {
        static_assert(N > 0, "the handler does not take the signal's arguments");
        if constexpr (N > 0)
            invokeLeading<N - 1>(f, arguments);
    }
}

} // namespace detail

// connect() with the handler entered through guard(). The sender is a widget or a Control
// member; the handler is a callable or a member function of the receiver, and takes the
// signal's leading arguments (none, some or all), as a Qt slot does:
//   connectGuarded(cmdSave, &QPushButton::clicked, this, &frmX::cmdSave_Click);
//   connectGuarded(txtName, &QLineEdit::textChanged, this, [this] { txtName_Change(); });
template <typename Signal, typename Receiver, typename Handler>
QMetaObject::Connection connectGuarded(const typename detail::SignalClass<Signal>::type *sender,
                                       Signal signal, Receiver *receiver, Handler handler)
{
    return QObject::connect(sender, signal, receiver, [receiver, handler](auto &&...args) -> void {
        guard([&] {
            if constexpr (std::is_member_function_pointer_v<Handler>) {
                auto arguments = std::forward_as_tuple(receiver, args...);
                detail::invokeLeading<std::tuple_size_v<decltype(arguments)>>(handler, arguments);
            } else {
                (void)receiver;
                auto arguments = std::forward_as_tuple(args...);
                detail::invokeLeading<sizeof...(args)>(handler, arguments);
            }
        });
    });
}

} // namespace forms
