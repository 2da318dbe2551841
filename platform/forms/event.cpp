#include "platform/forms/event.h"

namespace event_detail {

void runHandler(const std::function<void()>& handler)
{
    handler();
}

int& handlerDepth()
{
    static int depth = 0;
    return depth;
}

} // namespace event_detail
