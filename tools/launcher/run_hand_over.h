#pragma once

#include "platform/ipc/named_mutex.h"

#include <QString>

#include <sys/types.h>

// The launcher's runs take turns at the passed-variable block. There is one block for the desktop,
// and a program reads it in its start-up, a while after its run started it: a second run that
// published its block meanwhile would hand the first program the second one's values. So a run
// holds the hand-over lock from before it publishes its block until its program has read it, and
// the next run publishes only once it has the lock. The program has read the block when it
// reports its message loop running (after its whole start-up) or when it has ended. A run that is
// killed gives the lock up with its process.
class RunHandOver {
public:
    // Waits for the turn of this run, however long the run before takes to hand over.
    RunHandOver();
    RunHandOver(const RunHandOver&) = delete;
    RunHandOver& operator=(const RunHandOver&) = delete;

    // Waits until the started program `pid` has read the block, then lets the next run go on.
    // A program that neither reports nor ends within the start-up time a menu allows its
    // programs is reported on the standard error as too slow, and the turn passes all the same.
    void passAfterStartUp(pid_t pid, const QString& program);

private:
    NamedMutex mutex_;
};
