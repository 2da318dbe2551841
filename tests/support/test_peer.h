#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The helper program of the multi-process tests (tests/helpers/peer), run as a QProcess in the
// test's own runtime folder.
class TestPeer {
public:
    static QString programPath();

    explicit TestPeer(const QStringList& arguments);
    ~TestPeer(); // kills the peer if it still runs

    // The next line the peer printed, without its line end; empty when none came in time.
    QString readLine(int timeoutMs = 10000);
    // Lines printed until the peer ended (waits at most timeoutMs).
    QStringList readAllUntilEnd(int timeoutMs = 10000);
    // The process id it had (also after it ended).
    qint64 pid() const { return pid_; }
    QProcess& process() { return process_; }

private:
    QProcess process_;
    qint64 pid_ = 0;
};
