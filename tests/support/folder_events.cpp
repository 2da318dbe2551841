/*
 * Reports what happens to one folder's entries through inotify: the constructor watches the folder
 * for opens, creations, deletions and both halves of renames, and take drains the queued events
 * into "kind name" strings. A failure to set up the watch only adds a test failure; take then
 * returns an empty list.
 */
#include "support/folder_events.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

FolderEvents::FolderEvents(const QString& folder)
    : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (fd_ < 0
        || ::inotify_add_watch(fd_, QFile::encodeName(folder).constData(),
               IN_OPEN | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO)
            < 0)
        ADD_FAILURE() << "cannot watch " << folder.toStdString() << ": " << std::strerror(errno);
}

FolderEvents::~FolderEvents()
{
    if (fd_ >= 0)
        ::close(fd_);
}

QStringList FolderEvents::take()
{
    QStringList events;
    // Holds up to 64 events with the longest name each; aligned so its bytes can be read as
    // inotify_event records.
    alignas(inotify_event) char buffer[64 * (sizeof(inotify_event) + NAME_MAX + 1)];
    for (;;) {
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        // The descriptor is non-blocking, so an empty queue ends the drain instead of waiting for
        // more events.
        if (got <= 0)
            return events;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            if (event->len == 0)
                continue; // the folder itself
            const char* kind = (event->mask & IN_OPEN) ? "open"
                : (event->mask & IN_CREATE)            ? "create"
                : (event->mask & IN_DELETE)            ? "delete"
                                                       : "rename";
            events << QStringLiteral("%1 %2%3").arg(QLatin1String(kind),
                QFile::decodeName(event->name),
                (event->mask & IN_ISDIR) ? QStringLiteral("/") : QString());
        }
    }
}
