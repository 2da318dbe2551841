/*
 * Takes the application's message handler over, keeping messages of one id and passing the rest to
 * the handler it replaced, which the destructor restores; waitFor runs the event loop while they
 * arrive.
 */
#include "support/message_recorder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

MessageRecorder::MessageRecorder(unsigned id)
    : id_(id & 0xFFFF)
{
    previous_ = Application::instance().setMessageHandler([this](AppMessage& m, bool& handled) {
        if ((m.id & 0xFFFF) == id_)
            got.append(m);
        else if (previous_)
            previous_(m, handled);
    });
}

MessageRecorder::~MessageRecorder()
{
    Application::instance().setMessageHandler(previous_);
}

void MessageRecorder::waitFor(int count, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (got.size() < count && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
}
