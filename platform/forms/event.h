#pragma once
// A component event in the manner of the class library: one handler slot that a form binds to
// one of its methods, fired by the component at the moment its documentation gives.
//
// The outermost handler that a component fires runs inside the application's event-handler
// wrapper, so an exception escaping it is reported and the program goes on. A handler fired
// while another handler runs (code of one handler changing a control) is called directly: its
// exception travels back to the code that caused it, as it would on the original platform.
#include <functional>
#include <utility>

namespace event_detail {
// Runs the outermost handler inside the application's event-handler wrapper.
void runHandler(const std::function<void()>& handler);
// How many handlers are running now, outermost included.
int& handlerDepth();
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
        int& depth = event_detail::handlerDepth();
        if (depth > 0) {
            m_handler(args...);
            return;
        }
        struct DepthGuard {
            int& d;
            DepthGuard(int& value)
                : d(value)
            {
                ++d;
            }
            ~DepthGuard() { --d; }
        } guard(depth);
        event_detail::runHandler([&] { m_handler(args...); });
    }

private:
    Handler m_handler;
};
