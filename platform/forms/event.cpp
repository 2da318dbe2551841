#include "platform/forms/event.h"

#include "platform/app/application_filter.h"
#include "platform/app/event_guard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <vector>

namespace event_detail {
namespace {

// Counts the events that come from the message loop: input from the window system, timers,
// queued calls and posted messages. Events that code sends synchronously are not counted.
quint64 g_loopEvents = 0;
// For each handler running, outermost first: the count when it began.
std::vector<quint64> g_runningHandlers;

class LoopEventCounter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (event->spontaneous() || type == QEvent::Timer || type == QEvent::MetaCall
            || type >= QEvent::User)
            ++g_loopEvents;
        return QObject::eventFilter(watched, event);
    }
};

void watchMessageLoop()
{
    static QPointer<QCoreApplication> watched;
    installOncePerApplication<LoopEventCounter>(watched);
}

} // namespace

bool firedByHandlerCode()
{
    return !g_runningHandlers.empty() && g_runningHandlers.back() == g_loopEvents;
}

void runFromMessageLoop(const std::function<void()>& handler)
{
    watchMessageLoop();
    g_runningHandlers.push_back(g_loopEvents);
    struct Pop {
        ~Pop() { g_runningHandlers.pop_back(); }
    } pop;
    runEventHandler(handler);
}

} // namespace event_detail
