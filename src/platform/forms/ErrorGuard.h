#pragma once

#include <functional>

namespace forms {

// Every handler the toolkit calls is entered through here. A failure that escapes shows the
// runtime's error report (a critical box with the error's number and description), abandons
// that handler, and the program goes on.
void guard(const std::function<void()> &handler);

// connect() with the handler entered through guard().
template<typename Sender, typename Signal, typename Receiver, typename Handler>
auto connectGuarded(Sender *sender, Signal signal, Receiver *receiver, Handler handler)
{
    return QObject::connect(sender, signal, receiver, [handler](auto &&...args) {
        guard([&] { handler(args...); });
    });
}

} // namespace forms
