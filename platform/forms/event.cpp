#include "platform/forms/event.h"

#include "platform/app/event_guard.h"

namespace event_detail {

void runHandler(const std::function<void()>& handler)
{
    runEventHandler(handler);
}

int& handlerDepth()
{
    static int depth = 0;
    return depth;
}

} // namespace event_detail
