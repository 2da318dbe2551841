#include "tools/launcher/run_hand_over.h"

#include "platform/ipc/message_bus.h"

#include <QDeadlineTimer>

#include <cstdio>

namespace {

const QString kMutexName = QStringLiteral("VyxV7 Launcher Run Hand-Over");
// The longest a menu waits for a program it started to load, as the suite's chaining does.
constexpr int kStartUpBoundMs = 600000;
constexpr int kWaitSliceMs = 1000;

} // namespace

RunHandOver::RunHandOver()
    : mutex_(kMutexName)
{
    while (!mutex_.lock(kWaitSliceMs)) { }
    // Bound before the program starts, so that its report of a running loop reaches this run.
    MessageBus::instance();
}

void RunHandOver::passAfterStartUp(pid_t pid, const QString& program)
{
    const QDeadlineTimer bound(kStartUpBoundMs);
    // Not ready and not past the bound: the program ended in its start-up.
    if (!MessageBus::instance().waitForReady(pid, kStartUpBoundMs) && bound.hasExpired())
        std::fprintf(stderr, "Time out waiting for %s to load\n", qPrintable(program));
    mutex_.unlock();
}
