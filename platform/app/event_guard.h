#pragma once

#include <functional>
#include <utility>

// Every event handler runs inside this wrapper: an exception that escapes it is shown in the error
// box of the prompt service and the program goes on, as a desktop program of the suite expects.
void runEventHandler(const std::function<void()>& handler);

// Wraps a handler for connecting to a signal: guarded(fn) has fn's parameters and runs fn through
// runEventHandler.
template <typename Handler> auto guarded(Handler handler)
{
    return [handler = std::move(handler)](auto&&... args) {
        runEventHandler([&] { handler(std::forward<decltype(args)>(args)...); });
    };
}
