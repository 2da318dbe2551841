/*
 * Carries small fixed-size messages between processes. Each process binds a non-blocking Unix
 * datagram socket named by its pid in the "messages" sub-folder, and a socket notifier drains it
 * through readPending. Ready reports are kept in readyProcesses_ and signalled; every other
 * datagram is posted to the application object. Senders address a pid's socket file directly, and
 * broadcast and liveProcesses list the peers by the numeric file names in the folder. The
 * instance() object is never deleted, so an atexit hook removes this process's socket file at a
 * normal exit.
 */
#include "platform/ipc/message_bus.h"

#include "platform/ipc/message_names.h"
#include "platform/ipc/runtime_folder.h"
#include "platform/ipc/system_error.h"
#include "platform/process/child_processes.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr quint32 kDatagramMagic = 0x56595831; // "VYX1"

// Sent and received as raw bytes with no byte-order conversion, so both ends must share this exact
// 32-byte layout; readPending drops a datagram of any other length or magic.
struct Datagram {
    quint32 magic;
    quint32 id;
    quint64 wParam;
    qint64 lParam;
    qint64 senderPid;
};

// The address is zeroed first and the name must be shorter than sun_path, so a NUL always follows
// the copied bytes (on Linux, with its 108-byte sun_path, a 107-byte name fits and a 108-byte one
// raises).
sockaddr_un addressOf(const QString& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (name.size() >= qsizetype(sizeof address.sun_path))
        throw SystemError(QStringLiteral("The socket path %1 is too long").arg(path), ENAMETOOLONG);
    std::memcpy(address.sun_path, name.constData(), name.size());
    return address;
}

} // namespace

namespace {
// Holds the encoded socket path where the atexit handler can reach it.
QByteArray boundSocketFile; // removed when the process exits normally
void removeBoundSocket()
{
    if (!boundSocketFile.isEmpty())
        ::unlink(boundSocketFile.constData());
}
} // namespace

// The object is never deleted, so the destructor does not run at exit. If the constructor throws,
// the language retries the initialisation on the next call.
MessageBus& MessageBus::instance()
{
    static MessageBus* bus = new MessageBus; // lives until the process ends
    return *bus;
}

// Registering the ready name locks the shared name table before the socket is bound; either step
// may raise SystemError out of instance().
MessageBus::MessageBus()
    : folder_(RuntimeFolder::subFolder(QStringLiteral("messages")))
    , readyId_(registerMessageName(QStringLiteral("Platform Process Ready")))
{
    bindSocket();
}

MessageBus::~MessageBus()
{
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(QFile::encodeName(socketPath(::getpid())).constData());
    }
}

QString MessageBus::socketPath(pid_t pid) const
{
    return folder_ + QLatin1Char('/') + QString::number(pid);
}

void MessageBus::bindSocket()
{
    // SOCK_NONBLOCK lets readPending's recv return an error once the queue is empty instead of
    // blocking the event loop.
    fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0)
        throw SystemError(QStringLiteral("Cannot create the message socket"), errno);
    const QString path = socketPath(::getpid());
    const sockaddr_un address = addressOf(path);
    // A socket left by an ended process with the same id is replaced.
    ::unlink(address.sun_path);
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // errno is saved before close, which may overwrite it.
        const int error = errno;
        ::close(fd_);
        fd_ = -1;
        throw SystemError(QStringLiteral("Cannot bind the message socket %1").arg(path), error);
    }
    boundSocketFile = QFile::encodeName(path);
    // bindSocket runs only from the constructor, so the hook is registered once.
    std::atexit(removeBoundSocket);
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &MessageBus::readPending);
}

