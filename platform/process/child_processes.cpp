#include "platform/process/child_processes.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// The children this process started, by id: true while running. Ended children stay listed as
// ended until the id is used for a new child of ours.
QHash<pid_t, bool>& children()
{
    static QHash<pid_t, bool> known;
    return known;
}

// Reaps the child when it has ended; true when it still runs.
bool reapIfEnded(pid_t pid)
{
    auto& known = children();
    if (!known.value(pid, false))
        return false;
    int status = 0;
    const pid_t reaped = ::waitpid(pid, &status, WNOHANG);
    if (reaped == 0)
        return true;
    if (reaped < 0 && errno == EINTR)
        return true;
    known[pid] = false; // ended (or reaped by someone else)
    return false;
}

// Reaps the child as soon as it ends: through a process descriptor that becomes readable at its
// end, or, where the kernel has none, by a periodic check. The watcher belongs to the
// application object, so a child still running when the application goes leaves nothing behind.
void watchChild(pid_t pid)
{
    QCoreApplication* app = QCoreApplication::instance();
#ifdef SYS_pidfd_open
    const int pidfd = int(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd >= 0 && app) {
        auto* notifier = new QSocketNotifier(pidfd, QSocketNotifier::Read, app);
        QObject::connect(notifier, &QObject::destroyed, [pidfd] { ::close(pidfd); });
        QObject::connect(notifier, &QSocketNotifier::activated, [notifier, pid] {
            reapIfEnded(pid);
            notifier->setEnabled(false);
            notifier->deleteLater();
        });
        return;
    }
    if (pidfd >= 0)
        ::close(pidfd);
#endif
    if (!app)
        return;
    auto* timer = new QTimer(app);
    QObject::connect(timer, &QTimer::timeout, [timer, pid] {
        if (!reapIfEnded(pid))
            timer->deleteLater();
    });
    timer->start(200);
}

} // namespace

pid_t startProcess(const QString& program, const QStringList& arguments, int& error)
{
    QList<QByteArray> encoded{ QFile::encodeName(program) };
    for (const QString& argument : arguments)
        encoded.append(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& item : encoded)
        argv.push_back(item.data());
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The child starts with no signal blocked and SIGPIPE at its default.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    // Only the standard descriptors pass to the child.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    pid_t pid = 0;
    error = ::posix_spawn(
        &pid, encoded.first().constData(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0)
        return 0;
    children().insert(pid, true);
    watchChild(pid);
    return pid;
}

bool isProcessRunning(pid_t pid)
{
    if (pid <= 0)
        return false;
    if (children().contains(pid))
        return reapIfEnded(pid);
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

QStringList splitCommandLine(const QString& commandLine)
{
    QStringList items;
    QString current;
    bool inQuotes = false;
    bool hasItem = false;
    for (const QChar c : commandLine) {
        if (c == QLatin1Char('"')) {
            inQuotes = !inQuotes;
            hasItem = true;
        } else if (c == QLatin1Char(' ') && !inQuotes) {
            if (hasItem)
                items.append(current);
            current.clear();
            hasItem = false;
        } else {
            current.append(c);
            hasItem = true;
        }
    }
    if (hasItem)
        items.append(current);
    return items;
}
