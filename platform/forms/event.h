#pragma once
// A component event in the manner of the class library: one handler slot that a form binds to
// one of its methods, fired by the component at the moment its documentation gives.
//
// A handler fired by an event from the message loop (a click, a key, a timer, also inside a modal
// dialog's loop or while pending events are processed) runs inside the application's
// event-handler wrapper, so an exception escaping it is reported and the program goes on. A
// handler fired by the code of a running handler (that code changing a control) is called
// directly: its exception travels back to that code, as on the original platform.
#include <functional>
#include <utility>

namespace event_detail {
// True while a handler runs and no events have been dispatched since it began, so the event
// now fired comes from that handler's code.
bool firedByHandlerCode();
// Runs a handler fired from the message loop, inside the event-handler wrapper.
void runFromMessageLoop(const std::function<void()>& handler);
} // namespace event_detail

template <typename... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event& operator=(Handler handler)
    {
        m_handler = std::move(handler);
        return *this;
    }
    explicit operator bool() const { return static_cast<bool>(m_handler); }

    // Fires the event; nothing when no handler is bound.
    void fire(Args... args) const
    {
        if (!m_handler)
            return;
        if (event_detail::firedByHandlerCode())
            m_handler(args...);
        else
            event_detail::runFromMessageLoop([&] { m_handler(args...); });
    }

private:
    Handler m_handler;
};