// Drains every queued datagram on each notifier activation and stops at the first recv failure
// other than EINTR, which is normally the empty queue. Ready reports never reach the application.
void MessageBus::readPending()
{
    for (;;) {
        Datagram datagram{};
        const ssize_t n = ::recv(fd_, &datagram, sizeof datagram, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return; // nothing more for now
        if (n != sizeof datagram || datagram.magic != kDatagramMagic)
            continue;
        if (datagram.id == readyId_) {
            readyProcesses_.insert(datagram.senderPid);
            emit readyReported(datagram.senderPid);
            continue;
        }
        Application::instance().postMessage(
            { datagram.id, datagram.wParam, datagram.lParam, datagram.senderPid });
    }
}

bool MessageBus::send(pid_t pid, const AppMessage& message)
{
    // The sender field is always this process's pid; message.senderPid is ignored.
    const Datagram datagram{ kDatagramMagic, message.id, message.wParam, message.lParam,
        ::getpid() };
    const sockaddr_un address = addressOf(socketPath(pid));
    for (;;) {
        if (::sendto(fd_, &datagram, sizeof datagram, MSG_DONTWAIT | MSG_NOSIGNAL,
                reinterpret_cast<const sockaddr*>(&address), sizeof address)
            == sizeof datagram)
            return true;
        if (errno == EINTR)
            continue;
        // ECONNREFUSED means the file exists but no socket is bound to it. A full queue gives
        // another error and leaves the file in place.
        if (errno == ECONNREFUSED)
            ::unlink(address.sun_path); // nobody listens there any more
        return false;
    }
}

QList<pid_t> MessageBus::socketOwners() const
{
    QList<pid_t> owners;
    // QDir::System is needed because socket files are not regular files; names that do not parse
    // as numbers are skipped.
    const QStringList names
        = QDir(folder_).entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        bool isNumber = false;
        const pid_t pid = pid_t(name.toLongLong(&isNumber));
        if (isNumber)
            owners.append(pid);
    }
    return owners;
}

void MessageBus::broadcast(unsigned id, quint64 wParam, qint64 lParam)
{
    const pid_t self = ::getpid();
    // This process gets the message by a direct post, not through its socket. Send results for the
    // others are ignored.
    Application::instance().postMessage({ id, wParam, lParam, self });
    for (const pid_t pid : socketOwners())
        if (pid != self)
            send(pid, { id, wParam, lParam, self });
}

QList<pid_t> MessageBus::liveProcesses()
{
    QList<pid_t> live;
    for (const pid_t pid : socketOwners())
        if (isReachable(pid))
            live.append(pid);
    return live;
}

bool MessageBus::postToProcess(pid_t pid, unsigned id, quint64 wParam, qint64 lParam)
{
    if (pid == ::getpid()) {
        Application::instance().postMessage({ id, wParam, lParam, pid });
        return true;
    }
    // Zero and negative pids are refused before any socket address is built.
    return pid > 0 && send(pid, { id, wParam, lParam, ::getpid() });
}

bool MessageBus::isReachable(pid_t pid)
{
    if (pid == ::getpid())
        return true;
    // The exists check skips the probe socket entirely when no file is there.
    if (pid <= 0 || !QFile::exists(socketPath(pid)))
        return false;
    // connect() tells whether somebody listens there without sending anything.
    const int probe = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return false;
    const sockaddr_un address = addressOf(socketPath(pid));
    const bool listening
        = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(probe);
    return listening;
}

void MessageBus::reportReady()
{
    const pid_t parent = ::getppid();
    // A parent pid of 1 means this process has no starting parent left to tell. The report carries
    // this process's own pid in wParam.
    if (parent > 1)
        send(parent, { readyId_, quint64(::getpid()), 0, ::getpid() });
}

// A report that arrived earlier sits in readyProcesses_ and ends the wait at once. Otherwise a
// local event loop exits with 1 on a matching readyReported signal, or with 0 on the timeout or
// when the process has ended.
bool MessageBus::waitForReady(pid_t pid, int timeoutMs)
{
    if (readyProcesses_.remove(pid))
        return true;
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    connect(&timeout, &QTimer::timeout, &loop, [&loop] { loop.exit(0); });
    QTimer endCheck; // a process that ends before it is ready ends the wait
    connect(&endCheck, &QTimer::timeout, &loop, [&loop, pid] {
        if (!isProcessRunning(pid))
            loop.exit(0);
    });
    connect(this, &MessageBus::readyReported, &loop, [&loop, pid](qint64 reported) {
        if (reported == pid)
            loop.exit(1);
    });
    timeout.start(timeoutMs);
    // The process is polled every 50 ms.
    endCheck.start(50);
    readPending(); // a report may already wait in the socket
    // A report found by the readPending call just above emits its signal before exec runs, so the
    // set is checked first rather than relying on the lambda.
    const bool ready = readyProcesses_.contains(pid) || loop.exec() == 1;
    // The report is consumed, so a later wait for the same pid needs a new one.
    readyProcesses_.remove(pid);
    return ready;
}

void MessageBus::forgetReady(pid_t pid)
{
    readyProcesses_.remove(pid);
}
