#pragma once
// How the controls' own work meets the event-handler rules: work that starts from the message
// loop (a click, a key, a timer) runs as a handler, so that the events it fires reach their
// handlers directly and their errors end the work and reach one error box; work that a running
// handler's code started runs directly and raises to that code.
#include "platform/forms/event.h"

template <typename Work> void runAsHandler(const Work& work)
{
    if (event_detail::firedByHandlerCode())
        work();
    else
        event_detail::runFromMessageLoop(work);
}
