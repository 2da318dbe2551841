/*
 * Implements the mutex as an flock on a per-name runtime file. The lock belongs to the open
 * descriptor, so two objects of one name in one process still exclude each other.
 */
#include "platform/ipc/named_mutex.h"

#include "platform/ipc/runtime_folder.h"

#include <QDeadlineTimer>
#include <QThread>

#include <cerrno>
#include <sys/file.h>
#include <unistd.h>

NamedMutex::NamedMutex(const QString& name)
    : fd_(openRuntimeFile(RuntimeFolder::objectFile(QStringLiteral("mutex"), name)))
{
}

NamedMutex::~NamedMutex()
{
    ::close(fd_);
}

bool NamedMutex::lock(int timeoutMs)
{
    // A second lock call is a no-op rather than a count, so one unlock releases the mutex.
    if (locked_)
        return true;
    // A negative timeout becomes 0, which means one try.
    QDeadlineTimer deadline(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            locked_ = true;
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(2);
    }
}

void NamedMutex::unlock()
{
    if (locked_)
        ::flock(fd_, LOCK_UN);
    locked_ = false;
}
