/*
 * Forwards message-name registration, desktop-wide broadcasts and posts to this program's own
 * queue to the platform's name registry, message bus and application object.
 */
#include "foundation/routines/register_msg.h"

#include "platform/app/application.h"
#include "platform/ipc/message_bus.h"
#include "platform/ipc/message_names.h"

Word RegisterMsg(const QString& name)
{
    return toWord(registerMessageName(name));
}

void BroadcastMsg(Word msg, quint64 wParam, qint64 lParam)
{
    MessageBus::instance().broadcast(msg, wParam, lParam);
}

void PostAppMsg(Word msg, quint64 wParam, qint64 lParam)
{
    Application::instance().postMessage({ msg, wParam, lParam, 0 });
}
