#pragma once

#include "platform/app/application.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <sys/types.h>

class QSocketNotifier;

// Carries registered messages between the processes of the desktop. Each process binds a Unix
// datagram socket named after its process id in the runtime folder; a datagram that arrives is
// posted to the application object, so it passes the application's message handler before it is
// dispatched, in the order of arrival. Sending never blocks: a message that a full queue cannot
// take is dropped, as a post to a full queue is.
class MessageBus : public QObject {
    Q_OBJECT
public:
    // The bus of this process, bound on first use (raises SystemError when it cannot bind).
    static MessageBus& instance();
    ~MessageBus() override;

    // Posts the message to every live process of the desktop, this one included.
    void broadcast(unsigned id, quint64 wParam, qint64 lParam);
    // Posts the message to one process; false when it has no live socket or cannot take it.
    bool postToProcess(pid_t pid, unsigned id, quint64 wParam, qint64 lParam);
    // True when the process has a socket that takes messages.
    bool isReachable(pid_t pid);
    // The processes of the desktop that take messages, this one included.
    QList<pid_t> liveProcesses();

    // Tells the process that started this one that its message loop runs.
    void reportReady();
    // Waits, letting messages run, until the process `pid` reports ready, it ends, or `timeoutMs`
    // pass. True when it reported ready (also when it did so before the call).
    bool waitForReady(pid_t pid, int timeoutMs);
    // Drops an old report of the id `pid` (a new process may carry the id of an ended one).
    void forgetReady(pid_t pid);

signals:
    void readyReported(qint64 pid);

private:
    MessageBus();
    void bindSocket();
    void readPending();
    QString socketPath(pid_t pid) const;
    // The processes whose sockets are in the folder, live or not.
    QList<pid_t> socketOwners() const;
    // Sends one datagram; false when the target is gone (its stale socket is removed) or busy.
    bool send(pid_t pid, const AppMessage& message);

    QString folder_;
    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    QSet<qint64> readyProcesses_;
    unsigned readyId_ = 0;
};
